// Desert Island level 1 in the real main scene: its walkthrough, the timing
// of the sail and the weathercock, and what a win or a loss leaves behind.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "core/data.h"
#include "core/game_state.h"
#include "engine/node.h"
#include "support/level_test.h"

using GS = GameState::StateList;
using engine::HapticKind;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr const char* kLevel = "Main/readLevel/level1/";

class Level1 : public LevelTest {
protected:
    Level1() : LevelTest(LevelType::Sara, 1) {}

    engine::Vec3 turn(const std::string& path) { return at(path)->localRotation(); }

    void tap(const std::string& path) { ASSERT_TRUE(h.tap(kLevel + path)) << path; }
    void play(const char* line) {
        std::string why;
        ASSERT_TRUE(h.playWalkthrough(LevelType::Sara, 1, line, &why)) << why;
    }
    // Frames until the verdict dialog opens, at most `seconds`.
    bool stepUntilVerdict(float seconds = 1.5f) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (verdict() != Verdict::None) return true;
            h.step();
        }
        return verdict() != Verdict::None;
    }
};

TEST_F(Level1, StartsWithTheSailFurledTheWindBlowingLeftAndTheGirlWorried) {
    EXPECT_TRUE(shows("boat/Sail/SailClose"));
    EXPECT_FALSE(shows("boat/Sail/SailOpen"));
    EXPECT_TRUE(shows("boat/gril"));
    EXPECT_FALSE(shows("boat/happlygril"));
    EXPECT_EQ(turn("wind"), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(turn("weathercockBtn/weathercock"), (engine::Vec3{0, 0, 0}));
    // The girl starts left of the island, where the wind would carry her further away.
    EXPECT_LT(at("boat")->anchoredPosition().x, 0);
    EXPECT_GT(at("boat")->anchoredPosition().x, -334);
}

TEST_F(Level1, AWeathercockTapTurnsTheWindAndTheNextTurnsItBack) {
    tap("weathercockBtn");
    EXPECT_EQ(turn("weathercockBtn/weathercock"), (engine::Vec3{0, 180, 0}));
    EXPECT_EQ(turn("wind"), (engine::Vec3{0, 180, 0}));
    EXPECT_EQ(turn("boat/Sail/SailOpen"), (engine::Vec3{0, 0, 0}));  // the sail is not open
    tap("weathercockBtn");
    EXPECT_EQ(turn("weathercockBtn/weathercock"), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(turn("wind"), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(Level1, WinningSailsToTheIslandAndPassesTwoSecondsAfterTheVerdict) {
    tap("weathercockBtn");
    tap("boat/Sail");
    EXPECT_TRUE(shows("boat/Sail/SailOpen"));
    EXPECT_FALSE(shows("boat/Sail/SailClose"));
    EXPECT_EQ(turn("boat/Sail/SailOpen"), (engine::Vec3{0, 180, 0}));  // opened with the wind
    ASSERT_TRUE(stepUntilVerdict());

    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_FLOAT_EQ(at("boat")->anchoredPosition().x, 0);
    EXPECT_EQ(at("boat")->localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_FALSE(shows("boat/gril"));
    EXPECT_TRUE(shows("boat/happlygril"));
    EXPECT_EQ(h.log().count("游戏成功！"), 1);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);

    h.stepSeconds(2 - 3 * kFrame);
    EXPECT_EQ(GameState::CurrentState(), GS::Start);
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_FALSE(passedScreenShown());
    h.step(4);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_TRUE(passedScreenShown());
    EXPECT_FALSE(h.node(kReadLevel)->activeSelf());
    EXPECT_EQ(h.log().count("游戏失败！"), 0);
    EXPECT_TRUE(h.log().errors.empty());
}

TEST_F(Level1, TheWinningLineThenNextLevelCreditsLevelOne) {
    play("win");
    ASSERT_TRUE(passedScreenShown());
    ASSERT_TRUE(h.tap(kNextLevelBtn));
    EXPECT_EQ(Data::GetMaxPassLevel(LevelType::Sara), 1);
    EXPECT_EQ(Data::GetCurLevel(LevelType::Sara), 2);
    EXPECT_EQ(h.store().get("SaraMAXPASS_LEVEL"), 1);
    EXPECT_EQ(h.store().get("SaraCUR_LEVEL"), 2);
}

TEST_F(Level1, LosingBlowsTheBoatAwayAndReloadsAFreshLevelTwoSecondsAfterTheVerdict) {
    engine::Ref<engine::Node> first(level());
    tap("boat/Sail");
    ASSERT_TRUE(stepUntilVerdict());

    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_FLOAT_EQ(at("boat")->anchoredPosition().x, -334);
    EXPECT_NEAR(at("boat")->localScale().x, 0.1f, 1e-5f);
    EXPECT_NEAR(at("boat")->localScale().y, 0.1f, 1e-5f);
    EXPECT_TRUE(shows("boat/gril"));
    EXPECT_EQ(h.log().count("游戏失败！"), 1);
    EXPECT_EQ(pulses(HapticKind::Success), 1);

    h.stepSeconds(2 - 3 * kFrame);
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_EQ(level(), first.get());
    h.step(4);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_FALSE(first);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(h.node(kReadLevel)->childCount(), 1);
    EXPECT_EQ(GameState::CurrentState(), GS::Start);
    EXPECT_EQ(at("boat")->localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_TRUE(shows("boat/Sail/SailClose"));

    // The fresh copy plays again from the start.
    play("win");
    EXPECT_TRUE(passedScreenShown());
    EXPECT_EQ(h.log().count("游戏失败！"), 1);
    EXPECT_EQ(h.log().count("游戏成功！"), 1);
}

TEST_F(Level1, TheWeathercockTappedWhileTheSailFillsStillWins) {
    tap("boat/Sail");  // opened with the wind blowing the wrong way
    tap("weathercockBtn");
    EXPECT_EQ(turn("weathercockBtn/weathercock"), (engine::Vec3{0, 180, 0}));
    EXPECT_EQ(turn("wind"), (engine::Vec3{0, 180, 0}));
    EXPECT_EQ(turn("boat/Sail/SailOpen"), (engine::Vec3{0, 0, 0}));  // the sail keeps its way
    ASSERT_TRUE(stepUntilVerdict());
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_FLOAT_EQ(at("boat")->anchoredPosition().x, 0);
}

TEST_F(Level1, TwoSailTapsWhileItFillsBothOpenIt) {
    size_t calls = h.scene().timers().count();
    tap("boat/Sail");
    tap("boat/Sail");
    EXPECT_TRUE(shows("boat/Sail/SailOpen"));
    EXPECT_FALSE(shows("boat/Sail/SailClose"));
    EXPECT_EQ(h.scene().timers().count(), calls + 2);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    ASSERT_TRUE(stepUntilVerdict());
    EXPECT_EQ(verdict(), Verdict::Failure);
}

// The sail counts as open from the frame after its delayed call; a tap that
// lands before that frame's check furls it, and nothing is decided.
TEST_F(Level1, ASailTapBeforeTheOpenSailIsCheckedFurlsIt) {
    tap("boat/Sail");
    engine::Node* sail = at("boat/Sail");
    engine::Vec2 centre = sail->localToScreen(sail->rectMin() + sail->size() / 2);
    h.scene().input().pointerDown(0, centre);
    size_t calls = h.scene().timers().count();
    for (int i = 0; i < 60 && h.scene().timers().count() == calls; ++i) h.step();  // until the 0.3 s call has run
    ASSERT_LT(h.scene().timers().count(), calls);
    h.scene().input().pointerUp(0, centre);
    h.step();
    EXPECT_FALSE(shows("boat/Sail/SailOpen"));
    EXPECT_TRUE(shows("boat/Sail/SailClose"));
    h.stepSeconds(1);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_FLOAT_EQ(at("boat")->localScale().x, 1);
}

// Once the open sail decides the level, taps are ignored through the boat's
// move and the verdict; the outcome runs once.
struct OutcomeCase {
    const char* name;
    bool windTurned;
    Verdict verdict;
    HapticKind pulse;
    const char* logLine;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class Level1Outcome : public Level1, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Level1Outcome, IgnoresTapsUntilItEndsAndRunsOnce) {
    const OutcomeCase& c = GetParam();
    if (c.windTurned) tap("weathercockBtn");
    tap("boat/Sail");
    h.stepSeconds(0.35f);  // the boat is on its way
    ASSERT_EQ(verdict(), Verdict::None);
    int taps = pulses(HapticKind::LightImpact);
    engine::Vec3 vane = turn("weathercockBtn/weathercock");
    tap("weathercockBtn");
    tap("boat/Sail");
    ASSERT_TRUE(stepUntilVerdict());
    tap("weathercockBtn");
    tap("boat/Sail");
    EXPECT_EQ(pulses(HapticKind::LightImpact), taps);
    EXPECT_EQ(turn("weathercockBtn/weathercock"), vane);
    EXPECT_TRUE(shows("boat/Sail/SailOpen"));
    EXPECT_EQ(verdict(), c.verdict);

    h.stepSeconds(2.5f);
    EXPECT_EQ(pulses(c.pulse), 1);
    EXPECT_EQ(h.log().count(c.logLine), 1);
    EXPECT_TRUE(h.log().errors.empty());
}

INSTANTIATE_TEST_SUITE_P(WinAndLoss, Level1Outcome,
                         ::testing::Values(OutcomeCase{"Win", true, Verdict::Success, HapticKind::HeavyImpact, "游戏成功！"},
                                           OutcomeCase{"Loss", false, Verdict::Failure, HapticKind::Success, "游戏失败！"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level1, BackWithinTwoSecondsOfAWinStillShowsThePassedPanel) {
    tap("weathercockBtn");
    tap("boat/Sail");
    ASSERT_TRUE(stepUntilVerdict());
    ASSERT_TRUE(h.tap(kHudBackBtn));
    EXPECT_FALSE(h.node(kReadLevel)->activeSelf());
    h.stepSeconds(2);
    EXPECT_TRUE(passedScreenShown());
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(Level1, SkippingWithinTwoSecondsOfAWinDoesNotCreditTheNextLevel) {
    h.store().set("COIN", 40);
    tap("weathercockBtn");
    tap("boat/Sail");
    ASSERT_TRUE(stepUntilVerdict());
    ASSERT_TRUE(h.tap(kHudNextBtn));
    EXPECT_EQ(Data::GetCoin(), 0);
    h.stepSeconds(2.5f);
    EXPECT_FALSE(passedScreenShown());
    EXPECT_EQ(Data::GetCurLevel(LevelType::Sara), 2);
    EXPECT_EQ(Data::GetMaxPassLevel(LevelType::Sara), 1);  // the skip passed level 1, not 2
    EXPECT_EQ(GameState::CurrentState(), GS::Load);        // level 2 has no template yet
}

TEST_F(Level1, LeavingWithinTwoSecondsOfALossReloadsUnderTheHiddenLevelNode) {
    engine::Ref<engine::Node> first(level());
    tap("boat/Sail");
    ASSERT_TRUE(stepUntilVerdict());
    ASSERT_TRUE(h.tap(kHudBackBtn));
    h.stepSeconds(2.2f);
    EXPECT_FALSE(first);
    EXPECT_NE(level(), nullptr);
    EXPECT_FALSE(h.node(kReadLevel)->activeSelf());
    EXPECT_EQ(GameState::CurrentState(), GS::None);
    EXPECT_EQ(verdict(), Verdict::None);

    // The next load replaces the waiting copy, which plays as new.
    h.playLevel(LevelType::Sara, 1);
    EXPECT_EQ(h.node(kReadLevel)->childCount(), 1);
    play("win");
    EXPECT_TRUE(passedScreenShown());
}

}  // namespace
