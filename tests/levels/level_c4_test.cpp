// Undersea level 4: the button opens the door only while another finger is
// dragging the circle; the girl then swims through and is gone.
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "support/level_test.h"

using engine::HapticKind;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

// A held finger stays down while its script runs, unless lifted.
const std::string kHoldAndMove = R"({"hold": "level/circle", "to": {"at": [-150, -300]}, "seconds": 0.3})";
// A tap made while the circle is still held acts as a second finger. These steps are std::string,
// not plain character arrays, so that the tests can join them with + into one script.
const std::string kPress = R"({"tap": "level/btn"})";
const std::string kLift = R"({"lift": "level/circle"})";

class LevelC4Test : public LevelTest {
protected:
    LevelC4Test() : LevelTest(LevelType::UnderSea, 4) {}

    bool doorShut() { return shows("door"); }
};

TEST_F(LevelC4Test, StartsWithTheDoorShutAndTheGirlOutside) {
    EXPECT_TRUE(doorShut());
    EXPECT_TRUE(shows("girl"));
    EXPECT_NE(pos("girl"), pos("girlfinPos"));
}

// Unlike the constants above, the steps here are a complete JSON array, handed to play as they
// are.
struct PressCase {
    const char* name;
    const char* steps;  // ending in a press of the button
};

class LevelC4NoDrag : public LevelC4Test, public ::testing::WithParamInterface<PressCase> {};

TEST_P(LevelC4NoDrag, APressDoesNothingNotEvenAPulse) {
    ASSERT_TRUE(play(GetParam().steps));
    // As long as the girl's whole swim, so a door that opened late would be noticed.
    wait(0.5f);
    EXPECT_TRUE(doorShut());
    EXPECT_TRUE(h.haptics().pulses.empty());
    EXPECT_EQ(verdict(), Verdict::None);
}

// The three ways of not dragging: no finger at all, a finger that never moved, and a finger that
// moved but has been lifted.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelC4NoDrag,
    ::testing::Values(PressCase{"NoFingerOnTheCircle", R"([{"tap": "level/btn"}])"},
                      PressCase{"AFingerResting", R"([{"hold": "level/circle"}, {"wait": 0.3}, {"tap": "level/btn"}])"},
                      PressCase{"TheCircleDraggedAndLetGo",
                                R"([{"drag": "level/circle", "to": {"at": [-150, -300]}}, {"tap": "level/btn"}])"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelC4Test, WhileTheCircleIsDraggedThePressOpensTheDoorAndPassesAtOnce) {
    ASSERT_TRUE(play("[" + kHoldAndMove + "," + kPress + "]"));
    EXPECT_FALSE(doorShut());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(verdict(), Verdict::Success);  // while she is still on her way
    EXPECT_EQ(h.log().count("游戏胜利！"), 1);
    // The verdict comes with the press, not with her arrival, so she must still be visible and
    // short of her goal here.
    EXPECT_NE(pos("girl"), pos("girlfinPos"));
    EXPECT_TRUE(shows("girl"));

    wait(0.5f);
    EXPECT_EQ(pos("girl"), pos("girlfinPos"));
    EXPECT_FALSE(shows("girl"));
}

TEST_F(LevelC4Test, TheDoorOpensOnce) {
    // The circle stays held through both presses and is lifted last. Were it lifted sooner, the
    // second press would fail for want of a drag and prove nothing about the door opening once.
    ASSERT_TRUE(play("[" + kHoldAndMove + "," + kPress + R"(, {"wait": 0.3}, )" + kPress + "," + kLift + "]"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
    EXPECT_EQ(h.log().count("游戏胜利！"), 1);
}

TEST_F(LevelC4Test, AFingerStillOnTheCircleAfterMovingItKeepsTheButtonWorking) {
    // A full second without movement does not end the drag. Having moved once is what separates
    // this from the resting finger above, and the drag lasts until the lift.
    ASSERT_TRUE(play("[" + kHoldAndMove + R"(, {"wait": 1}, )" + kPress + "]"));
    EXPECT_FALSE(doorShut());
}

TEST_F(LevelC4Test, LiftingTheCircleSwitchesTheButtonOffAgain) {
    // The circle has been moved here, but the lift comes before the press, so the earlier drag no
    // longer counts.
    ASSERT_TRUE(play("[" + kHoldAndMove + "," + kLift + "," + kPress + "]"));
    EXPECT_TRUE(doorShut());
    EXPECT_TRUE(h.haptics().pulses.empty());
}

TEST_F(LevelC4Test, NothingLosesIt) { EXPECT_FALSE(walkthrough().lose); }

}  // namespace
