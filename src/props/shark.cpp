/*
 * Takes both ends of the patrol from anchored positions at creation, then moves the shark each
 * frame and picks its direction whenever it is past an end.
 */
#include "props/shark.h"

#include "engine/random.h"
#include "engine/scene.h"

ENGINE_REGISTER(Shark);

namespace {
constexpr float kTurnSpeed = 50;
}

void Shark::describe(engine::TypeBuilder<Shark>& t) { t.field("speed", &Shark::speed); }

void Shark::onCreated() {
    _rect = &node();
    leftPos = _rect->anchoredPosition();
    minX = leftPos.x;
    engine::Node* parent = _rect->parent();
    engine::Node* marker = parent ? parent->child(1) : nullptr;
    // Child 1 may be the shark itself, which cannot mark its own far end.
    if (!marker || marker == _rect) {
        engine::logError(_rect->path() + ": Shark: its parent has no marker as child 1; it turns where it starts");
        rightPos = leftPos;
    } else {
        rightPos = marker->anchoredPosition();
    }
    maxX = rightPos.x;
}

void Shark::onStarted() { isStartMove = true; }

void Shark::onFrame() {
    int k = engine::random().range(1, 3);  // 1 or 2, afresh each frame
    engine::Vec2 at = _rect->anchoredPosition();
    at.x += speed * static_cast<float>(k) * scene().deltaTime();
    _rect->setAnchoredPosition(at);
    engine::Vec3 turn = _rect->rawLocalRotation();
    if (at.x < minX) {
        // The direction is set, not negated, so a shark still outside on the next frame keeps
        // heading back in. From the first turn on, the template's speed gives way to 50 either
        // way.
        speed = kTurnSpeed;
        turn.y = 0;
        _rect->setLocalRotation(turn);
    } else if (at.x > maxX) {
        speed = -kTurnSpeed;
        turn.y = 180;
        _rect->setLocalRotation(turn);
    }
}
