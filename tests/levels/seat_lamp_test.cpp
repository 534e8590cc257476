// A seat that lights while its own piece sits in it, whoever moves the piece.
#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "props/seat_lamp.h"
#include "support/test_platform.h"

using engine::Vec2;

namespace {

// Places a seat and a piece under different parents in one scene, gives the seat a SeatLamp, and
// compares the enabled pictures after chosen frames. The piece is moved once by a tween and then
// by plain position writes. Each check follows a scene.frame call, since that is when the
// behaviour gets to react.
constexpr float kFrame = 1 / 60.f;

class SeatLampTest : public ::testing::Test {
protected:
    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};

    engine::Node& picture(engine::Node& parent, const char* name, Vec2 pos, bool shown) {
        engine::Node& n = parent.createChild(name);
        n.setAnchoredPosition(pos);
        n.addImage().setEnabled(shown);
        return n;
    }
    bool shows(engine::Node& n) { return n.image()->enabled(); }
};

TEST_F(SeatLampTest, LightsOnlyWhileItsPieceSitsWithinReach) {
    // The seat and the piece under different parents, as a level lays them out.
    engine::Node& seats = scene.root().createChild("seats");
    // Seen from the root, the seat lies at (0 - 300, 100 + 0) = (-300, 100), the spot the piece is
    // sent to below.
    seats.setAnchoredPosition({0, 100});
    engine::Node& seat = seats.createChild("seat");
    seat.setAnchoredPosition({-300, 0});
    seat.setSize({200, 240});
    engine::Node& lamp = picture(seat, "lamp", {0, -150}, false);
    engine::Node& book = scene.root().createChild("book");
    engine::Node& piece = picture(book, "piece", {300, 100}, true);
    engine::Node& worried = picture(piece, "worried", {}, true);
    engine::Node& happy = picture(piece, "happy", {}, false);
    auto& seatLamp = seat.addBehaviour<SeatLamp>();
    seatLamp.piece = &piece;
    seatLamp.reach = 40;
    seatLamp.lit = {&lamp, &happy};
    seatLamp.unlit = {&worried};

    scene.frame(kFrame);
    EXPECT_FALSE(shows(lamp));
    EXPECT_FALSE(shows(happy));
    EXPECT_TRUE(shows(worried));
    EXPECT_TRUE(shows(piece)) << "only the listed pictures switch";

    // Lit by the frame a glide arrives, not one later.
    engine::tween::anchoredPos(piece, {-300, 100}, 0.2f);
    // A glide of 0.2 s takes about 12 frames, and 30 bounds the wait. The loop stops at the first
    // frame that shows the final position, so the checks below see that same frame.
    for (int i = 0; i < 30 && piece.anchoredPosition() != Vec2{-300, 100}; ++i) scene.frame(kFrame);
    ASSERT_EQ(piece.anchoredPosition(), (Vec2{-300, 100}));
    EXPECT_TRUE(shows(lamp));
    EXPECT_TRUE(shows(happy));
    EXPECT_FALSE(shows(worried));

    // Offsets of 39 and 41 straddle the reach of 40. Both are well inside the seat's 200 by 240
    // size, so the reach decides and not the size.
    piece.setAnchoredPosition({-300 + 39, 100});
    scene.frame(kFrame);
    EXPECT_TRUE(shows(lamp)) << "within reach";
    piece.setAnchoredPosition({-300, 100 - 41});
    scene.frame(kFrame);
    EXPECT_FALSE(shows(lamp)) << "out of reach";
    EXPECT_TRUE(shows(worried));
    EXPECT_TRUE(tp.log.errors.empty());
}

}  // namespace
