// Underground level 9: the box and its saw, sawing time that adds up over
// drags, the saw sent back when dropped, and the jug's two-step tumble that
// swallows the troll.
#include <string>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using engine::Vec3;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr const char* kSawing = "满足条件！";
constexpr Vec2 kOffTheTable{420, -560};  // on the floor by the troll's feet

class LevelB9Test : public LevelTest {
protected:
    LevelB9Test() : LevelTest(LevelType::Underground, 9) {}

    engine::Node& saw() { return at("saw"); }
    bool sawDraggable() { return saw().drag()->enabled(); }
    Vec2 onTheTable(float dx = 0) { return pos("dask") + Vec2{dx, 0}; }
    bool cut() { return shows("dask/sawn"); }

    void openBox() {
        ASSERT_TRUE(tap("box"));
        wait(0.35f);
        ASSERT_TRUE(sawDraggable());
    }
    // One drag: onto the table in a frame, `frames` frames of sawing to and
    // fro, then let go there (the saw then flies back if it is still whole).
    void sawFor(int frames) {
        ASSERT_TRUE(press("saw"));
        ASSERT_TRUE(moveTo(onTheTable(), 1));
        for (int i = 1; i < frames; ++i) ASSERT_TRUE(moveTo(onTheTable(i % 2 ? 60 : -60), 1));
        ASSERT_TRUE(lift());
    }
    // Saws in one drag until the table breaks, the finger still down; the
    // drag reports it took.
    int sawUntilCut() {
        EXPECT_TRUE(press("saw"));
        EXPECT_TRUE(moveTo(onTheTable(), 1));
        int reports = 1;
        for (; reports < 40 && !cut(); ++reports) EXPECT_TRUE(moveTo(onTheTable(reports % 2 ? 60 : -60), 1));
        EXPECT_TRUE(cut());
        return reports;
    }
};

TEST_F(LevelB9Test, StartsWithTheSawShutInTheBoxAndTheTrollAtLarge) {
    EXPECT_FALSE(sawDraggable());
    EXPECT_LT(saw().localScale().x, 1);
    EXPECT_EQ(saw().anchoredPosition(), pos("box"));
    EXPECT_TRUE(at("box").button()->enabled());
    EXPECT_TRUE(shows("box/closed"));
    EXPECT_FALSE(shows("box/open"));
    EXPECT_TRUE(shows("dask/whole"));
    EXPECT_FALSE(cut());
    EXPECT_TRUE(shows("jug/plain"));
    EXPECT_FALSE(shows("jug/sealed"));
    EXPECT_TRUE(at("numan").activeSelf());
    EXPECT_TRUE(shows("girl/unhappy"));
    EXPECT_FALSE(shows("girl/happy"));
}

TEST_F(LevelB9Test, TheBoxOpensOnceAndTheSawCanBeTakenOnlyOnceItHasLanded) {
    ASSERT_TRUE(tap("box"));
    EXPECT_FALSE(at("box").button()->enabled());
    EXPECT_FALSE(shows("box/closed"));
    EXPECT_TRUE(shows("box/open"));

    // Grabbed in flight, it keeps flying and does not follow the finger.
    wait(0.1f);
    ASSERT_TRUE(press("saw"));
    ASSERT_TRUE(moveTo(onTheTable(), 6));
    EXPECT_FALSE(sawDraggable());
    wait(0.2f);
    ASSERT_TRUE(lift());
    EXPECT_EQ(saw().anchoredPosition(), pos("finSawPos"));
    EXPECT_EQ(saw().localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(sawDraggable());
    EXPECT_EQ(h.log().count(kSawing), 0);

    ASSERT_TRUE(tap("box"));  // open: nothing more comes out
    wait(0.4f);
    EXPECT_EQ(saw().anchoredPosition(), pos("finSawPos"));
    EXPECT_TRUE(shows("box/open"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
}

TEST_F(LevelB9Test, ADroppedSawFliesBackAndCannotBeTakenOnTheWay) {
    openBox();
    ASSERT_TRUE(dragTo("saw", kOffTheTable, 0.3f));
    EXPECT_FALSE(sawDraggable());
    EXPECT_NE(saw().anchoredPosition(), pos("finSawPos"));
    wait(0.1f);
    ASSERT_TRUE(press("saw"));
    ASSERT_TRUE(moveTo(onTheTable(), 3));
    ASSERT_TRUE(lift());
    wait(0.15f);
    EXPECT_EQ(saw().anchoredPosition(), pos("finSawPos"));
    EXPECT_TRUE(sawDraggable());
    EXPECT_EQ(h.log().count(kSawing), 0);
}

// Half a second of drag reports with the saw over the table, in as many
// drags as it takes; reports elsewhere count nothing.
TEST_F(LevelB9Test, SawingTimeAddsUpOverDragsAndOnlyOverTheTable) {
    openBox();
    ASSERT_TRUE(dragTo("saw", kOffTheTable, 1));  // a second's drag, well clear of the table
    wait(0.3f);
    EXPECT_EQ(h.log().count(kSawing), 0);

    sawFor(18);  // 0.3 s
    EXPECT_EQ(h.log().count(kSawing), 18);
    EXPECT_EQ(h.log().count("正在...."), 18);
    EXPECT_FALSE(cut());
    wait(0.3f);
    sawFor(9);  // 0.45 s in all
    EXPECT_FALSE(cut());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
    wait(0.3f);
    sawFor(4);  // 0.5 s is reached within these
    EXPECT_TRUE(cut());
    EXPECT_EQ(h.log().count("成功！"), 1);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
}

TEST_F(LevelB9Test, TheCutSendsTheJugDownInTwoStepsAndItSwallowsTheTroll) {
    openBox();
    int reports = sawUntilCut();
    EXPECT_NEAR(reports, 30, 1);  // half a second of frames
    EXPECT_FALSE(shows("dask/whole"));
    EXPECT_FALSE(shows("saw"));
    EXPECT_FALSE(sawDraggable());
    EXPECT_EQ(h.log().count("成功！"), 1);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);

    ASSERT_TRUE(stepUntil([&] { return pos("jug") == pos("jugB"); }, 0.15f));
    EXPECT_NEAR(at("jug").rotation().z, at("jugB").localRotation().z, 0.01f);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    ASSERT_TRUE(stepUntil([&] { return pos("jug") == pos("jugC"); }, 0.15f));
    EXPECT_NEAR(at("jug").rotation().z, at("jugC").localRotation().z, 0.01f);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);  // the cut, and the jug on the floor

    // The drag's end, after the cut, sends nothing back.
    Vec2 cutAt = saw().anchoredPosition();
    ASSERT_TRUE(lift());
    wait(0.3f);
    EXPECT_EQ(saw().anchoredPosition(), cutAt);
    EXPECT_FALSE(sawDraggable());
    EXPECT_EQ(h.log().count(kSawing), reports);

    ASSERT_TRUE(stepUntil([&] { return !at("numan").activeSelf(); }, 1));
    EXPECT_EQ(pos("numan"), pos("jugC"));
    EXPECT_TRUE(shows("jug/sealed"));
    EXPECT_FALSE(shows("jug/plain"));
    EXPECT_TRUE(shows("girl/happy"));
    EXPECT_FALSE(shows("girl/unhappy"));
    wait(0.5f - 2 * kFrame);
    EXPECT_EQ(verdict(), Verdict::None);
    h.step(3);
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

TEST_F(LevelB9Test, NothingLosesIt) {
    EXPECT_FALSE(walkthrough().lose);
    openBox();
    ASSERT_TRUE(dragTo("saw", pos("numan"), 0.3f));
    wait(3);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_EQ(GameState::CurrentState(), GameState::StateList::Start);
}

// The old copy's tweens and its delayed pass die with it (sanitizers watch).
TEST_F(LevelB9Test, ReloadedWhileTheTrollIsPulledInTheFreshCopyStartsOver) {
    openBox();
    sawUntilCut();
    ASSERT_TRUE(lift());
    wait(0.5f);
    engine::Ref<engine::Node> first(level());
    h.playLevel(LevelType::Underground, 9);
    wait(2.5f);
    EXPECT_FALSE(first);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_FALSE(cut());
    EXPECT_TRUE(at("numan").activeSelf());
    EXPECT_EQ(at("numan").localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(h.log().errors.empty());
}

}  // namespace
