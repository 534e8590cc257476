// Desert Island level 14: the crab's walk and its turns, the reach test, the
// pinched hand, the gripped branch that carries the crab off, and the hand
// or branch let go out of reach.
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr float kSpeed = 20;
constexpr float kDrawIn = 0.2f, kLift = 0.4f, kDrop = 0.2f;

class Level14Test : public LevelTest {
protected:
    Level14Test() : LevelTest(LevelType::Sara, 14) {}

    float x(const std::string& path) { return pos(path).x; }
    // Presses the thing and moves it onto the crab, the finger still down.
    void bringToTheCrab(const std::string& path) {
        ASSERT_TRUE(press(path));
        ASSERT_TRUE(moveTo(pos("crab"), 6));
    }
};

TEST_F(Level14Test, TheCrabWalksRightForFourSecondsThenTurnsEveryTwoAndThePairSwaysTheOtherWay) {
    float crab = x("crab"), a = x("crabAs"), b = x("crabBs");
    wait(1);
    EXPECT_NEAR(x("crab") - crab, kSpeed, 0.5f);
    EXPECT_NEAR(x("crabAs") - a, -kSpeed, 0.5f);
    EXPECT_NEAR(x("crabBs") - b, kSpeed, 0.5f);

    float at4 = crab + 4 * kSpeed;
    wait(3);
    EXPECT_NEAR(x("crab"), at4, 1);
    wait(2);
    EXPECT_NEAR(x("crab"), at4 - 2 * kSpeed, 1);
    wait(2);
    EXPECT_NEAR(x("crab"), at4, 1);
    EXPECT_NEAR(x("crabAs"), a - 4 * kSpeed, 1);
}

TEST_F(Level14Test, TheHandWithinReachIsPinchedAndTheLevelLost) {
    bringToTheCrab("hand");
    const std::string pinched = "crab/hand";  // drawn into the claws
    EXPECT_FALSE(at(pinched).drag()->enabled());
    float stopped = x("crab");
    EXPECT_EQ(verdict(), Verdict::None);
    wait(kDrawIn + kFrame);
    EXPECT_EQ(pos(pinched), pos("crab/handPos"));
    EXPECT_TRUE(shows(pinched + "/ouch"));
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_EQ(h.log().count("痛！！"), 1);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(pulses(HapticKind::Success), 1);
    wait(1);
    EXPECT_FLOAT_EQ(x("crab"), stopped);

    // Let go, the pinched hand stays where the crab holds it.
    ASSERT_TRUE(lift());
    wait(0.5f);
    EXPECT_EQ(pos(pinched), pos("crab/handPos"));
    EXPECT_FALSE(at(pinched).drag()->enabled());
}

TEST_F(Level14Test, ThePinchedHandLetGoAtOnceIsStillDrawnIntoTheClaws) {
    bringToTheCrab("hand");
    ASSERT_TRUE(lift());
    wait(kDrawIn + kFrame);
    EXPECT_EQ(pos("crab/hand"), pos("crab/handPos"));
    EXPECT_EQ(verdict(), Verdict::Failure);
}

TEST_F(Level14Test, TheHandLetGoOutOfReachGlidesHomeAndIsFreeAFifthOfASecondLater) {
    Vec2 home = pos("hand");
    ASSERT_TRUE(dragTo("hand", {-300, 200}));
    EXPECT_FALSE(at("hand").drag()->enabled());
    wait(kDrawIn + kFrame);
    EXPECT_EQ(pos("hand"), home);
    EXPECT_FALSE(at("hand").drag()->enabled());
    wait(0.2f);
    EXPECT_TRUE(at("hand").drag()->enabled());
    EXPECT_FALSE(shows("hand/ouch"));
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
}

// 0.2 s to the claws, 0.4 s up onto the rock, 0.2 s down into the sea.
TEST_F(Level14Test, TheBranchWithinReachIsGrippedAndCarriesTheCrabOffAndTheLevelIsWon) {
    bringToTheCrab("branch");
    float a = x("crabAs");
    float reached = h.scene().time();
    ASSERT_TRUE(stepUntil([this] { return shows("crab/brachPos"); }, kDrawIn + kFrame));
    EXPECT_EQ(pos("crab/branch"), pos("crab/brachPos"));
    EXPECT_FALSE(shows("crab/branch"));
    EXPECT_TRUE(shows("crab/shut"));
    EXPECT_FALSE(at("crab").animation()->enabled());
    h.step();
    EXPECT_NE(x("crabAs"), a);  // the pair sways again

    ASSERT_TRUE(stepUntil([this] { return level()->find("crabPos1")->childCount() > 0; }, kLift + 2 * kFrame));
    EXPECT_NEAR(x("crab"), x("crabPos1"), 0.01f);
    EXPECT_TRUE(shows("crabPos1/brachPos"));  // the branch stays up there
    EXPECT_FALSE(shows("crab/shut"));
    EXPECT_EQ(verdict(), Verdict::None);

    ASSERT_TRUE(stepUntilVerdict(kDrop + 2 * kFrame));
    EXPECT_NEAR(h.scene().time() - reached, kDrawIn + kLift + kDrop, 6 * kFrame);
    EXPECT_FLOAT_EQ(pos("crab").y, pos("crabPos2").y);
    EXPECT_FLOAT_EQ(x("crab"), x("crabPos1"));  // it walks no more
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(h.log().count("游戏胜利！"), 1);
    ASSERT_TRUE(lift());
}

TEST_F(Level14Test, TheBranchLetGoOutOfReachStaysWhereItIsAndCanBeTakenAgain) {
    Vec2 drop{-350, -80};
    ASSERT_TRUE(dragTo("branch", drop));
    wait(1);
    EXPECT_EQ(pos("branch"), drop);
    EXPECT_TRUE(at("branch").drag()->enabled());
    bringToTheCrab("branch");
    EXPECT_FALSE(at("crab/branch").drag()->enabled());
    ASSERT_TRUE(lift());
    EXPECT_TRUE(stepUntilVerdict());
    EXPECT_EQ(verdict(), Verdict::Success);
}

// The turns keep their time while the crab stands still: stopped for the
// fifth of a second the branch takes to reach its claws just before 4 s,
// the pair still turns at 4 s.
TEST_F(Level14Test, TheWalkKeepsItsTimeWhileTheCrabIsStopped) {
    wait(3.5f);
    bringToTheCrab("branch");
    ASSERT_TRUE(lift());
    wait(0.28f);
    float a = x("crabAs");
    wait(0.05f);
    EXPECT_LT(x("crabAs"), a);  // the first leg: the pair goes left
    wait(0.15f);
    a = x("crabAs");
    wait(0.05f);
    EXPECT_GT(x("crabAs"), a);  // turned at 4 s
}

TEST_F(Level14Test, NothingStopsTheHandBeingPinchedAfterTheBranchWasGripped) {
    bringToTheCrab("branch");
    ASSERT_TRUE(lift());
    ASSERT_TRUE(stepUntilVerdict());
    bringToTheCrab("hand");
    wait(kDrawIn + kFrame);
    EXPECT_EQ(h.log().count("痛！！"), 1);
    EXPECT_EQ(pulses(HapticKind::Success), 1);
    ASSERT_TRUE(lift());
}

}  // namespace
