// Desert Island level 1: the timing of the sail and the weathercock, and what
// a win or a loss leaves in the scene.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "support/level_test.h"

using engine::HapticKind;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

class Level1 : public LevelTest {
protected:
    Level1() : LevelTest(LevelType::Sara, 1) {}

    engine::Vec3 turn(const std::string& path) { return at(path).localRotation(); }
};

TEST_F(Level1, StartsWithTheSailFurledTheWindBlowingLeftAndTheGirlWorried) {
    EXPECT_TRUE(shows("boat/Sail/SailClose"));
    EXPECT_FALSE(shows("boat/Sail/SailOpen"));
    EXPECT_TRUE(shows("boat/gril"));
    EXPECT_FALSE(shows("boat/happlygril"));
    EXPECT_EQ(turn("wind"), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(turn("weathercockBtn/weathercock"), (engine::Vec3{0, 0, 0}));
    // The girl starts left of the island, where the wind would carry her further away.
    EXPECT_LT(pos("boat").x, 0);
    EXPECT_GT(pos("boat").x, -334);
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

TEST_F(Level1, WinningSailsTheBoatToTheIslandWithTheGirlHappy) {
    tap("weathercockBtn");
    tap("boat/Sail");
    EXPECT_TRUE(shows("boat/Sail/SailOpen"));
    EXPECT_FALSE(shows("boat/Sail/SailClose"));
    EXPECT_EQ(turn("boat/Sail/SailOpen"), (engine::Vec3{0, 180, 0}));  // opened with the wind
    ASSERT_TRUE(stepUntilVerdict());

    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_FLOAT_EQ(pos("boat").x, 0);
    EXPECT_EQ(at("boat").localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_FALSE(shows("boat/gril"));
    EXPECT_TRUE(shows("boat/happlygril"));
    EXPECT_EQ(h.log().count("游戏成功！"), 1);
    EXPECT_EQ(h.log().count("游戏失败！"), 0);
}

TEST_F(Level1, LosingBlowsTheBoatOutToSeaAndTheFreshCopyStartsFurled) {
    tap("boat/Sail");
    ASSERT_TRUE(stepUntilVerdict());

    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_FLOAT_EQ(pos("boat").x, -334);
    EXPECT_NEAR(at("boat").localScale().x, 0.1f, 1e-5f);
    EXPECT_NEAR(at("boat").localScale().y, 0.1f, 1e-5f);
    EXPECT_TRUE(shows("boat/gril"));
    EXPECT_EQ(h.log().count("游戏失败！"), 1);

    wait(2.1f);
    EXPECT_EQ(at("boat").localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_TRUE(shows("boat/Sail/SailClose"));
    ASSERT_TRUE(playLine(LevelCatalogue::Line::Win));
    EXPECT_TRUE(passedScreenShown());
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
    EXPECT_FLOAT_EQ(pos("boat").x, 0);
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
    size_t calls = h.scene().timers().count();
    ASSERT_TRUE(press("boat/Sail"));
    ASSERT_TRUE(stepUntil([&] { return h.scene().timers().count() < calls; }, 1));  // the 0.3 s call has run
    ASSERT_TRUE(lift());
    EXPECT_FALSE(shows("boat/Sail/SailOpen"));
    EXPECT_TRUE(shows("boat/Sail/SailClose"));
    wait(1);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_FLOAT_EQ(at("boat").localScale().x, 1);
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
    wait(0.35f);  // the boat is on its way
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

    wait(2.5f);
    EXPECT_EQ(pulses(c.pulse), 1);
    EXPECT_EQ(h.log().count(c.logLine), 1);
    EXPECT_TRUE(h.log().errors.empty());
}

INSTANTIATE_TEST_SUITE_P(WinAndLoss, Level1Outcome,
                         ::testing::Values(OutcomeCase{"Win", true, Verdict::Success, HapticKind::HeavyImpact, "游戏成功！"},
                                           OutcomeCase{"Loss", false, Verdict::Failure, HapticKind::Success, "游戏失败！"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
