// Undersea level 7: the octopus follows the lantern fish wherever it is let
// go; let go in front of the gate, the fish swims to rest, the octopus after
// it, and the gate opens the moment the octopus reaches it.
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "levels/level_contract.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

class LevelC7Test : public LevelTest {
protected:
    LevelC7Test() : LevelTest(LevelType::UnderSea, 7) {}

    bool gateShut() { return shows("door") && !shows("door/Raised"); }
    bool fishFree() { return at("lanternFish").drag()->enabled(); }
    // Reach of the overlap test with the area in front of the gate, vertically.
    float reachY(const std::string& path) { return (at(path).size().y + at("doorArea").size().y) / 2; }
    void letGoInFrontOfTheGate() { ASSERT_TRUE(drag("lanternFish", "doorArea")); }
};

TEST_F(LevelC7Test, StartsWithTheGateShutAndTheGirlInside) {
    EXPECT_TRUE(gateShut());
    EXPECT_TRUE(fishFree());
    EXPECT_FALSE(shows("girl/happy"));
}

TEST_F(LevelC7Test, LetGoAwayFromTheGateTheOctopusFollowsAndOnlyThenTheFishIsFreeAgain) {
    Vec2 drop{-200, 150};
    ASSERT_TRUE(dragTo("lanternFish", drop));
    EXPECT_FALSE(fishFree());
    wait(0.4f - 2 * kFrame);
    EXPECT_NE(pos("octopus"), drop);
    EXPECT_FALSE(fishFree());
    wait(3 * kFrame);
    EXPECT_EQ(pos("octopus"), drop);
    EXPECT_TRUE(fishFree());
    EXPECT_TRUE(gateShut());
    EXPECT_TRUE(h.haptics().pulses.empty());
}

// Out of the fish's reach of the area, yet in the octopus's (it is the larger).
TEST_F(LevelC7Test, TheOctopusOverTheAreaBeforeTheFishIsSentOpensNothing) {
    Vec2 drop = pos("doorArea") + Vec2{0, (reachY("lanternFish") + reachY("octopus")) / 2};
    ASSERT_TRUE(dragTo("lanternFish", drop));
    wait(0.6f);
    EXPECT_EQ(pos("octopus"), drop);
    ASSERT_TRUE(LevelContract::checkLimits(at("octopus"), at("doorArea")));
    ASSERT_FALSE(LevelContract::checkLimits(at("lanternFish"), at("doorArea")));
    EXPECT_TRUE(gateShut());
    EXPECT_TRUE(fishFree());
    wait(1);
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(LevelC7Test, InFrontOfTheGateTheFishSwimsToRestAndIsNeverFreeAgain) {
    letGoInFrontOfTheGate();
    float dropY = pos("lanternFish").y;
    Vec2 octopusStart = pos("octopus");
    wait(1 - 2 * kFrame);
    EXPECT_NE(pos("lanternFish").x, pos("lanternFishFin").x);
    EXPECT_EQ(pos("octopus"), octopusStart);  // it waits for the fish to rest
    wait(3 * kFrame);
    EXPECT_FLOAT_EQ(pos("lanternFish").x, pos("lanternFishFin").x);
    EXPECT_FLOAT_EQ(pos("lanternFish").y, dropY);
    wait(3);
    EXPECT_EQ(pos("octopus"), pos("lanternFish"));
    EXPECT_FALSE(fishFree());
}

TEST_F(LevelC7Test, TheGateOpensTheMomentTheOctopusReachesItAndSheSwimsOutHalfASecondLater) {
    letGoInFrontOfTheGate();
    wait(1 + kFrame);
    ASSERT_TRUE(stepUntil([&] { return !gateShut(); }, 0.8f));
    EXPECT_NE(pos("octopus"), pos("lanternFish"));  // still on its way
    EXPECT_FALSE(shows("door"));
    EXPECT_TRUE(shows("door/Raised"));
    Vec2 girlInside = pos("girl");

    wait(0.5f - 2 * kFrame);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_EQ(pos("girl"), girlInside);
    ASSERT_TRUE(stepUntilVerdict(3 * kFrame));
    EXPECT_EQ(verdict(), Verdict::Success);
    h.step();
    EXPECT_TRUE(shows("girl/happy"));
    wait(1);
    EXPECT_NE(pos("girl"), girlInside);  // the verdict shows while she swims out
    EXPECT_NE(pos("girl"), pos("girlFinPos"));
    wait(1);
    EXPECT_EQ(pos("girl"), pos("girlFinPos"));
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

TEST_F(LevelC7Test, NothingLosesIt) { EXPECT_FALSE(walkthrough().lose); }

}  // namespace
