// Desert Island level 17 in the real main scene: boarding, starting and
// steering the canoe, the water's edge, the whirlpools and home; and the route
// pen that draws a chain of arrows.
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using engine::Vec3;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

// Takes the canoe from the dock to each of its ends, then tests the route pen separately. The
// order matters: the girl must be aboard before a right swipe sets the canoe off, and only then do
// steering, the water's edge, the whirlpools and home count. Tests of places set off first, then
// put the speed at zero and move the canoe directly, so that one frame decides from its position
// alone. The pen tests drag the pen and compare the kept arrows in the plan's own coordinates. The
// speed here must equal the template's, since the expected distances are computed from it.
constexpr float kSpeed = 140;  // as the template sets it
// Canvas units covered in one frame; expected distances are whole multiples of it, such as 30 *
// kStep for 30 frames.
constexpr float kStep = kSpeed * LevelTest::kFrame;

class Level17Test : public LevelTest {
protected:
    Level17Test() : LevelTest(LevelType::Sara, 17) {}

    void SetUp() override {
        // The base set-up comes first because the positions are read from the scene. They are
        // recorded before any gesture, as the places where a glide back must end.
        LevelTest::SetUp();
        boatStart = pos("boat");
        girlStart = pos("girlA");
    }

    // She is drawn by two nodes, one ashore and one in the canoe; checking both rules out a
    // half-made swap.
    bool aboard() { return shows("boat/girlB") && !shows("girlA"); }
    bool swipeOn() { return at("boat").swipe()->enabled(); }
    void board() {
        ASSERT_TRUE(drag("girlA", "boat"));
        // The swap comes 0.2 s after the drop, so 0.25 s leaves a margin.
        wait(0.25f);
        ASSERT_TRUE(aboard());
    }
    void setOff() {
        board();
        ASSERT_TRUE(swipe("boat", "Right"));
    }
    // The boat stands still, still under way, so its place alone decides.
    void holdStill() {
        // The field is reached by name through the type registry, on the level's first behaviour.
        // Renaming it, changing its type from float or putting another behaviour first breaks this
        // helper.
        const engine::TypeInfo* type = level()->behaviours()[0]->typeInfo();
        type->field("speed")->assign(*level()->behaviours()[0], engine::FieldValue{0.0f});
    }
    Vec2 halfSize(const std::string& path) { return at(path).size() / 2; }

    Vec2 boatStart, girlStart;
};

TEST_F(Level17Test, StartsWithTheGirlOnTheShoreAndTheCanoeEmptyAtTheDock) {
    EXPECT_TRUE(shows("girlA"));
    EXPECT_FALSE(shows("boat/girlB"));
    EXPECT_FALSE(shows("boat/happy"));
    EXPECT_TRUE(at("girlA").drag()->enabled());
    EXPECT_TRUE(swipeOn());
}

// The swipe handle is enabled from the start, so it is the empty canoe, not a disabled handle,
// that must keep these swipes from working.
TEST_F(Level17Test, NoSwipeMovesTheCanoeBeforeSheIsAboard) {
    for (const char* d : {"Right", "Left", "Down", "Up", "DownRight"}) {
        ASSERT_TRUE(swipe("boat", d));
        wait(0.3f);
        EXPECT_EQ(pos("boat"), boatStart) << d;
    }
}

TEST_F(Level17Test, DroppedOnTheCanoeSheSitsInIt) {
    ASSERT_TRUE(drag("girlA", "boat"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_FALSE(at("girlA").drag()->enabled());
    EXPECT_FALSE(aboard());
    wait(0.2f);
    EXPECT_TRUE(aboard());
    EXPECT_EQ(pos("girlA"), boatStart);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    // After a missed drop the drag handle comes back on; this wait shows that after boarding it
    // does not.
    wait(0.5f);
    EXPECT_FALSE(at("girlA").drag()->enabled());
}

TEST_F(Level17Test, DroppedAwayFromTheCanoeSheGlidesBackAndCanBeDraggedAgain) {
    ASSERT_TRUE(dragTo("girlA", {250, 450}));
    // A missed drop gives the same single pulse as a good one, so the glide and the handle tell
    // the two apart, not the pulse.
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_FALSE(at("girlA").drag()->enabled());
    wait(0.2f + kFrame);
    EXPECT_EQ(pos("girlA"), girlStart);
    EXPECT_TRUE(at("girlA").drag()->enabled());
    EXPECT_FALSE(aboard());
    // Boarding from here proves that the handle works again, beyond being marked enabled.
    board();
}

TEST_F(Level17Test, AboardOnlyARightSwipeSetsTheCanoeOffToTheRight) {
    board();
    for (const char* d : {"Left", "Down", "Up", "UpRight"}) {
        ASSERT_TRUE(swipe("boat", d));
        wait(0.3f);
        EXPECT_EQ(pos("boat"), boatStart) << d;
    }
    ASSERT_TRUE(swipe("boat", "Right"));
    // Read after the swipe, since the gesture itself may take frames in which the canoe already
    // moves.
    float x = pos("boat").x;
    h.step(30);
    EXPECT_NEAR(pos("boat").x, x + 30 * kStep, 0.01f);
    EXPECT_EQ(pos("boat").y, boatStart.y);
}

// Under way, left, right and down steer it; up and the diagonals keep the heading.
struct SteerCase {
    const char* swipe;
    // A unit direction with y pointing up. The canoe sets off to the right, so {1, 0} is also what
    // an ignored swipe leaves.
    Vec2 heading;
};

class Level17Steer : public Level17Test, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Level17Steer, LeftRightAndDownSteerTheRestKeepTheHeading) {
    const SteerCase& c = GetParam();
    setOff();
    ASSERT_TRUE(swipe("boat", c.swipe));
    Vec2 p = pos("boat");
    h.step(10);
    Vec2 moved = pos("boat") - p;
    EXPECT_NEAR(moved.x, c.heading.x * 10 * kStep, 0.01f);
    EXPECT_NEAR(moved.y, c.heading.y * 10 * kStep, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Level17, Level17Steer,
                         ::testing::Values(SteerCase{"Down", {0, -1}}, SteerCase{"Left", {-1, 0}},
                                           SteerCase{"Right", {1, 0}}, SteerCase{"Up", {1, 0}},
                                           SteerCase{"UpLeft", {1, 0}}, SteerCase{"DownLeft", {1, 0}},
                                           SteerCase{"DownRight", {1, 0}}),
                         [](const auto& info) { return std::string(info.param.swipe); });

// The canoe must stay wholly inside the water: touching an edge is leaving.
struct EdgeCase {
    const char* name;
    Vec2 side;    // which edge, outwards
    float inset;  // how far inside the edge the canoe's own edge lies
    bool leaves;
};

class Level17Edge : public Level17Test, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(Level17Edge, TouchingTheWatersEdgeSendsItBackToTheDock) {
    const EdgeCase& c = GetParam();
    setOff();
    holdStill();
    // The distance between the two centres at which the canoe's edge lies inset units inside the
    // water's edge. With inset 0 the edges coincide, with -5 the canoe sticks out by 5, and with
    // 0.5 it is just clear.
    Vec2 water = pos("Area"), reach = halfSize("Area") - halfSize("boat") - Vec2{c.inset, c.inset};
    // Only the axis named by side is moved; on the other one the canoe keeps the place it had
    // after setting off.
    Vec2 place{c.side.x != 0 ? water.x + c.side.x * reach.x : pos("boat").x,
            c.side.y != 0 ? water.y + c.side.y * reach.y : pos("boat").y};
    at("boat").setAnchoredPosition(place);
    h.step();
    EXPECT_EQ(swipeOn(), !c.leaves);
    EXPECT_EQ(pulses(HapticKind::MediumImpact), c.leaves ? 1 : 0);
    if (!c.leaves) return;
    // The glide back takes 0.2 s, and the extra frame lets its end be seen.
    wait(0.2f + kFrame);
    EXPECT_EQ(pos("boat"), boatStart);
    EXPECT_TRUE(swipeOn());
    EXPECT_EQ(verdict(), Verdict::None);
    wait(0.5f);
    EXPECT_EQ(pos("boat"), boatStart);  // still until a new right swipe
    // A left swipe would steer a canoe under way. That it does nothing here shows that the return
    // ended the trip, though she is still aboard.
    ASSERT_TRUE(swipe("boat", "Left"));
    wait(0.3f);
    EXPECT_EQ(pos("boat"), boatStart);
    EXPECT_TRUE(aboard());
}

INSTANTIATE_TEST_SUITE_P(Level17, Level17Edge,
                         ::testing::Values(EdgeCase{"TouchingTheTop", {0, 1}, 0, true},
                                           EdgeCase{"TouchingTheBottom", {0, -1}, 0, true},
                                           EdgeCase{"TouchingTheLeft", {-1, 0}, 0, true},
                                           EdgeCase{"TouchingTheRight", {1, 0}, 0, true},
                                           EdgeCase{"PastTheBottom", {0, -1}, -5, true},
                                           EdgeCase{"JustInsideTheBottom", {0, -1}, 0.5f, false},
                                           EdgeCase{"JustInsideTheLeft", {-1, 0}, 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A whirlpool takes the canoe once its centre is on or inside the whirlpool's rectangle.
struct SpotCase {
    const char* name;
    const char* spot;
    Vec2 corner;   // which corner of the spot, from its centre
    // Applied only along the axes where corner is not zero: {1, 1} with -30 lies 30 units inside
    // on both, while {0, 1} with 0.5 lies just above the middle of the top edge.
    float beyond;  // how far out of the corner the canoe's centre is
    bool sinks;
};

class Level17Spot : public Level17Test, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(Level17Spot, TheCentreOnTheEdgeCountsAsInside) {
    const SpotCase& c = GetParam();
    setOff();
    holdStill();
    Vec2 spot = pos(c.spot), half = halfSize(c.spot);
    Vec2 p{spot.x + c.corner.x * (half.x + c.beyond), spot.y + c.corner.y * (half.y + c.beyond)};
    at("boat").setAnchoredPosition(p);
    h.step();
    EXPECT_EQ(swipeOn(), !c.sinks);
    EXPECT_EQ(pulses(HapticKind::MediumImpact), c.sinks ? 1 : 0);
    // The sinking takes 0.2 s and the failure comes at its end, so the verdict is read only after
    // this wait.
    wait(0.2f + kFrame);
    if (!c.sinks) {
        EXPECT_EQ(verdict(), Verdict::None);
        EXPECT_EQ(pos("boat"), p);
        return;
    }
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_EQ(pos("boat"), spot);
    EXPECT_EQ(at("boat").localScale(), (Vec3{0, 0, 0}));
    // The haptic kind named Success goes with the failure verdict; a win is felt as HeavyImpact.
    EXPECT_EQ(pulses(HapticKind::Success), 1);
}

INSTANTIATE_TEST_SUITE_P(Level17, Level17Spot,
                         ::testing::Values(SpotCase{"OnTheFirstsCorner", "dangerousArea1", {-1, -1}, 0, true},
                                           SpotCase{"OnTheSecondsEdge", "dangerousArea2", {1, 0}, 0, true},
                                           SpotCase{"InsideTheSecond", "dangerousArea2", {1, 1}, -30, true},
                                           SpotCase{"JustOffTheSecondsEdge", "dangerousArea2", {0, 1}, 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level17Test, ReachingHomeSheIsHappy) {
    setOff();
    holdStill();
    Vec2 home = pos("home");
    // The centres are one unit closer than the sum of the half widths, so the rectangles overlap
    // by 1. Home therefore counts on touch, unlike a whirlpool, which needs the canoe's centre.
    at("boat").setAnchoredPosition(home + Vec2{-(halfSize("home").x + halfSize("boat").x) + 1, 0});
    h.step();
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_FALSE(swipeOn());
    EXPECT_TRUE(shows("boat/happy"));
    EXPECT_FALSE(shows("boat/girlB"));
    EXPECT_EQ(h.log().count("游戏胜利！"), 1);
    EXPECT_EQ(pulses(HapticKind::MediumImpact), 0);
}

TEST_F(Level17Test, AWhirlpoolBesideHomeWinsOverIt) {
    setOff();
    holdStill();
    Vec2 home = pos("home");
    // The whirlpool is brought to the canoe's own spot, so the centres coincide. The missing
    // victory line in the log shows that home was not also counted in that frame.
    at("dangerousArea2").setAnchoredPosition(home + Vec2{-150, 0});
    at("boat").setAnchoredPosition(home + Vec2{-150, 0});
    h.step();
    wait(0.2f + kFrame);
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_FALSE(h.log().has("游戏胜利！"));
    EXPECT_FALSE(shows("boat/happy"));
}

class Level17Pen : public Level17Test {
protected:
    engine::Node& plane() { return at("RoutePlan/Plane"); }
    engine::Node& arrow() { return at("RoutePlan/arrow"); }
    Vec2 penPos() { return pos("RoutePlan/pen"); }
    // The pen's point in canvas units: its parent is centred on the dock.
    Vec2 canvas(Vec2 inPlan) { return inPlan + pos("RoutePlan"); }
    // Each call starts where the last one let go, so calls in a row form a chain of corners.
    void drawTo(Vec2 inPlan) {
        press("RoutePlan/pen");
        moveTo(canvas(inPlan), 4);
        lift();
    }
};

TEST_F(Level17Pen, EachDragDrawsAnArrowFromTheLastCornerToThePen) {
    Vec2 first = penPos();
    press("RoutePlan/pen");
    moveTo(canvas({400, 0}), 4);
    EXPECT_EQ(arrow().anchoredPosition(), (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(arrow().localRotation().z, 90);  // its length points right, at the pen
    EXPECT_EQ(arrow().size(), (Vec2{10, 400}));
    EXPECT_TRUE(h.log().has("当前距离400--当前角度-90"));
    // While the finger is down only the live arrow shows the line; a copy is kept on release and
    // the live one goes back to length 0.
    EXPECT_EQ(plane().childCount(), 0);
    lift();
    EXPECT_NE(first, penPos());

    ASSERT_EQ(plane().childCount(), 1);
    engine::Node* line = plane().child(0);
    EXPECT_EQ(line->name(), "line0");
    EXPECT_TRUE(line->activeSelf());
    EXPECT_EQ(line->anchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(line->size(), (Vec2{10, 400}));
    EXPECT_FLOAT_EQ(line->localRotation().z, 90);
    EXPECT_EQ(arrow().size(), (Vec2{10, 0}));

    drawTo({400, -300});  // straight down from the last corner
    ASSERT_EQ(plane().childCount(), 2);
    EXPECT_EQ(plane().child(1)->name(), "line1");
    EXPECT_EQ(plane().child(1)->anchoredPosition(), (Vec2{400, 0}));
    EXPECT_EQ(plane().child(1)->size(), (Vec2{10, 300}));
    // An arrow's length runs along its own y axis, and unrotated it points down, so the way from
    // {400, 0} to {400, -300} needs no turn.
    EXPECT_FLOAT_EQ(plane().child(1)->localRotation().z, 0);
    EXPECT_TRUE(h.log().has("当前距离300--当前角度0"));

    drawTo({100, -300});  // to the left
    // The log holds the angle with the opposite sign: right is logged as -90 and set as 90, left
    // is logged as 90 and set as -90, which reads back as 270.
    EXPECT_FLOAT_EQ(plane().child(2)->localRotation().z, 270);
    EXPECT_TRUE(h.log().has("当前距离300--当前角度90"));
    EXPECT_TRUE(h.log().errors.empty());
}

TEST_F(Level17Pen, TenCornersMakeNineArrowsAndAFurtherDragKeepsNone) {
    // Successive points differ by 60 on both axes, so no arrow is empty. Nine chained arrows have
    // ten corners, counting the start at {0, 0}; the tenth and eleventh drags add nothing.
    for (int i = 0; i < 11; ++i) drawTo({450.0f + 60.0f * static_cast<float>(i % 2), -60.0f * static_cast<float>(i)});
    ASSERT_EQ(plane().childCount(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(plane().child(i)->name(), "line" + std::to_string(i));
    EXPECT_EQ(arrow().size(), (Vec2{10, 0}));
    EXPECT_TRUE(h.log().errors.empty());
}

TEST_F(Level17Pen, ADotOfADragStillHasLengthOne) {
    press("RoutePlan/pen");
    moveTo(canvas(penPos()) + Vec2{12, 0}, 1);
    moveTo(canvas({0, 0}), 1);  // back on the corner it starts from
    // The distance from the corner to itself is 0, so a length of 1 shows the lower bound that
    // holds during a drag; the 0 seen elsewhere belongs to the arrow after release.
    EXPECT_EQ(arrow().size(), (Vec2{10, 1}));
    lift();
}

}  // namespace
