// Desert Island level 12: the dial's wrap-around, and OK against the device's
// date at the moment of the press, on month ends and 29 February too.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/node.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::LocalDate;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

// Each test puts a date on the harness clock or keeps its default, taps the dial's arrows, presses
// OK and then reads the verdict, the log, the pulses and the pictures. The dial is read back
// through its text, so days and months are compared as strings without leading zeros. The helpers
// share the running level and depend on its state: set() counts its taps from 1 / 1, so it works
// only on a dial not yet turned. The clock may change at any time up to the press of OK, which two
// tests below rely on.
class Level12Test : public LevelTest {
protected:
    Level12Test() : LevelTest(LevelType::Sara, 12) {}

    std::string month() { return at("dial/month/value").text()->text; }
    std::string day() { return at("dial/day/value").text()->text; }
    // A count of zero taps nothing, which set() needs when the month or day asked for is 1.
    void turn(const std::string& key, int times) {
        if (times > 0) {
            ASSERT_TRUE(tap("dial/" + key, times, 0.05f));
        }
    }
    // Turns the dial up from 1 / 1 to the month and day given.
    void set(int m, int d) {
        // From 1, n - 1 taps reach n: set(6, 14) taps month/up 5 times and day/up 13 times.
        turn("month/up", m - 1);
        turn("day/up", d - 1);
        // A failed assertion inside turn() leaves only turn(), so reading the dial back here also
        // catches taps that did not arrive.
        ASSERT_EQ(month(), std::to_string(m));
        ASSERT_EQ(day(), std::to_string(d));
    }
    void pressOk() { ASSERT_TRUE(tap("ok")); }
    // Where a line stands in the log, or -1.
    int logIndex(const std::string& line) {
        // Only a whole line matches, and the first one is taken if it was logged several times.
        const auto& lines = h.log().lines;
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }
};

TEST_F(Level12Test, StartsOnTheFirstOfJanuaryWithTheGirlWaiting) {
    EXPECT_EQ(month(), "1");
    EXPECT_EQ(day(), "1");
    EXPECT_TRUE(shows("girl"));
    EXPECT_FALSE(shows("girl/happy"));
    EXPECT_FALSE(shows("girl/crying"));
}

// One dial case: the arrow's path below "dial/", how often it is tapped, and the texts expected
// afterwards.
struct Turn {
    const char* name;
    const char* key;
    int times;
    const char* month;
    const char* day;
};

class DialTurns : public Level12Test, public ::testing::WithParamInterface<Turn> {};

TEST_P(DialTurns, WrapAroundAtEachEnd) {
    const Turn& t = GetParam();
    turn(t.key, t.times);
    EXPECT_EQ(month(), t.month);
    EXPECT_EQ(day(), t.day);
    // Each tap pulses once, the wrapping one included, and turning alone brings no verdict.
    EXPECT_EQ(pulses(HapticKind::LightImpact), t.times);
    EXPECT_EQ(verdict(), Verdict::None);
}

// 30 taps up from day 1 show 31 and the 31st shows 1 again, with the month still 1: the day does
// not carry over.
INSTANTIATE_TEST_SUITE_P(Level12, DialTurns,
                         ::testing::Values(Turn{"MonthUpToDecember", "month/up", 11, "12", "1"},
                                           Turn{"MonthUpPastDecember", "month/up", 12, "1", "1"},
                                           Turn{"MonthDownFromJanuary", "month/down", 1, "12", "1"},
                                           Turn{"DayUpTo31", "day/up", 30, "1", "31"},
                                           Turn{"DayUpPast31", "day/up", 31, "1", "1"},
                                           Turn{"DayDownFromTheFirst", "day/down", 1, "1", "31"},
                                           Turn{"DayDownTwice", "day/down", 2, "1", "30"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level12Test, OnTheFirstOfJanuaryOkAtOnceWins) {
    // The untouched dial already shows this date, so the single light pulse counted below comes
    // from OK itself.
    h.clock().set({2026, 1, 1});
    pressOk();
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_TRUE(shows("girl/happy"));
    EXPECT_EQ(h.log().count("当前日期1月1日"), 1);
    EXPECT_EQ(h.log().count("恭喜过关!"), 1);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
    h.step();
    EXPECT_FALSE(shows("girl"));  // she cheers instead of waiting
    EXPECT_TRUE(shows("dial/right"));
}

TEST_F(Level12Test, AWrongDatePulsesTwiceAndLogsItsErrorAfterTheFailSequenceStarted) {
    set(6, 14);  // the harness's day is 15 June
    pressOk();
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_EQ(pulses(HapticKind::Success), 2);
    EXPECT_FALSE(shows("girl/happy"));
    int read = logIndex("当前日期6月15日"), wrong = logIndex("日期错误！");
    ASSERT_GE(read, 0);
    ASSERT_GE(wrong, 0);
    int pulsesLogged = 0;
    // Counts the pulse lines from the date line up to the error line. Were the error logged first,
    // the loop would not run and the count would stay 0.
    for (int i = read; i < wrong; ++i) pulsesLogged += h.log().lines[i] == "[VibratorManager]:TriggerSuccess";
    EXPECT_EQ(pulsesLogged, 2);
    h.step();
    EXPECT_TRUE(shows("girl/crying"));
    EXPECT_TRUE(shows("dial/wrong"));
    wait(2);
    EXPECT_EQ(month(), "1");  // a fresh copy starts again at 1 / 1
    EXPECT_EQ(day(), "1");
}

// The dial offers 31 days in every month. Against 28 February, 2 / 31 agrees in the month only,
// and that is not enough.
TEST_F(Level12Test, ADayNoMonthHasCanBeSetButNeverMatches) {
    h.clock().set({2025, 2, 28});
    set(2, 31);
    pressOk();
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_EQ(h.log().count("当前日期2月28日"), 1);
}

TEST_F(Level12Test, TheDateIsReadAtThePressSoOneJustAfterMidnightComparesWithTheNewDay) {
    h.clock().set({2025, 3, 31});
    set(4, 1);
    // Midnight passes after the dial is set. A date kept from the start of the level would still
    // be 31 March and lose.
    h.clock().set({2025, 4, 1});
    pressOk();
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(h.log().count("当前日期4月1日"), 1);
}

// The dial stays at 1 / 1 against 15 June, so both presses are wrong, each adding two pulses and
// one error line.
TEST_F(Level12Test, NothingGatesOkSoEachPressStartsAnotherSequence) {
    pressOk();
    pressOk();
    EXPECT_EQ(pulses(HapticKind::Success), 4);
    EXPECT_EQ(h.log().count("日期错误！"), 2);
}

// The walkthrough's lines set the dial from the device's date, so they win
// and lose on any day; the days that test a dial most are checked here.
class OnTheDay : public Level12Test, public ::testing::WithParamInterface<LocalDate> {};

TEST_P(OnTheDay, TheWinningLineWinsAndTheLosingLineLoses) {
    const LocalDate today = GetParam();
    h.clock().set(today);
    ASSERT_TRUE(playLine(LevelCatalogue::Line::Win, false));
    EXPECT_EQ(month(), std::to_string(today.month));
    EXPECT_EQ(day(), std::to_string(today.day));
    EXPECT_EQ(verdict(), Verdict::Success);

    wait(2.1f);
    // The losing line needs a fresh copy too, since the winning line has left the dial turned.
    LevelCatalogue::startLevel(LevelType::Sara, 12);
    h.step(3);
    ASSERT_TRUE(playLine(LevelCatalogue::Line::Lose, false));
    EXPECT_EQ(month(), std::to_string(today.month));
    // The losing line gets the month right and misses by the day alone.
    EXPECT_NE(day(), std::to_string(today.day));
    EXPECT_EQ(verdict(), Verdict::Failure);
}

// 1 January needs no turn at all, 31 December the most taps upwards, and the others are month
// ends, with 29 February in a leap year.
INSTANTIATE_TEST_SUITE_P(Level12, OnTheDay,
                         ::testing::Values(LocalDate{2026, 1, 1}, LocalDate{2024, 2, 29}, LocalDate{2025, 2, 28},
                                           LocalDate{2025, 4, 30}, LocalDate{2025, 1, 31}, LocalDate{2025, 12, 31}),
                         [](const auto& info) {
                             const LocalDate& d = info.param;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, hence 2024_2_29.
                             return std::to_string(d.year) + "_" + std::to_string(d.month) + "_" + std::to_string(d.day);
                         });

}  // namespace
