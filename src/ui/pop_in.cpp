/*
 * Records the node's place and scale at creation, then at each enabling jumps to the offset start
 * and tweens back to the record.
 */
#include "ui/pop_in.h"

#include "engine/node.h"

ENGINE_REGISTER(PopIn);

void PopIn::describe(engine::TypeBuilder<PopIn>& t) {
    t.field("offset", &PopIn::offset);
    t.field("scale", &PopIn::scale);
    t.field("seconds", &PopIn::seconds);
}

void PopIn::onCreated() {
    restPosition_ = node().anchoredPosition();
    restScale_ = node().localScale();
}

void PopIn::onEnabled() {
    slide_.kill();
    grow_.kill();
    engine::Node& n = node();
    n.setAnchoredPosition(restPosition_ + offset);
    n.setLocalScale({restScale_.x * scale, restScale_.y * scale, restScale_.z});
    // The goal is the recorded place, not the current one, so an interrupted entrance cannot shift
    // it.
    slide_ = engine::tween::anchoredPos(n, restPosition_, seconds).ease(engine::Ease::OutCubic);
    grow_ = engine::tween::scale(n, restScale_, seconds).ease(engine::Ease::OutBack);
}
