/*
 * Tests late in each frame whether the piece is in reach, and sets both lists of pictures from
 * that one answer.
 */
#include "props/seat_lamp.h"

#include "engine/components.h"
#include "engine/math.h"

ENGINE_REGISTER(SeatLamp);

namespace {
engine::Vec2 centre(const engine::Node& n) { return n.rectMin() + n.size() / 2; }
}  // namespace

void SeatLamp::describe(engine::TypeBuilder<SeatLamp>& t) {
    using K = engine::ComponentKind;
    t.field("piece", &SeatLamp::piece).required();
    t.field("reach", &SeatLamp::reach);
    t.field("lit", &SeatLamp::lit).needs(K::Image);
    t.field("unlit", &SeatLamp::unlit).needs(K::Image);
}

void SeatLamp::onLateFrame() {
    // The piece's centre is brought through world space into the seat's own, so the two may have
    // different parents.
    engine::Vec2 away = node().worldToLocal(piece->localToWorld(centre(*piece))) - centre(node());
    // Compares squares, edge included: with reach 40, an offset of (24, 32) gives 1600 and still
    // counts.
    bool seated = away.x * away.x + away.y * away.y <= reach * reach;
    for (engine::Node* n : lit) n->image()->setEnabled(seated);
    for (engine::Node* n : unlit) n->image()->setEnabled(!seated);
}
