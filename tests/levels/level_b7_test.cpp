// Underground level 7 in the real main scene: a heart fades for each return
// to the game (or step through the door), and the last one cheers her up.
#include <string>

#include <gtest/gtest.h>

#include "support/level_test.h"

using engine::HapticKind;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

// In the order the level puts them out, one at a time.
const char* const kHearts[] = {"heart1/lit", "heart2/lit", "heart3/lit"};

class LevelB7Test : public LevelTest {
protected:
    LevelB7Test() : LevelTest(LevelType::Underground, 7) {}

    // A failed ASSERT returns only from this helper, so the calling test still runs on to its own
    // checks.
    void focus(bool on) { ASSERT_TRUE(play(on ? R"([{"focus": true}])" : R"([{"focus": false}])")); }
    // Counts the lit pictures that are not shown: 0 at the start, 3 once the last heart has gone.
    int heartsOut() {
        int out = 0;
        for (const char* heart : kHearts) out += shows(heart) ? 0 : 1;
        return out;
    }
};

TEST_F(LevelB7Test, StartsWithEveryHeartBrokenTheGirlInTearsAndHerPlea) {
    EXPECT_EQ(heartsOut(), 0);
    EXPECT_TRUE(shows("girl/unhappy"));
    EXPECT_FALSE(shows("girl/happy"));
    EXPECT_TRUE(at("isSay").activeSelf());
}

TEST_F(LevelB7Test, EachReturnToTheGamePutsOutOneHeartInTurn) {
    focus(false);
    wait(0.5f);
    EXPECT_EQ(heartsOut(), 0);  // leaving changes nothing
    focus(true);
    EXPECT_FALSE(shows("heart1/lit"));
    EXPECT_TRUE(shows("heart2/lit"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);

    focus(true);  // a return without a reported leave counts too
    EXPECT_EQ(heartsOut(), 2);
    EXPECT_TRUE(shows("heart3/lit"));
    EXPECT_EQ(h.log().count("游戏结束"), 0);
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(LevelB7Test, TheLastHeartCheersHerUpAFifthOfASecondLaterAndNothingCountsAfter) {
    // Return, door, return: both kinds of step move the same turn along, so three mixed steps put
    // out all three hearts.
    focus(true);
    ASSERT_TRUE(tap("door"));
    focus(true);
    EXPECT_EQ(heartsOut(), 3);
    EXPECT_EQ(h.log().count("游戏结束"), 1);
    EXPECT_TRUE(at("isSay").activeSelf());
    // The log line comes with the third heart but the pass comes later, so the verdict must still
    // be open here; the 0.25 s below leaves 0.05 s to spare.
    EXPECT_EQ(verdict(), Verdict::None);

    ASSERT_TRUE(stepUntilVerdict(0.25f));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_FALSE(at("isSay").activeSelf());
    EXPECT_TRUE(shows("girl/happy"));
    EXPECT_FALSE(shows("girl/unhappy"));

    focus(false);
    focus(true);
    ASSERT_TRUE(tap("door"));
    wait(0.5f);
    EXPECT_EQ(h.log().count("游戏结束"), 1);
    // One light pulse for each heart and one heavy pulse for the pass; the extra return and door
    // tap add none.
    EXPECT_EQ(pulses(HapticKind::LightImpact), 3);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

TEST_F(LevelB7Test, AHeartWhoseLitPictureIsAlreadyOffNeverGoesOut) {
    at("heart2/lit").image()->setEnabled(false);
    // The first tap puts out heart 1; the other three meet the second heart, already dark, and
    // change nothing.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(tap("door"));
    wait(0.5f);
    EXPECT_FALSE(shows("heart1/lit"));
    EXPECT_TRUE(shows("heart3/lit"));  // the turn never gets past the second
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(LevelB7Test, NothingLosesIt) { EXPECT_FALSE(walkthrough().lose); }

}  // namespace
