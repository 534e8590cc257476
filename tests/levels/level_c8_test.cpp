// Undersea level 8: the countdown, the rise that a tap starts and the clock
// that ends it, the sharks' sweep, and what touching them, the bottom or the
// finish does.
#include <cmath>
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

constexpr float kSink = 20;        // units per second
constexpr float kRise = 120 - 20;  // the template's rising speed less the sinking

class LevelC8Test : public LevelTest {
protected:
    LevelC8Test() : LevelTest(LevelType::UnderSea, 8) {}

    engine::Text& number() { return *at("Number").text(); }
    float girlY() { return pos("girl").y; }
    bool rising() { return shows("girl/up") && !shows("girl/down"); }
    // Frames until the countdown is over; whether it ended within the time.
    bool playStarts() { return stepUntil([&] { return !number().enabled(); }, 4.5f); }
    void tapAnywhere() { ASSERT_TRUE(play(R"([{"tap": {"at": [300, 100]}}])")); }
    // Keeps the sharks out of her way for as long as a test needs.
    void sharksAway() {
        at("fishL").setAnchoredPosition({-400, pos("fishL").y});
        at("fishR").setAnchoredPosition({400, pos("fishR").y});
    }
};

TEST_F(LevelC8Test, CountsDownThreeTwoOneZeroASecondEachWhileNothingMoves) {
    EXPECT_EQ(number().text, "3");
    EXPECT_TRUE(number().enabled());
    EXPECT_FLOAT_EQ(pos("fishL").x, 0);
    EXPECT_FLOAT_EQ(pos("fishR").x, 0);
    float y = girlY();
    for (const char* shown : {"2", "1", "0"}) {
        ASSERT_TRUE(stepUntil([&] { return number().text == shown; }, 1 + kFrame)) << shown;
        wait(1 - 2 * kFrame);
        EXPECT_EQ(number().text, shown);
    }
    EXPECT_TRUE(number().enabled());
    ASSERT_TRUE(stepUntil([&] { return !number().enabled(); }, 3 * kFrame));
    EXPECT_FLOAT_EQ(girlY(), y);
    EXPECT_FLOAT_EQ(pos("fishL").x, 0);
}

TEST_F(LevelC8Test, TapsDuringTheCountdownDoNothingNotEvenAPulse) {
    float y = girlY();
    for (int i = 0; i < 5; ++i) {
        tapAnywhere();
        wait(0.5f);
    }
    EXPECT_TRUE(h.haptics().pulses.empty());
    EXPECT_FLOAT_EQ(girlY(), y);
}

TEST_F(LevelC8Test, WithoutATapSheSinksSteadilyUntilTheBottomLoses) {
    ASSERT_TRUE(playStarts());
    sharksAway();
    float y = girlY();
    wait(1);
    EXPECT_NEAR(girlY(), y - kSink, kSink * 2 * kFrame);
    EXPECT_TRUE(shows("girl/down"));
    ASSERT_TRUE(stepUntilVerdict(10));
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_EQ(pulses(HapticKind::Success), 1);
    y = girlY();
    wait(0.5f);
    EXPECT_FLOAT_EQ(girlY(), y);  // over: she stays where she was caught
    EXPECT_TRUE(shows("girl/caught"));
    EXPECT_FALSE(shows("girl/down"));
}

TEST_F(LevelC8Test, ATapPulsesAndSheRisesUntilTheClockRunsOut) {
    ASSERT_TRUE(playStarts());
    sharksAway();
    wait(0.5f);  // the clock has half a second left
    float y = girlY();
    tapAnywhere();
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_TRUE(rising());
    wait(0.2f);
    tapAnywhere();  // pulses, but does not lengthen the rise
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    ASSERT_TRUE(stepUntil([&] { return !rising(); }, 0.5f));
    EXPECT_NEAR(girlY(), y + kRise * 0.5f, kRise * 3 * kFrame);
    float top = girlY();
    wait(0.5f);
    EXPECT_NEAR(girlY(), top - kSink * 0.5f, kSink * 2 * kFrame);
}

// Once the clock has run out with no rise in effect, it is not restarted
// until a rise ends: the next tap's rise lasts one frame.
TEST_F(LevelC8Test, AfterALongPauseATapRisesForOneFrameAndRestartsTheClock) {
    ASSERT_TRUE(playStarts());
    sharksAway();
    wait(1.5f);
    float y = girlY();
    ASSERT_TRUE(play(R"([{"press": {"at": [300, 100]}}])"));
    EXPECT_TRUE(rising());
    EXPECT_NEAR(girlY(), y + kRise * kFrame, 0.01f);
    h.step();
    EXPECT_FALSE(rising());
    ASSERT_TRUE(play(R"([{"release": {"at": [300, 100]}}])"));

    // A tap within the new second rises until it runs out.
    wait(0.3f);
    tapAnywhere();
    EXPECT_TRUE(rising());
    wait(0.5f);
    EXPECT_TRUE(rising());
    wait(0.25f);
    EXPECT_FALSE(rising());
}

TEST_F(LevelC8Test, TheSharksSweepBetweenTheirTurningPointsMirroredAndTurnAtEachEnd) {
    float bound = 480;  // the template's turning points are at -480 and 480
    ASSERT_TRUE(playStarts());
    // Out of the sharks' way altogether.
    at("girl").setAnchoredPosition({2000, 0});
    wait(1);
    EXPECT_NEAR(pos("fishL").x, 40, 1);
    EXPECT_FLOAT_EQ(pos("fishR").x, -pos("fishL").x);
    EXPECT_FLOAT_EQ(at("fishL").localRotation().y, 0);
    EXPECT_FLOAT_EQ(at("fishR").localRotation().y, 180);
    ASSERT_TRUE(stepUntil([&] { return at("fishL").localRotation().y == 180; }, bound / 40 + 0.5f));
    EXPECT_NEAR(pos("fishL").x, bound - 1, 1);
    EXPECT_FLOAT_EQ(at("fishR").localRotation().y, 0);
    wait(1);
    EXPECT_NEAR(pos("fishL").x, bound - 41, 1);
    EXPECT_FLOAT_EQ(pos("fishR").x, -pos("fishL").x);
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(LevelC8Test, TouchingASharkLoses) {
    ASSERT_TRUE(playStarts());
    ASSERT_TRUE(play(R"([{"tap": {"at": [0, 0]}, "times": 8, "every": 0.2}])"));
    ASSERT_TRUE(stepUntilVerdict(2));
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_LT(std::fabs(pos("fishL").x), 300);
    EXPECT_TRUE(shows("girl/caught"));
    EXPECT_EQ(h.log().count("游戏胜利！"), 0);
}

TEST_F(LevelC8Test, ReachingTheFinishWins) {
    ASSERT_TRUE(playStarts());
    sharksAway();
    at("girl").setAnchoredPosition({0, pos("finPos").y - 250});
    ASSERT_TRUE(play(R"([{"tap": {"at": [0, 0]}, "times": 6, "every": 0.2}])"));
    ASSERT_TRUE(stepUntilVerdict(1));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(h.log().count("游戏胜利！"), 1);
    h.step();
    EXPECT_TRUE(shows("girl/saved"));
    EXPECT_FALSE(shows("girl/up"));
}

TEST_F(LevelC8Test, ASharkAndTheFinishTouchedInOneFrameLose) {
    ASSERT_TRUE(playStarts());
    sharksAway();
    at("girl").setAnchoredPosition({0, pos("finPos").y - 100});
    at("fishR").setAnchoredPosition({0, pos("finPos").y - 100});
    h.step();
    ASSERT_TRUE(stepUntilVerdict(0.1f));
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_EQ(h.log().count("游戏胜利！"), 0);
}

TEST_F(LevelC8Test, ALossReloadsTheLevelAndTheCountdownStartsAgain) {
    engine::Ref<engine::Node> lost(level());
    ASSERT_TRUE(playLine(LevelCatalogue::Line::Lose, false));
    ASSERT_TRUE(stepUntil([&] { return !lost; }, 2.5f));
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_EQ(number().text, "3");
    EXPECT_TRUE(number().enabled());
    EXPECT_TRUE(shows("girl/down"));
    EXPECT_FALSE(shows("girl/caught"));
}

}  // namespace
