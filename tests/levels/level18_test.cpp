// Desert Island level 18 in the real main scene: the bow onto its stand, the
// turning swipes, the aim, and the arrow's flight to the rope.
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "engine/scene.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr float kBowStartZ = 200;
constexpr float kDegreesPerFrame = 120 * LevelTest::kFrame;  // the template's speed, one report a frame
constexpr float kSlack = 2.5f * LevelTest::kFrame;

class Level18Test : public LevelTest {
protected:
    Level18Test() : LevelTest(LevelType::Sara, 18) {}

    float bowZ() { return at("bow").localRotation().z; }
    bool swipeOn() { return at("bow").swipe()->enabled(); }
    bool onlyShows(const char* picture) {
        for (const char* p : {"unhappy", "happy", "rescued"})
            if (shows(std::string("girl/") + p) != (std::string(p) == picture)) return false;
        return true;
    }
    Vec2 centreOnScreen(const std::string& path) {
        engine::Node& n = at(path);
        return n.localToScreen(n.rectMin() + n.size() / 2);
    }
    // A finger on the bow moved `frames` times by `step` screen pixels, a frame
    // a move (a continuous report each), then lifted.
    void stroke(Vec2 step, int frames) {
        Vec2 p = centreOnScreen("bow");
        h.scene().input().pointerDown(0, p);
        h.step();
        for (int i = 0; i < frames; ++i) {
            p += step;
            h.scene().input().pointerMove(0, p);
            h.step();
        }
        h.scene().input().pointerUp(0, p);
        h.step();
    }
    void placeBow() {
        ASSERT_TRUE(drag("bow", "bowPos"));
        wait(0.25f);
        ASSERT_TRUE(swipeOn());
    }
};

TEST_F(Level18Test, StartsWithTheBowOnTheSandItsSwipeOffAndNoArrow) {
    EXPECT_TRUE(at("bow").drag()->enabled());
    EXPECT_FALSE(swipeOn());
    EXPECT_FALSE(shows("arrow"));
    EXPECT_TRUE(shows("bow"));
    EXPECT_TRUE(onlyShows("unhappy"));
    EXPECT_FLOAT_EQ(bowZ(), kBowStartZ);
}

TEST_F(Level18Test, TheBowSnapsOntoItsStandBeforeTheFingerLifts) {
    press("bow");
    moveTo(pos("bowPos") + Vec2{120, 100}, 6);  // overlapping the stand, not on it
    EXPECT_FALSE(at("bow").drag()->enabled());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_FALSE(swipeOn());
    moveTo(pos("bowPos") + Vec2{300, 0}, 4);  // no longer follows the finger, nor turns
    EXPECT_FLOAT_EQ(bowZ(), kBowStartZ);
    lift();
    wait(0.2f);
    EXPECT_EQ(pos("bow"), pos("bowPos"));
    EXPECT_TRUE(swipeOn());
    EXPECT_FLOAT_EQ(bowZ(), kBowStartZ);

    stroke({0, 10}, 6);  // now it turns, and stays on its stand
    EXPECT_NEAR(bowZ(), kBowStartZ + 6 * kDegreesPerFrame, 0.01f);
    EXPECT_EQ(pos("bow"), pos("bowPos"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
}

TEST_F(Level18Test, LetGoOffTheStandTheBowStaysWhereItIsAndTurnsNot) {
    ASSERT_TRUE(dragTo("bow", {200, -450}));
    wait(0.5f);
    EXPECT_EQ(pos("bow"), (Vec2{200, -450}));
    EXPECT_TRUE(at("bow").drag()->enabled());
    stroke({0, 10}, 20);  // drags it again: no turn
    EXPECT_FLOAT_EQ(bowZ(), kBowStartZ);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
}

struct TurnCase {
    const char* name;
    Vec2 direction;
    float sign;  // +1 counter-clockwise, -1 clockwise
};

class Level18Turn : public Level18Test, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Level18Turn, EachReportTurnsTheBowByItsTimeStepTimesTheSpeed) {
    const TurnCase& c = GetParam();
    placeBow();
    float z = bowZ();
    stroke(c.direction * 10, 15);
    EXPECT_NEAR(bowZ(), z + c.sign * 15 * kDegreesPerFrame, 1e-3f);
    EXPECT_EQ(pos("bow"), pos("bowPos"));
    EXPECT_TRUE(onlyShows("unhappy"));
}

INSTANTIATE_TEST_SUITE_P(Directions, Level18Turn,
                         ::testing::Values(TurnCase{"Left", {-1, 0}, 1}, TurnCase{"Up", {0, 1}, 1},
                                           TurnCase{"UpLeft", {-1, 1}, 1}, TurnCase{"UpRight", {1, 1}, 1},
                                           TurnCase{"Right", {1, 0}, -1}, TurnCase{"Down", {0, -1}, -1},
                                           TurnCase{"DownLeft", {-1, -1}, -1}, TurnCase{"DownRight", {1, -1}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level18Test, AimedTheBowGoesTheArrowFliesToTheRopeAndSheIsDown) {
    placeBow();
    Vec2 p = centreOnScreen("bow");
    h.scene().input().pointerDown(0, p);
    h.step();
    for (int i = 0; i < 80 && at("bow").image()->enabled(); ++i) {
        p += Vec2{0, 10};
        h.scene().input().pointerMove(0, p);
        h.step();
    }
    float aimed = h.scene().time();
    float z = bowZ();
    EXPECT_LT(360 - z + 7, 30);  // the first report within 30 degrees of the stand's aim
    EXPECT_GT(360 - z + 7, 30 - kDegreesPerFrame);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    EXPECT_FALSE(shows("bow"));
    EXPECT_TRUE(onlyShows("happy"));
    for (int i = 0; i < 10; ++i) {  // further reports turn nothing
        p += Vec2{0, 10};
        h.scene().input().pointerMove(0, p);
        h.step();
    }
    h.scene().input().pointerUp(0, p);
    EXPECT_FLOAT_EQ(bowZ(), z);

    ASSERT_TRUE(stepUntil([&] { return shows("arrow"); }, 1));
    EXPECT_NEAR(h.scene().time() - aimed, 0.2f, kSlack);
    ASSERT_TRUE(stepUntil([&] { return onlyShows("rescued"); }, 1));
    EXPECT_NEAR(h.scene().time() - aimed, 0.6f, kSlack);
    EXPECT_EQ(pos("arrow"), pos("arrowPos"));
    EXPECT_NEAR(at("arrow").localRotation().z, at("arrowPos").localRotation().z, 1e-3f);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 3);
    EXPECT_EQ(verdict(), Verdict::None);

    ASSERT_TRUE(stepUntilVerdict(2));
    EXPECT_NEAR(h.scene().time() - aimed, 1.6f, kSlack);
    EXPECT_EQ(verdict(), Verdict::Success);
}

TEST_F(Level18Test, ABowAlreadyPointingTheRightWayShootsAtItsFirstTurnOnTheStand) {
    at("bow").setLocalRotation({0, 0, 7});
    press("bow");
    moveTo(pos("bowPos") + Vec2{150, 150}, 6);  // overlapping: the snap starts, no swipe yet
    lift();
    EXPECT_TRUE(shows("bow"));
    wait(0.25f);
    stroke({8, 8}, 1);  // one report on the stand: two degrees, still aimed
    EXPECT_FALSE(shows("bow"));
    EXPECT_TRUE(onlyShows("happy"));
}

}  // namespace
