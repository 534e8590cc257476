// Undersea level 3: the urchin pushed against the inkfish makes it squirt
// once; the ink grows and flies to the shark, and its arrival wins.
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

class LevelC3Test : public LevelTest {
protected:
    LevelC3Test() : LevelTest(LevelType::UnderSea, 3) {}

    void SetUp() override {
        LevelTest::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so without this
        // check the lines below would look up nodes in a level that may not have loaded.
        if (HasFatalFailure()) return;
        inkStart = pos("ink");
        inkStartScale = at("ink").localScale();
    }

    // Where the urchin's centre just touches the inkfish from below, or just misses it.
    Vec2 belowTheInkfish(float margin) {
        // Half of both heights together is the centre distance at which the edges meet. With
        // heights of 100 and 160 it is 130: a margin of 2 puts the urchin 132 below and clear,
        // while -2 puts it 128 below and overlapping.
        float reach = (at("echinus").size().y + at("inkfish").size().y) / 2;
        return pos("inkfish") - Vec2{0, reach + margin};
    }

    Vec2 inkStart;
    Vec3 inkStartScale;
};

TEST_F(LevelC3Test, StartsWithTheInkHeldSmallBesideTheInkfish) {
    EXPECT_LT(inkStartScale.x, 0.5f);
    EXPECT_LT(engine::distance(inkStart, pos("inkfish")), at("inkfish").size().x);
    EXPECT_TRUE(at("echinus").drag()->enabled());
}

TEST_F(LevelC3Test, OnlyAnOverlapSquirts) {
    ASSERT_TRUE(dragTo("echinus", belowTheInkfish(2), 0.5f));
    // Longer than the ink's 0.5 s flight, so a squirt set off by the near miss would have run its
    // course.
    wait(0.6f);
    EXPECT_EQ(pos("ink"), inkStart);
    EXPECT_TRUE(h.haptics().pulses.empty());

    ASSERT_TRUE(press("echinus"));
    ASSERT_TRUE(moveTo(belowTheInkfish(40), 4));  // back down past the drag threshold, then in
    ASSERT_TRUE(moveTo(belowTheInkfish(-2), 4));
    ASSERT_TRUE(lift());
    EXPECT_EQ(pulses(HapticKind::MediumImpact), 1);
    EXPECT_NE(pos("ink"), inkStart);
}

TEST_F(LevelC3Test, TheInkIsFullSizeATenthBeforeItArrivesAndItsArrivalWins) {
    ASSERT_TRUE(press("echinus"));
    ASSERT_TRUE(moveTo(belowTheInkfish(-2), 10));
    ASSERT_EQ(pulses(HapticKind::MediumImpact), 1);
    // The ink has finished growing by 0.4 s but is still flying; the 0.1 s added below brings it
    // to its goal at 0.5 s.
    wait(0.4f + kFrame);
    EXPECT_EQ(at("ink").localScale(), (Vec3{1, 1, 1}));
    EXPECT_NE(pos("ink"), pos("inkFinPos"));
    EXPECT_EQ(verdict(), Verdict::None);
    wait(0.1f);
    EXPECT_EQ(pos("ink"), pos("inkFinPos"));
    ASSERT_TRUE(stepUntilVerdict(2 * kFrame));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(h.log().count("游戏胜利！"), 1);
    // The finger stays down until here, which shows that the win does not wait for a release.
    ASSERT_TRUE(lift());
    h.step();
    EXPECT_TRUE(shows("girl/happy"));
}

TEST_F(LevelC3Test, TouchingTheInkfishAgainDoesNothingNotEvenAPulse) {
    ASSERT_TRUE(press("echinus"));
    ASSERT_TRUE(moveTo(belowTheInkfish(-2), 10));
    ASSERT_TRUE(moveTo(pos("inkfish"), 6));  // during the squirt
    ASSERT_TRUE(lift());
    wait(1);
    // Moves clear of the inkfish first, so that the next drag makes a fresh contact rather than
    // continuing the old overlap.
    ASSERT_TRUE(dragTo("echinus", belowTheInkfish(40), 0.3f));
    ASSERT_TRUE(dragTo("echinus", pos("inkfish") + Vec2{30, 0}, 0.3f));  // after it: still draggable
    EXPECT_EQ(pos("echinus"), (pos("inkfish") + Vec2{30, 0}));
    // Leaves time for a second flight and a second win to show up in the counts below.
    wait(2);
    EXPECT_EQ(pulses(HapticKind::MediumImpact), 1);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
    EXPECT_EQ(h.log().count("游戏胜利！"), 1);
}

TEST_F(LevelC3Test, NothingLosesIt) { EXPECT_FALSE(walkthrough().lose); }

}  // namespace
