/*
 * Places, turns and sizes the arrow afresh each frame from the two nodes' current positions.
 */
#include "props/pen.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"

ENGINE_REGISTER(Pen);

namespace {
constexpr float kDegrees = 57.29577951308232f;
}

void Pen::describe(engine::TypeBuilder<Pen>& t) {
    t.field("arrow", &Pen::arrow).required();
    t.field("pa", &Pen::pa).required();
    t.field("pb", &Pen::pb).required();
}

void Pen::onStarted() {
    engine::Vec3 world = pa->worldPosition();
    engine::Vec2 anchored = pa->anchoredPosition();
    engine::logInfo("A点 Transform P:(" + engine::logNumber(world.x) + "," + engine::logNumber(world.y) +
                    ") RectTransform p:(" + engine::logNumber(anchored.x) + "," + engine::logNumber(anchored.y));
}

// atan2 of the cross and dot products gives the signed angle. With pb straight to the right of pa
// it is -90, so onFrame turns the arrow by +90.
float Pen::GetAngle() const {
    engine::Vec2 from = (pb->worldPosition() - pa->worldPosition()).xy(), down{0, -1};
    return std::atan2(from.x * down.y - from.y * down.x, from.x * down.x + from.y * down.y) * kDegrees;
}

void Pen::onFrame() {
    engine::Node& a = arrow->node();
    a.setWorldPosition(pa->worldPosition());
    a.setLocalRotation({0, 0, -GetAngle()});
    float d = engine::distance(pb->anchoredPosition(), pa->anchoredPosition());
    // A distance of 100 gives a length of 70; at 31 or less the length stays at 1, never zero or
    // negative.
    a.setSize({kWidth, std::max(1.0f, d - kShortOf)});
}
