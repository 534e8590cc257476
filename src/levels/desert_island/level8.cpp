#include "levels/desert_island/level8.h"

#include <string>

#include "core/game_state.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

ENGINE_REGISTER(Level8);

namespace {

constexpr int kChopsBeforeFelling = 6;
constexpr float kSwingSeconds = 0.1f;
constexpr float kGlideSeconds = 0.4f;
constexpr float kFallSeconds = 0.2f;
// Keeps the tree in place when a later left chop moves its pivot one segment right.
constexpr float kLeftChopTreeShift = 17.8f;
const engine::Vec3 kFacingFromLeft{0, 180, 0};
const engine::Vec3 kFacingFromRight{0, 0, 0};

engine::Image* imageOf(engine::Node* n) { return n ? n->image() : nullptr; }

void moveBy(engine::Node& n, float dx) { n.setAnchoredPosition(n.anchoredPosition() + engine::Vec2{dx, 0}); }

}  // namespace

void Level8::describe(engine::TypeBuilder<Level8>& t) {
    t.field("GirlP", &Level8::GirlP);
    t.field("girl", &Level8::girl);
    t.field("leftPos", &Level8::leftPos);
    t.field("rightPos", &Level8::rightPos);
    t.field("treeSons", &Level8::treeSons);
    t.field("treePivots", &Level8::treePivots);
    t.field("tree", &Level8::tree);
    t.field("treeBtn", &Level8::treeBtn);
    t.field("treeBtn2", &Level8::treeBtn2);
    t.field("treeBtn3", &Level8::treeBtn3);
    t.method("_OnDragGirl", &Level8::_OnDragGirl);
    t.method("_OnDragExitGirl", &Level8::_OnDragExitGirl);
}

void Level8::onCreated() {
    engine::Node* swing = girl ? girl->child(0) : nullptr;
    attack1 = imageOf(girl);
    attack2 = imageOf(swing);
    unhapply = imageOf(swing ? swing->child(0) : nullptr);
    wired_ = attack1 && attack2 && unhapply && GirlP && GirlP->drag() && leftPos && rightPos && tree && treeBtn &&
             treeBtn2 && treeBtn3 && !treeSons.empty();
    for (engine::Node* son : treeSons) wired_ = wired_ && imageOf(son);
    if (!wired_) {
        engine::logError(node().path() + ": Level8 is missing a node or picture of the girl or the tree");
        return;
    }
    for (engine::Button* b : {treeBtn, treeBtn3, treeBtn2}) {
        b->onClick.removeAll();
        b->onClick.add(this, [this] { OnClickTree(); });
    }
    step = treeSons[0]->size().x;
    treePos = tree->anchoredPosition();
}

void Level8::onStarted() { GameState::GameStart(); }

void Level8::OnClickTree() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    if (leftCount + rightCount < kChopsBeforeFelling) {
        AttackTree(dir);
        return;
    }
    engine::logInfo("当前砍伐任务结束");
    engine::logInfo("leftCount" + std::to_string(leftCount));
    tree->setAnchoredPosition(treePos);
    Treefell();
}

void Level8::AttackTree(Direction direction) {
    attack1->setEnabled(false);
    attack2->setEnabled(true);
    after(kSwingSeconds, [this, direction] { ApplyChop(direction); });
}

void Level8::ApplyChop(Direction direction) {
    attack2->setEnabled(false);
    attack1->setEnabled(true);
    int segments = static_cast<int>(treeSons.size());
    int pivots = static_cast<int>(treePivots.size());
    // Taps within the swing of the sixth chop can schedule chops past the
    // trunk's lists: those are dropped.
    if (direction == Direction::left) {
        int segment = leftCount, pivot = leftCount + 1;
        if (segment >= segments || pivot >= pivots) return;
        moveBy(*GirlP, step);
        leftCount += 1;
        treeSons[segment]->image()->setEnabled(false);
        curPivot = treePivots[pivot];
        moveBy(*leftPos, step);
        if (leftCount >= 2) treePos += {kLeftChopTreeShift, 0};
        engine::logInfo("leftCount砍伐中" + std::to_string(leftCount));
    } else {
        int segment = segments - rightCount - 1, pivot = segment - 1;
        if (pivot < 0 || pivot >= pivots) return;
        moveBy(*GirlP, -step);
        rightCount += 1;
        treeSons[segment]->image()->setEnabled(false);
        curPivot = treePivots[pivot];
        moveBy(*rightPos, -step);
    }
}

void Level8::Treefell() {
    tree->setPivot(curPivot);
    if (leftCount == rightCount) {
        // Even cuts: the tree comes down on whichever side she stands.
        float angle = dir == Direction::right ? -90.0f : 90.0f;
        engine::tween::localRotation(*girl, {0, 0, angle}, kFallSeconds);
        engine::tween::localRotation(*tree, {0, 0, angle}, kFallSeconds).onComplete(this, [] {
            engine::logInfo("游戏失败！");
            LevelContract::RestLevel();
        });
        return;
    }
    Direction fallSide = leftCount > rightCount ? Direction::left : Direction::right;
    float angle = fallSide == Direction::left ? 90.0f : -90.0f;
    engine::tween::localRotation(*tree, {0, 0, angle}, kFallSeconds);
    if (dir == fallSide) {
        engine::tween::localRotation(*girl, {0, 0, angle}, kFallSeconds);
        engine::logInfo(fallSide == Direction::left ? "游戏失败" : "游戏失败！");
        LevelContract::RestLevel();
    } else {
        GirlHapply();
        engine::logInfo("游戏通过");
        LevelContract::LevelPass();
    }
}

void Level8::GirlHapply() {
    unhapply->setEnabled(false);
    attack1->setEnabled(false);
    attack2->setEnabled(true);
}

void Level8::_OnDragGirl() {
    if (!wired_) return;
    SetTreeTouchable(false);
    if (dir == Direction::right && LevelContract::checkLimits(*GirlP, *leftPos)) {
        ChangeSide(leftPos, Direction::left, kFacingFromLeft);
    } else if (dir == Direction::left && LevelContract::checkLimits(*GirlP, *rightPos)) {
        ChangeSide(rightPos, Direction::right, kFacingFromRight);
    }
}

void Level8::ChangeSide(engine::Node* spot, Direction side, engine::Vec3 facing) {
    GirlP->drag()->setEnabled(false);
    engine::tween::anchoredPos(*GirlP, spot->anchoredPosition(), kGlideSeconds).onComplete(this, [this, facing] {
        girl->setLocalRotation(facing);
        GirlP->drag()->setEnabled(true);
    });
    dir = side;
}

void Level8::_OnDragExitGirl() {
    if (!wired_) return;
    engine::DragHandle* handle = GirlP->drag();
    if (handle->enabled()) {
        handle->setEnabled(false);
        engine::Node* spot = dir == Direction::right ? rightPos : leftPos;
        engine::tween::anchoredPos(*GirlP, spot->anchoredPosition(), kGlideSeconds).onComplete(this, [this] {
            GirlP->drag()->setEnabled(true);
        });
    }
    SetTreeTouchable(true);
}

void Level8::SetTreeTouchable(bool on) {
    for (engine::Button* b : {treeBtn, treeBtn2, treeBtn3})
        if (engine::Image* img = b->node().image()) img->touchTarget = on;
}
