// Underground level 6 in the real main scene: the box and its hammer, the
// stone's stages that need the hammer over it, and the water that lifts the
// girl out of the pit.
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "engine/scene.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using engine::Vec3;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

const char* const kStages[] = {"stone/whole", "stone/cracked", "stone/broken"};

class LevelB6Test : public LevelTest {
protected:
    LevelB6Test() : LevelTest(LevelType::Underground, 6) {}

    engine::Node& hammer() { return at("hammer"); }
    float waterHeight() { return at("water").size().y; }
    void openBox() {
        ASSERT_TRUE(tap("box"));
        wait(0.35f);
        ASSERT_TRUE(hammer().drag()->enabled());
    }
    // Takes the hammer by its handle and lays it with its middle at `point`.
    void layHammerAt(Vec2 point) {
        Vec2 grip = pos("hammer") + at("hammer/Grip").anchoredPosition();
        ASSERT_TRUE(press("hammer/Grip"));
        ASSERT_TRUE(moveTo(grip + (point - pos("hammer")), 6));
        ASSERT_TRUE(lift());
    }
    // A finger on the stone's upper left, where the hammer's head leaves it
    // bare, moved to and fro: `reports` reports, `every` seconds apart.
    void rubStone(int reports, float every) {
        Vec2 bare = pos("stone") + Vec2{-30, 25};
        ASSERT_TRUE(play(R"([{"press": {"at": [)" + xy(bare) + "]}}]"));
        for (int i = 0; i < reports; ++i) {
            wait(every - kFrame);
            ASSERT_TRUE(moveTo(bare + Vec2{i % 2 ? 0.0f : 40.0f, 0}));
        }
        ASSERT_TRUE(lift());
    }
    static std::string xy(Vec2 p) { return std::to_string(p.x) + ", " + std::to_string(p.y); }
    int stagesBroken() { return h.log().count("成功！"); }
};

TEST_F(LevelB6Test, StartsWithAPuddleInThePitTheGirlAtTheBottomAndTheHammerShutInTheBox) {
    EXPECT_TRUE(shows("girl/unhappy"));
    EXPECT_FALSE(shows("girl/swimming"));
    EXPECT_FALSE(shows("girl/happy"));
    EXPECT_TRUE(shows("stone/whole"));
    EXPECT_FALSE(hammer().drag()->enabled());
    EXPECT_EQ(hammer().anchoredPosition(), pos("box"));
    Vec2 water = at("water").size();
    wait(2);
    EXPECT_EQ(at("water").size(), water);
}

TEST_F(LevelB6Test, TheBoxOpensOnceAndTheHammerFliesOutGrowing) {
    ASSERT_TRUE(tap("box"));
    EXPECT_EQ(h.log().count("单击S"), 1);
    EXPECT_FALSE(at("box").button()->enabled());
    EXPECT_TRUE(shows("box/open"));
    EXPECT_FALSE(shows("box/closed"));
    wait(0.2f);
    EXPECT_EQ(hammer().localScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(hammer().drag()->enabled());
    wait(0.1f + kFrame);
    EXPECT_EQ(hammer().anchoredPosition(), pos("hammerFinPos"));
    EXPECT_TRUE(hammer().drag()->enabled());
    ASSERT_TRUE(tap("box"));
    EXPECT_EQ(h.log().count("单击S"), 1);

    // Dropped, the hammer stays where it is.
    layHammerAt({0, 0});
    wait(0.5f);
    EXPECT_LT(engine::distance(pos("hammer"), {0, 0}), 0.01f);
    EXPECT_GT(h.log().count("正在拖拽"), 0);
}

TEST_F(LevelB6Test, WorkingTheStoneCountsOnlyWithTheHammerOverItsMiddle) {
    openBox();
    rubStone(12, 0.2f);  // the hammer still where it landed
    EXPECT_EQ(h.log().count("正在..."), 12);
    EXPECT_EQ(h.log().count("满足条件！"), 0);
    EXPECT_TRUE(shows("stone/whole"));

    layHammerAt(pos("stone"));
    rubStone(3, 0.2f);
    EXPECT_EQ(h.log().count("满足条件！"), 3);
    EXPECT_EQ(stagesBroken(), 1);
    EXPECT_FALSE(shows("stone/whole"));
    EXPECT_TRUE(shows("stone/cracked"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
}

TEST_F(LevelB6Test, EachStageNeedsAFreshHalfSecond) {
    openBox();
    layHammerAt(pos("stone"));
    // 0.4 s a report: the second breaks a stage with 0.3 s to spare, which is
    // not carried over, so the next stage needs two reports again.
    rubStone(3, 0.4f);
    EXPECT_EQ(stagesBroken(), 1);
    rubStone(1, 0.4f);
    EXPECT_EQ(stagesBroken(), 2);
    EXPECT_TRUE(shows("stone/broken"));
}

TEST_F(LevelB6Test, TheLastStageLetsTheWaterInAndItLiftsHerOut) {
    openBox();
    layHammerAt(pos("stone"));
    rubStone(6, 0.3f);
    EXPECT_EQ(stagesBroken(), 3);
    for (const char* stage : kStages) EXPECT_FALSE(shows(stage)) << stage;
    EXPECT_EQ(pulses(HapticKind::MediumImpact), 1);
    EXPECT_FALSE(at("stone").swipe()->enabled());

    float start = waterHeight(), girlY = pos("girl").y;
    wait(1);
    EXPECT_NEAR(waterHeight(), start + 40, 1);
    float swimAt = at("girl").size().y * 5 / 8;
    ASSERT_LT(waterHeight(), swimAt);
    EXPECT_EQ(pos("girl").y, girlY);  // standing until the water is deep enough
    EXPECT_TRUE(shows("girl/unhappy"));

    stepUntil([&] { return shows("girl/swimming"); }, 5);
    EXPECT_GT(waterHeight(), swimAt);
    EXPECT_LT(waterHeight(), swimAt + 1);
    EXPECT_FALSE(shows("girl/unhappy"));
    float swimmingY = pos("girl").y;
    wait(1);
    EXPECT_NEAR(pos("girl").y, swimmingY + 40, 1);  // she rises with the water

    ASSERT_TRUE(stepUntilVerdict(6));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_GE(waterHeight(), 340);
    EXPECT_LT(waterHeight(), 341);
    EXPECT_TRUE(shows("girl/happy"));
    EXPECT_FALSE(shows("girl/swimming"));
    float top = waterHeight();
    wait(1);
    EXPECT_EQ(waterHeight(), top);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

TEST_F(LevelB6Test, AGirlTooTallToFloatBeforeTheWaterIsFullPassesTheMomentItCoversHer) {
    at("girl").setSize({240, 600});  // 5/8 of her is 375, past the full 340
    openBox();
    layHammerAt(pos("stone"));
    rubStone(6, 0.3f);
    float girlY = pos("girl").y;
    ASSERT_TRUE(stepUntilVerdict(12));
    EXPECT_GT(waterHeight(), 375);
    EXPECT_LT(waterHeight(), 376);
    EXPECT_NEAR(pos("girl").y, girlY + 40 * kFrame, 1e-3f);  // one frame's rise
    EXPECT_TRUE(shows("girl/happy"));
}

TEST_F(LevelB6Test, TheOtherStoneAlwaysSlidesBack) {
    Vec2 home = pos("stone2");
    ASSERT_TRUE(dragTo("stone2", pos("stone"), 0.3f));
    EXPECT_FALSE(at("stone2").drag()->enabled());
    wait(0.2f + kFrame);
    EXPECT_EQ(pos("stone2"), home);
    EXPECT_TRUE(at("stone2").drag()->enabled());
    EXPECT_TRUE(shows("stone/whole"));
}

TEST_F(LevelB6Test, NothingLosesIt) { EXPECT_FALSE(walkthrough().lose); }

}  // namespace
