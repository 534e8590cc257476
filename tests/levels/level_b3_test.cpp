// Underground level 3 in the real main scene: the stone's stages, pins that
// shake their blocker and spring back, and the order the pins come out in.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

const char* const kStages[] = {"stone/whole", "stone/cracked", "stone/split"};

class LevelB3Test : public LevelTest {
protected:
    LevelB3Test() : LevelTest(LevelType::Underground, 3) {}

    void SetUp() override {
        LevelTest::SetUp();
        if (HasFatalFailure()) return;
        upHome = pos("pinUp");
        leftHome = pos("pinLeft");
        stoneHome = pos("stone");
    }

    // Takes a pin by its ring and moves the finger by `by` in `frames` even
    // steps, a frame each; lets go unless told to hold on.
    void pull(const std::string& pin, Vec2 by, int frames = 6, bool release = true) {
        engine::Node& ring = at(pin + "/Ring");
        Vec2 from = pos(pin) + ring.anchoredPosition();
        ASSERT_TRUE(press(pin + "/Ring"));
        ASSERT_TRUE(moveTo(from + by, frames));
        if (release) {
            ASSERT_TRUE(lift());
        }
    }
    void crumbleTheStone() {
        for (const char* stage : kStages) {
            ASSERT_TRUE(tap(stage));
            wait(0.25f);
        }
    }
    bool pullable(const std::string& pin) { return at(pin).swipe()->enabled() && at(pin).drag()->enabled(); }
    // The furthest the node strays from `home` on each axis over `seconds`.
    Vec2 strays(const std::string& path, Vec2 home, float seconds) {
        Vec2 most;
        for (int f = 0; f < static_cast<int>(std::lround(seconds / kFrame)); ++f) {
            h.step();
            Vec2 d = pos(path) - home;
            most = {std::max(most.x, std::fabs(d.x)), std::max(most.y, std::fabs(d.y))};
        }
        return most;
    }

    Vec2 upHome, leftHome, stoneHome;
};

TEST_F(LevelB3Test, StartsWithTheCoinsInTheJarTheCartEmptyAndTheGirlWorried) {
    EXPECT_TRUE(shows("girl/unhappy"));
    EXPECT_FALSE(shows("girl/happy"));
    EXPECT_FALSE(shows("car/loaded"));
    EXPECT_TRUE(shows("stone/whole"));
    EXPECT_FALSE(shows("stone/cracked"));
    EXPECT_FALSE(shows("stone/split"));
    EXPECT_TRUE(pullable("pinUp"));
    EXPECT_TRUE(pullable("pinLeft"));
}

TEST_F(LevelB3Test, EachTapTakesTheStoneOneStageOnAFifthOfASecondLaterAndTheThirdCrumblesIt) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tap(kStages[i]));
        EXPECT_EQ(pulses(HapticKind::LightImpact), i + 1);
        EXPECT_TRUE(shows(kStages[i])) << i;  // not yet
        wait(0.2f);
        EXPECT_FALSE(shows(kStages[i])) << i;
        if (i < 2) {
            EXPECT_TRUE(shows(kStages[i + 1])) << i;
        }
        EXPECT_EQ(h.log().count("执行变换"), i + 1);
    }
    for (const char* stage : kStages) EXPECT_FALSE(shows(stage)) << stage;

    // Gone, the upright pin is free: any pull takes it out, and it stays out.
    pull("pinUp", {0, 30}, 3);
    EXPECT_FALSE(pullable("pinUp"));
    wait(0.25f);
    EXPECT_EQ(pos("pinUp"), pos("pinUpPos"));
    wait(2);
    EXPECT_FALSE(pullable("pinUp"));
    EXPECT_EQ(pulses(HapticKind::MediumImpact), 0);
}

TEST_F(LevelB3Test, TapsLandingTogetherStillTakeOneStageEach) {
    ASSERT_TRUE(tap("stone/whole"));
    engine::Node& whole = at("stone/whole");
    // A second tap before the first has landed.
    h.step(4);
    ASSERT_TRUE(tap("stone/whole"));
    wait(0.3f);
    EXPECT_FALSE(whole.image()->enabled());
    EXPECT_FALSE(shows("stone/cracked"));
    EXPECT_TRUE(shows("stone/split"));
}

TEST_F(LevelB3Test, PulledPastTenUnitsWhileBlockedTheUprightPinShakesTheStoneAndSpringsBackTwice) {
    pull("pinUp", {0, 40}, 2, false);  // 20 units out on the first move
    EXPECT_EQ(pulses(HapticKind::MediumImpact), 1);
    EXPECT_FALSE(pullable("pinUp"));

    // Still held, the finger no longer moves the pin.
    moveTo(pos("pinUp") + at("pinUp/Ring").anchoredPosition() + Vec2{0, 60}, 3);
    lift();
    EXPECT_EQ(pulses(HapticKind::MediumImpact), 1);

    // The stone shakes up and down for twice half a second; the pin is back
    // after 0.4 s and rests until a second has passed.
    Vec2 stoneMoves = strays("stone", stoneHome, 0.8f);
    EXPECT_EQ(stoneMoves.x, 0);
    EXPECT_GT(stoneMoves.y, 0);
    EXPECT_LE(stoneMoves.y, 10.01f);
    EXPECT_EQ(pos("pinUp"), upHome);
    EXPECT_FALSE(pullable("pinUp"));
    wait(0.15f);
    EXPECT_EQ(pos("stone"), stoneHome);
    EXPECT_TRUE(pullable("pinUp"));
    EXPECT_EQ(pulses(HapticKind::MediumImpact), 1);
}

TEST_F(LevelB3Test, TheUprightPinSpringsBackInTwoLoopsEachFromWhereItWasLetGo) {
    pull("pinUp", {0, 20}, 1);  // 20 units out: it springs back at once
    h.step(8);  // near the end of the first loop
    float endOfFirst = pos("pinUp").y - upHome.y;
    h.step(3);  // the second loop starts again from where it was let go
    float startOfSecond = pos("pinUp").y - upHome.y;
    EXPECT_LT(endOfFirst, 1);
    EXPECT_GT(startOfSecond, 5);
    wait(0.2f);
    EXPECT_EQ(pos("pinUp"), upHome);
}

TEST_F(LevelB3Test, APinMovedTenUnitsOrLessWhileBlockedGivesNoFeedback) {
    for (const char* pin : {"pinUp", "pinLeft"}) {
        pull(pin, {0, 10}, 1);
        wait(0.5f);
        EXPECT_TRUE(pullable(pin)) << pin;
    }
    EXPECT_EQ(pos("stone"), stoneHome);
    EXPECT_EQ(pulses(HapticKind::MediumImpact), 0);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
}

TEST_F(LevelB3Test, TheSidewaysPinIsBlockedByTheUprightPinWhichShakesSideways) {
    crumbleTheStone();  // the stone gone changes nothing for the sideways pin
    pull("pinLeft", {-40, 0}, 4);
    EXPECT_EQ(pulses(HapticKind::MediumImpact), 1);
    EXPECT_FALSE(pullable("pinLeft"));
    EXPECT_TRUE(pullable("pinUp"));
    Vec2 upMoves = strays("pinUp", upHome, 1);
    EXPECT_GT(upMoves.x, 0);
    EXPECT_EQ(upMoves.y, 0);
    EXPECT_EQ(pos("pinUp"), upHome);
    EXPECT_EQ(pos("pinLeft"), leftHome);
    wait(0.1f);
    EXPECT_TRUE(pullable("pinLeft"));
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(LevelB3Test, WithTheUprightPinOutTheSidewaysPinComesOutAndASecondLaterTheCoinsAreInTheCart) {
    crumbleTheStone();
    pull("pinUp", {0, 30}, 3);
    wait(0.25f);
    pull("pinLeft", {-30, 0}, 3);
    EXPECT_FALSE(pullable("pinLeft"));
    wait(0.2f);
    EXPECT_EQ(pos("pinLeft"), pos("pinLeftPos"));
    wait(0.9f);
    EXPECT_TRUE(shows("coin/c1"));
    EXPECT_EQ(verdict(), Verdict::None);
    ASSERT_TRUE(stepUntilVerdict(0.2f));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(h.log().count("游戏胜利！"), 1);
    engine::Node& coins = at("coin");
    for (int i = 0; i < coins.childCount(); ++i) EXPECT_FALSE(coins.child(i)->image()->enabled()) << i;
    EXPECT_TRUE(shows("car/loaded"));
    EXPECT_TRUE(shows("girl/happy"));
    EXPECT_FALSE(shows("girl/unhappy"));
    EXPECT_EQ(pulses(HapticKind::MediumImpact), 0);
}

TEST_F(LevelB3Test, NothingLosesIt) { EXPECT_FALSE(walkthrough().lose); }

}  // namespace
