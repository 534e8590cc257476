/*
 * Counts the lit lamps per icon each frame, matches the counts against the patterns, then steps
 * whichever light runs are on. The runs switch lamps through SetOpen, so what they do feeds the
 * next frame's counts. Both runs share `curr` and `timer`, so a run picks up at the lamp where the
 * last one stopped.
 */
#include "props/frame_game.h"

#include <string>

#include "engine/node.h"
#include "engine/scene.h"

ENGINE_REGISTER(FrameGame);

namespace {
constexpr float kRunSeconds = 4;
// The lamp before the first, in a chase, is this one (not the last).
constexpr int kBeforeFirst = 9;
}  // namespace

void FrameGame::describe(engine::TypeBuilder<FrameGame>& t) {
    t.field("isOneFireTwoNum", &FrameGame::isOneFireTwoNum);
    t.field("isOneBoxTwoNum", &FrameGame::isOneBoxTwoNum);
    t.field("isTowFireTwoNumOneBox", &FrameGame::isTowFireTwoNumOneBox);
    t.field("isOpenPaoMaDeng", &FrameGame::isOpenPaoMaDeng);
}

// A child without a FrameBtn still takes a slot, as null, so a lamp's index is its child index. A
// wrong number of lamps is only logged, and the loops and lamp() cope with the gaps.
void FrameGame::onCreated() {
    for (int i = 0; i < node().childCount(); ++i) btnFrames.push_back(node().child(i)->behaviour<FrameBtn>());
    int lamps = 0;
    for (int i = 0; i < kLamps; ++i) lamps += lamp(i) != nullptr;
    if (lamps != kLamps || node().childCount() != kLamps)
        engine::logError(node().path() + ": FrameGame: needs exactly 11 children with a FrameBtn, has " +
                         std::to_string(lamps) + " of " + std::to_string(node().childCount()));
}

FrameBtn* FrameGame::lamp(int index) const {
    return index >= 0 && static_cast<size_t>(index) < btnFrames.size() ? btnFrames[static_cast<size_t>(index)] : nullptr;
}

void FrameGame::count() {
    fireCount = NumCount = boxCount = 0;
    for (FrameBtn* b : btnFrames) {
        if (!b || !b->isOpen) continue;
        switch (b->Icon) {
        case IconType::Fire: ++fireCount; break;
        case IconType::Box: ++boxCount; break;
        case IconType::Num: ++NumCount; break;
        }
    }
}

void FrameGame::onFrame() {
    // Counted once, before the patterns: boxes flipped below do not reach the second check until
    // the next frame.
    count();
    // One fire and two numbers flip the boxes, once for each time the pattern appears.
    if (NumCount == 2 && boxCount == 0 && fireCount == 1 && !isOneFireTwoNum) {
        isOneFireTwoNum = true;
        for (FrameBtn* b : btnFrames)
            if (b && b->Icon == IconType::Box) b->SetOpen(!b->isOpen);
    } else {
        // Flipping lights the boxes, so the next frame's boxCount is no longer 0 and lands here,
        // which arms the pattern again.
        isOneFireTwoNum = false;
    }
    if (NumCount == 2 && boxCount == 1) {
        if (fireCount == 0 && !isOneBoxTwoNum) {
            isOneBoxTwoNum = isOpenPaoMaDeng = true;
            // The flag bars a second start while the run lasts; this delayed call ends the run and
            // lifts the bar together.
            after(kRunSeconds, [this] { isOneBoxTwoNum = isOpenPaoMaDeng = false; });
        } else if (fireCount == 2 && !isTowFireTwoNumOneBox) {
            isTowFireTwoNumOneBox = true;
            after(kRunSeconds, [this] { isTowFireTwoNumOneBox = false; });
        }
    }
    if (isOpenPaoMaDeng) chase();
    if (isTowFireTwoNumOneBox) flash();
}

// Wraps when the index is used, not when it is raised, so `curr` may rest at 11 between steps.
int FrameGame::wrapped() {
    if (curr >= kLamps) curr = 0;
    return curr;
}

// The light runs on: each lamp takes the light of the one before, ever faster until it wraps.
void FrameGame::chase() {
    timer -= scene().deltaTime();
    if (timer > 0) return;
    int at = wrapped();
    FrameBtn* here = lamp(at);
    FrameBtn* before = lamp(at == 0 ? kBeforeFirst : at - 1);
    if (here && before) {
        // `here` is inverted and `before` gets the old state of `here`, so the two differ after
        // each step; the old state of `before` is lost.
        bool lit = here->isOpen;
        here->SetOpen(!lit);
        before->SetOpen(lit);
    }
    ++curr;
    // Raised first, so the divisor is at least 1: the wait is 1 s after lamp 0, 0.5 s after lamp 1
    // and 1/11 s after lamp 10.
    timer = 1.0f / static_cast<float>(curr);
}

void FrameGame::flash() {
    timer -= scene().deltaTime();
    if (timer > 0) return;
    if (FrameBtn* here = lamp(wrapped())) here->SetOpen(!here->isOpen);
    ++curr;
    timer = 1.0f / static_cast<float>(curr);
}
