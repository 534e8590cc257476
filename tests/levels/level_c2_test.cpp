// Undersea level 2: each pufferfish the dragged urchin comes within reach of
// deflates once; the sixth wins, and every drag step is logged.
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using engine::Vec3;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr const char* kUrchin = "Group/echinus";

class LevelC2Test : public LevelTest {
protected:
    LevelC2Test() : LevelTest(LevelType::UnderSea, 2) {}

    // Numbers run from 1 to 6, matching the node names: 3 gives Group/Puffer3.
    static std::string fish(int n) { return "Group/Puffer" + std::to_string(n); }
    // Deflating hides the fish's own picture and shows its Flat child. The two are checked apart,
    // since one could change without the other.
    bool puffed(int n) { return shows(fish(n)); }
    bool flat(int n) { return shows(fish(n) + "/Flat"); }
    // Reach: half the fish's height plus half the urchin's.
    float reach() { return at(fish(1)).size().y / 2 + at(kUrchin).size().y / 2; }
    int deflated() {
        int n = 0;
        // Each bool adds 0 or 1, so the sum is the number of flat fish.
        for (int i = 1; i <= 6; ++i) n += flat(i);
        return n;
    }
};

TEST_F(LevelC2Test, StartsWithSixPuffedFishAndTheUrchinOutOfReach) {
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(puffed(i)) << i;
        EXPECT_FALSE(flat(i)) << i;
        EXPECT_GT(engine::distance(pos(fish(i)), pos(kUrchin)), reach()) << i;
    }
    EXPECT_TRUE(shows("girl"));
    EXPECT_FALSE(shows("girl/happy"));
}

TEST_F(LevelC2Test, AFishWithinReachDeflatesAndShrinksOnceAndOnlyOnce) {
    ASSERT_TRUE(press(kUrchin));
    // Stops 2 units outside the reach, straight below the fish; the next move ends 2 units inside
    // it. With a reach of 100 the urchin waits at 102 and then goes to 98, so the limit is pinned
    // from both sides.
    ASSERT_TRUE(moveTo(pos(fish(5)) + Vec2{0, -(reach() + 2)}, 6));
    EXPECT_TRUE(puffed(5));  // just out of reach
    ASSERT_TRUE(moveTo(pos(fish(5)) + Vec2{0, -(reach() - 2)}, 1));
    EXPECT_FALSE(puffed(5));
    EXPECT_TRUE(flat(5));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    wait(0.2f);
    // Halfway through the 0.4 s shrink the scale must still be above its final 0.5, which rules
    // out a sudden jump to the small size.
    EXPECT_GT(at(fish(5)).localScale().x, 0.5f);
    wait(0.2f + kFrame);
    EXPECT_EQ(at(fish(5)).localScale(), (Vec3{0.5f, 0.5f, 0.5f}));

    // Over it again, and back: nothing more.
    ASSERT_TRUE(moveTo(pos(fish(5)), 4));
    ASSERT_TRUE(moveTo(pos(fish(5)) + Vec2{0, -300}, 4));
    ASSERT_TRUE(lift());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(deflated(), 1);
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(LevelC2Test, OneStepBetweenTwoFishDeflatesBothWithTwoPulses) {
    Vec2 between = (pos(fish(3)) + pos(fish(4))) / 2;
    // The midpoint is equally far from both fish, so checking one covers the other. If the layout
    // ever puts them too far apart, the test stops here instead of blaming the deflation.
    ASSERT_LE(engine::distance(between, pos(fish(3))), reach());
    ASSERT_TRUE(press(kUrchin));
    ASSERT_TRUE(moveTo(pos(kUrchin) + Vec2{20, 0}, 1));  // past the drag threshold, nowhere near a fish
    // Done in a single frame so that both fish come within reach in the same drag step; a slower
    // move could take them one after the other.
    ASSERT_TRUE(moveTo(between, 1));
    EXPECT_TRUE(flat(3));
    EXPECT_TRUE(flat(4));
    EXPECT_EQ(deflated(), 2);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    ASSERT_TRUE(lift());
}

TEST_F(LevelC2Test, TheSixthWinsAndTheGirlSmiles) {
    ASSERT_TRUE(playLine(LevelCatalogue::Line::Win, false));
    EXPECT_EQ(deflated(), 6);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 6);
    ASSERT_TRUE(stepUntilVerdict(0.1f));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(h.log().count("游戏胜利！"), 1);
    // The smile is looked for one frame after the verdict, not in the same frame.
    h.step();
    EXPECT_TRUE(shows("girl/happy"));
    EXPECT_FALSE(shows("girl"));
}

TEST_F(LevelC2Test, EveryDragStepLogsTheCountAndEachPuffedFishItChecks) {
    ASSERT_TRUE(press(kUrchin));
    ASSERT_TRUE(moveTo(pos(kUrchin) + Vec2{0, 40}, 1));
    EXPECT_EQ(h.log().count("正在执行！0"), 2);  // the count, then fish 0
    // The log numbers the fish from 0 to 5, while their nodes run from 1 to 6. Fish 0 shares its
    // text with the count of zero, hence the two lines above and one for each of the others.
    for (int i = 1; i < 6; ++i) EXPECT_EQ(h.log().count("正在执行！" + std::to_string(i)), 1) << i;
    ASSERT_TRUE(lift());

    // After the win a step logs only the count: no fish is puffed any more.
    ASSERT_TRUE(playLine(LevelCatalogue::Line::Win, false));
    // With six flat fish the count logs 6, a number no fish has. A 5 could come from an earlier
    // count or from the last fish, and neither may appear after the win, so both totals are saved
    // for comparison.
    int sixes = h.log().count("正在执行！6");
    int fives = h.log().count("正在执行！5");
    ASSERT_TRUE(press(kUrchin));
    ASSERT_TRUE(moveTo(pos(kUrchin) + Vec2{0, 40}, 3));
    ASSERT_TRUE(lift());
    // Three frames of movement give three drag steps, each logging the count once.
    EXPECT_EQ(h.log().count("正在执行！6"), sixes + 3);
    EXPECT_EQ(h.log().count("正在执行！5"), fives);
    // Dragging on after the win must not pass the level a second time.
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

TEST_F(LevelC2Test, NothingLosesIt) { EXPECT_FALSE(walkthrough().lose); }

}  // namespace
