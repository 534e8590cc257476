// Undersea level 5: pearl, head, key, in that order; each step unlocks the
// next, and a pearl or key let go out of reach slides back.
#include <string>

#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/node.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

// The head's tint until the pearl is in place; white then restores its own colours.
constexpr engine::Color kBlue{0, 0, 1, 1};

class LevelC5Test : public LevelTest {
protected:
    LevelC5Test() : LevelTest(LevelType::UnderSea, 5) {}

    // Saves the starting places before any drag, so that the tests can tell a piece that slid back
    // from one that stayed where it was dropped.
    void SetUp() override {
        LevelTest::SetUp();
        if (HasFatalFailure()) return;
        pearlStart = pos("pearl");
        keyStart = pos("key");
        headStart = pos("head");
    }

    engine::Node& head() { return at("head"); }
    // The pearl is re-parented under the head once placed: find it either way.
    engine::Node& pearl() {
        // A null result means the pearl has left the level's top node, so it is looked up under
        // the head instead.
        engine::Node* p = level()->findPath("pearl");
        return p ? *p : at("head/pearl");
    }
    // The centre of the node's rectangle in screen coordinates. The pearl's own position is
    // relative to its parent, so it could not show that the pearl travels with the head.
    Vec2 onScreen(engine::Node& n) { return n.localToScreen(n.rectMin() + n.size() / 2); }
    // A failed ASSERT leaves this helper but not the test that called it, which then carries on
    // with the pearl out of place.
    void placePearl() {
        ASSERT_TRUE(drag("pearl", "pearlFinPos"));
        // A little more than the 0.2 s slide, after which the pearl is placed under the head.
        wait(0.25f);
        ASSERT_EQ(&pearl(), level()->findPath("head/pearl"));
    }
    // Brings the level to the key stage. The pearl must go first, because the head's swipe is
    // disabled until then.
    void raiseHead() {
        placePearl();
        ASSERT_TRUE(swipe("head", "Up", 220, 0.2f));
        wait(0.25f);
        ASSERT_EQ(pos("head"), pos("headFinPos"));
    }

    Vec2 pearlStart, keyStart, headStart;
};

TEST_F(LevelC5Test, StartsBlueWithTheHeadAndTheKeyLocked) {
    EXPECT_EQ(head().image()->color, kBlue);
    EXPECT_FALSE(head().swipe()->enabled());
    EXPECT_FALSE(head().trigger()->enabled());
    EXPECT_FALSE(at("key").drag()->enabled());
    EXPECT_TRUE(shows("box/Shut"));
    EXPECT_FALSE(shows("box/Open"));
}

TEST_F(LevelC5Test, TheHeadTakesNoSwipeBeforeThePearlIsIn) {
    ASSERT_TRUE(swipe("head", "Up", 220, 0.2f));
    wait(0.3f);
    EXPECT_EQ(pos("head"), headStart);
}

// A drop out of reach slides back in 0.2 s, with the drag handle off meanwhile.
TEST_F(LevelC5Test, APearlLetGoOutOfReachSlidesBack) {
    ASSERT_TRUE(dragTo("pearl", pos("pearlFinPos") + Vec2{0, -200}));
    EXPECT_FALSE(pearl().drag()->enabled());
    wait(0.2f + kFrame);
    EXPECT_EQ(pos("pearl"), pearlStart);
    EXPECT_TRUE(pearl().drag()->enabled());
    EXPECT_EQ(head().image()->color, kBlue);
    EXPECT_FALSE(head().swipe()->enabled());
}

TEST_F(LevelC5Test, ThePlacedPearlRestoresTheHeadsColourAndUnlocksItsSwipe) {
    // Off by 30 across and 40 down, 50 in a straight line, and still accepted, whereas the drop
    // 200 below in the previous test is refused.
    ASSERT_TRUE(dragTo("pearl", pos("pearlFinPos") + Vec2{30, -40}));
    EXPECT_FALSE(pearl().drag()->enabled());
    EXPECT_EQ(head().image()->color, kBlue);  // not until the pearl is in
    wait(0.2f + kFrame);
    EXPECT_EQ(&pearl(), level()->findPath("head/pearl"));
    EXPECT_EQ(head().image()->color, engine::Color::white());
    EXPECT_TRUE(head().swipe()->enabled());
    EXPECT_TRUE(head().trigger()->enabled());
    EXPECT_FALSE(pearl().drag()->enabled());
    // The pearl now lies on the head, so it must stop taking touches or it could catch the finger
    // meant for the head's swipe.
    EXPECT_FALSE(pearl().image()->touchTarget);
    EXPECT_FALSE(at("key").drag()->enabled());  // still under the head
}

// The direction doubles as the test's name suffix, so it must be unique and free of spaces and
// signs.
struct HeadSwipe {
    const char* direction;
};

class LevelC5HeadSwipe : public LevelC5Test, public ::testing::WithParamInterface<HeadSwipe> {};

TEST_P(LevelC5HeadSwipe, OnlyUpMovesTheHead) {
    placePearl();
    ASSERT_TRUE(swipe("head", GetParam().direction, 220, 0.2f));
    wait(0.3f);
    EXPECT_EQ(pos("head"), headStart);
    EXPECT_FALSE(at("key").drag()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Directions, LevelC5HeadSwipe,
                         ::testing::Values(HeadSwipe{"Down"}, HeadSwipe{"Left"}, HeadSwipe{"Right"}, HeadSwipe{"UpLeft"},
                                           HeadSwipe{"UpRight"}),
                         [](const auto& info) { return std::string(info.param.direction); });

TEST_F(LevelC5Test, TheHeadGoesUpOnceWithThePearlAndUncoversTheKey) {
    placePearl();
    // Taken before the swipe, so that the shift on screen can be compared with the head's own
    // travel.
    Vec2 pearlOnScreen = onScreen(pearl());
    ASSERT_TRUE(swipe("head", "Up", 220, 0.2f));
    wait(0.2f + kFrame);
    EXPECT_EQ(pos("head"), pos("headFinPos"));
    EXPECT_EQ(onScreen(pearl()), pearlOnScreen + (pos("headFinPos") - headStart));  // headless: a unit is a pixel
    // Going up switches the swipe off but leaves the trigger on, so the two flags must not be
    // treated as one.
    EXPECT_FALSE(head().swipe()->enabled());
    EXPECT_TRUE(head().trigger()->enabled());
    EXPECT_TRUE(at("key").drag()->enabled());

    // Put back where it was, it no longer goes up.
    head().setAnchoredPosition(headStart);
    ASSERT_TRUE(swipe("head", "Up", 220, 0.2f));
    wait(0.3f);
    EXPECT_EQ(pos("head"), headStart);
}

TEST_F(LevelC5Test, AKeyLetGoOutOfReachSlidesBackAndCanBeDraggedAgain) {
    raiseHead();
    // Well away from the lock, to the left and above it, so the release is refused.
    ASSERT_TRUE(dragTo("key", pos("keyFinPos") + Vec2{-300, 150}));
    EXPECT_EQ(h.log().count("---"), 1);
    EXPECT_FALSE(at("key").drag()->enabled());
    wait(0.2f + kFrame);
    EXPECT_EQ(pos("key"), keyStart);
    EXPECT_TRUE(at("key").drag()->enabled());
    // This is the line the next test expects for a key let go at the lock; its absence here shows
    // that the drop was refused.
    EXPECT_EQ(h.log().count("---A"), 0);
    EXPECT_TRUE(shows("box/Shut"));
}

TEST_F(LevelC5Test, TheKeyInTheLockOpensTheBoxAndWins) {
    raiseHead();
    ASSERT_TRUE(drag("key", "keyFinPos"));
    EXPECT_EQ(h.log().count("---A"), 1);
    // Letting go in reach is not yet the win: the key first slides home, for about 0.2 s.
    EXPECT_EQ(verdict(), Verdict::None);
    ASSERT_TRUE(stepUntilVerdict(0.2f + 2 * kFrame));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(pos("key"), pos("keyFinPos"));
    EXPECT_FALSE(shows("key"));
    // The child has a picture of its own, so it is checked apart from its parent.
    EXPECT_FALSE(shows("key/Key"));
    EXPECT_FALSE(shows("box/Shut"));
    EXPECT_TRUE(shows("box/Open"));
    EXPECT_EQ(h.log().count("游戏胜利！"), 1);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

TEST_F(LevelC5Test, NothingLosesIt) { EXPECT_FALSE(walkthrough().lose); }

}  // namespace
