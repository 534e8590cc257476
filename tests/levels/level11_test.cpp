// Desert Island level 11: apples dragged off fall into the sea and lighten the
// raft, the monkey's tail swings on every tap, and only with every apple gone
// does a tap make the girl leap to her final place.
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr int kApples = 4;
constexpr float kFall = 0.4f;
constexpr float kSwing = 0.6f;

std::string apple(int i) { return "apple" + std::to_string(i); }

class Level11Test : public LevelTest {
protected:
    Level11Test() : LevelTest(LevelType::Sara, 11) {}

    // The raft picture shown: the count of apples it is drawn for, or -1.
    int raftShown() {
        int shown = -1;
        for (int k = 0; k <= kApples; ++k)
            if (shows("wood/load" + std::to_string(k))) shown = shown < 0 ? k : 99;
        return shown;
    }
    void throwOff(int i, Vec2 to = {0, 200}) { ASSERT_TRUE(dragTo(apple(i), to)); }
    void throwAllOff() {
        for (int i = 0; i < kApples; ++i) throwOff(i);
        wait(kFall + kFrame);
    }
    // Degrees the swinging tail has turned clockwise from its start.
    float tailTurn() {
        float z = at("monkeyTailB").localRotation().z;
        return z > 180 ? 360 - z : -z;
    }
};

TEST_F(Level11Test, StartsWithEveryAppleOnTheLowRaftAndTheTailAtRest) {
    EXPECT_EQ(raftShown(), kApples);
    for (int i = 0; i < kApples; ++i) EXPECT_TRUE(shows(apple(i) + "/picture")) << i;
    EXPECT_TRUE(shows("girl"));
    EXPECT_FALSE(shows("finalyGirl"));
    EXPECT_FALSE(shows("finalyGirl/sparkles"));
    EXPECT_TRUE(shows("monkeyTailA"));
    EXPECT_FALSE(shows("monkeyTailB"));
}

TEST_F(Level11Test, AnAppleLetGoAwayFromItsPlaceFallsStraightToTheSeaAndTheRaftRidesHigher) {
    float girlY = pos("girl").y;
    throwOff(2, {380, 150});
    Vec2 released = pos(apple(2));
    EXPECT_FALSE(at(apple(2)).drag()->enabled());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(h.log().count("么有激活1"), kApples);
    EXPECT_EQ(h.log().count("么有激活2"), 1);
    EXPECT_EQ(raftShown(), kApples - 1);
    EXPECT_EQ(pos("girl"), pos("stand3"));
    EXPECT_GT(pos("girl").y, girlY);

    wait(kFall - 2 * kFrame);
    EXPECT_TRUE(shows(apple(2) + "/picture"));
    h.step(3);
    EXPECT_FLOAT_EQ(pos(apple(2)).x, released.x);
    EXPECT_FLOAT_EQ(pos(apple(2)).y, pos("sea").y);
    EXPECT_FALSE(shows(apple(2) + "/picture"));

    for (int left = kApples - 2, i = 0; left >= 0; --left, ++i) {
        if (i == 2) ++i;
        throwOff(i);
        EXPECT_EQ(raftShown(), left);
        EXPECT_EQ(pos("girl"), pos("stand" + std::to_string(left)));
    }
    EXPECT_EQ(h.log().count("么有激活1"), kApples * kApples);
    EXPECT_EQ(h.log().count("么有激活2"), kApples);
}

TEST_F(Level11Test, AnAppleBroughtBackExactlyToItsPlaceStaysAndCanBeDraggedAgain) {
    Vec2 home = pos(apple(1));
    ASSERT_TRUE(press(apple(1)));
    ASSERT_TRUE(moveTo(home + Vec2{0, 150}, 4));
    ASSERT_TRUE(moveTo(home, 4));
    ASSERT_TRUE(lift());
    ASSERT_EQ(pos(apple(1)), home);
    EXPECT_EQ(h.log().count("么有激活1"), kApples);
    EXPECT_EQ(h.log().count("么有激活2"), 0);
    EXPECT_TRUE(at(apple(1)).drag()->enabled());
    EXPECT_EQ(raftShown(), kApples);
    throwOff(1);
    EXPECT_EQ(raftShown(), kApples - 1);
}

TEST_F(Level11Test, WhileApplesRemainATapOnlySwingsTheTail) {
    throwOff(0);
    ASSERT_TRUE(tap("monkey"));
    EXPECT_FALSE(shows("monkeyTailA"));
    EXPECT_TRUE(shows("monkeyTailB"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    ASSERT_TRUE(tap("monkey"));  // within the swing: a pulse and nothing else
    EXPECT_EQ(pulses(HapticKind::LightImpact), 3);

    wait(kSwing - 4 * kFrame);
    EXPECT_TRUE(shows("monkeyTailB"));
    EXPECT_NEAR(tailTurn(), 90, 5);
    h.step(2);
    EXPECT_TRUE(shows("monkeyTailA"));
    EXPECT_FALSE(shows("monkeyTailB"));
    wait(1.5f);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_TRUE(shows("girl"));

    ASSERT_TRUE(tap("monkey"));  // the next swing starts from the top again
    EXPECT_LT(tailTurn(), 10);
    EXPECT_TRUE(shows("monkeyTailB"));
}

TEST_F(Level11Test, WithEveryAppleGoneATapMakesHerLeapUpAndWins) {
    throwAllOff();
    EXPECT_EQ(raftShown(), 0);
    EXPECT_EQ(pos("girl"), pos("stand0"));
    ASSERT_TRUE(tap("monkey"));
    wait(0.5f - 2 * kFrame);
    EXPECT_NE(pos("girl"), pos("finalyGirl"));
    h.step(2);
    EXPECT_EQ(pos("girl"), pos("finalyGirl"));
    EXPECT_FALSE(shows("girl"));
    EXPECT_FALSE(shows("finalyGirl"));
    wait(0.2f);
    EXPECT_TRUE(shows("finalyGirl"));
    EXPECT_TRUE(shows("finalyGirl/sparkles"));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(h.log().count("游戏结束"), 1);

    // No finished flag: a tap once the swing is over makes her leap again, and wins again.
    ASSERT_TRUE(tap("monkey"));
    wait(0.75f);
    EXPECT_EQ(h.log().count("游戏结束"), 2);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 2);
}

}  // namespace
