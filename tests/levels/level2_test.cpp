// Desert Island level 2: what slides back and when, the stone's reach test,
// and the strike's timing (the shared walkthrough test covers the pass
// sequence and the winning line).
#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/math.h"
#include "levels/level_contract.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr float kSnap = 0.2f;
const Vec2 kAwayFromTheGirl{-350, 350};  // a canvas point off the girl

class Level2Test : public LevelTest {
protected:
    Level2Test() : LevelTest(LevelType::Sara, 2) {}

    bool draggable(const std::string& path) { return at(path).drag()->enabled(); }
    void giveHerTheCoconut() {
        ASSERT_TRUE(drag("coconutTree", "gril"));
        wait(kSnap + kFrame);
        ASSERT_FALSE(at("coconutTree").activeSelf());
    }
    // Picks the stone up and lets it go a little further on.
    void throwStone() { ASSERT_TRUE(dragTo("stone", {-150, -300}, 0.2f)); }
};

TEST_F(Level2Test, StartsWithTheCoconutOnThePalmAndNothingInHerLap) {
    EXPECT_TRUE(shows("gril"));
    EXPECT_FALSE(shows("gril/happlygril"));
    EXPECT_FALSE(shows("coconutHand"));
    EXPECT_FALSE(shows("coconutHand/open"));
    EXPECT_TRUE(draggable("coconutTree"));
    EXPECT_TRUE(draggable("stone"));
    EXPECT_FALSE(LevelContract::checkLimits(at("gril"), at("coconutTree")));
}

// Let go before she holds the coconut, or away from her: it slides home in
// 0.2 s, its handle off on the way, and can be dragged again.
struct SlideBackCase {
    const char* name;
    const char* thing;
    Vec2 letGoAt;
};

class SlidesBack : public Level2Test, public ::testing::WithParamInterface<SlideBackCase> {};

TEST_P(SlidesBack, HomeInAFifthOfASecondAndCanBeDraggedAgain) {
    const SlideBackCase& c = GetParam();
    Vec2 home = pos(c.thing);
    ASSERT_TRUE(dragTo(c.thing, c.letGoAt));
    EXPECT_NE(pos(c.thing), home);
    EXPECT_FALSE(draggable(c.thing));

    wait(kSnap);
    EXPECT_EQ(pos(c.thing), home);
    EXPECT_TRUE(draggable(c.thing));
    EXPECT_TRUE(at("coconutTree").activeSelf());
    EXPECT_FALSE(shows("coconutHand"));
    EXPECT_FALSE(h.log().has("80000"));  // the stone's reach is not tested before she holds the coconut
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
    EXPECT_EQ(verdict(), Verdict::None);
}

INSTANTIATE_TEST_SUITE_P(Level2, SlidesBack,
                         ::testing::Values(SlideBackCase{"TheStoneBeforeTheCoconut", "stone", {-100, -150}},
                                           SlideBackCase{"TheStoneLetGoOnTheGirl", "stone", {0, -80}},
                                           SlideBackCase{"TheCoconutAwayFromHer", "coconutTree", kAwayFromTheGirl}),
                         [](const ::testing::TestParamInfo<SlideBackCase>& info) { return std::string(info.param.name); });

TEST_F(Level2Test, TheCoconutLetGoOnHerSlidesIntoHerLapAndStaysThere) {
    ASSERT_TRUE(drag("coconutTree", "gril"));
    EXPECT_FALSE(draggable("coconutTree"));
    EXPECT_TRUE(at("coconutTree").activeSelf());
    h.step(10);  // a tween moves in the frame it starts: 0.2 s ends 11 frames after the release
    EXPECT_FALSE(shows("coconutHand"));
    h.step();
    EXPECT_FALSE(at("coconutTree").activeSelf());
    EXPECT_TRUE(shows("coconutHand"));
    EXPECT_FALSE(shows("coconutHand/open"));
    EXPECT_FALSE(shows("gril/happlygril"));
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
}

// Once she holds it, the stone strikes wherever it is let go: 0.2 s to
// pointA, a 0.05 s wind-up to x = -4.5, 0.1 s back, then the coconut opens
// and the verdict opens while the stone drops to y = -75.
TEST_F(Level2Test, TheStoneStrikesTheCoconutInHerLapWhereverItIsLetGo) {
    giveHerTheCoconut();
    Vec2 pointA = pos("pointA");
    throwStone();
    EXPECT_FALSE(draggable("stone"));
    EXPECT_EQ(h.log().count("80000"), 1);  // (20 + 180)^2 + (20 + 180)^2 for the girl and pointA

    // A tween moves in the frame it starts; one started by a completion, from the next.
    h.step(10);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
    h.step();
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(pos("stone"), pointA);
    h.step(3);
    EXPECT_FLOAT_EQ(pos("stone").x, -4.5f);
    EXPECT_FLOAT_EQ(pos("stone").y, pointA.y);
    h.step(5);
    EXPECT_FALSE(shows("coconutHand/open"));
    EXPECT_EQ(verdict(), Verdict::None);
    h.step();
    EXPECT_EQ(pos("stone"), pointA);
    EXPECT_TRUE(shows("coconutHand/open"));
    EXPECT_FALSE(shows("coconutHand"));
    EXPECT_TRUE(shows("gril/happlygril"));
    EXPECT_TRUE(shows("gril"));  // the happy picture lies over her own
    EXPECT_EQ(h.log().count("游戏结束"), 1);
    EXPECT_EQ(verdict(), Verdict::Success);

    wait(0.5f + kFrame);
    EXPECT_FLOAT_EQ(pos("stone").y, -75);
    EXPECT_FLOAT_EQ(pos("stone").x, pointA.x);
    EXPECT_FALSE(draggable("stone"));
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

// The reach test compares the girl with pointA, with a slack of 0.2:
// (d - 0.2)^2 <= 80000, so pointA may lie up to 282.84 units from her.
class Reach : public Level2Test, public ::testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(Reach, DecidesWhetherTheStoneFliesOrSlidesBack) {
    auto [distance, strikes] = GetParam();
    giveHerTheCoconut();
    Vec2 girl = pos("gril");
    at("pointA").setAnchoredPosition(girl + Vec2{distance * 0.6f, distance * 0.8f});
    Vec2 home = pos("stone");
    throwStone();
    wait(0.4f);
    EXPECT_EQ(shows("coconutHand/open"), strikes);
    EXPECT_EQ(pos("stone") == home, !strikes);
    EXPECT_EQ(draggable("stone"), !strikes);
}

INSTANTIATE_TEST_SUITE_P(Level2, Reach,
                         ::testing::Values(std::pair{100.0f, true}, std::pair{282.9f, true}, std::pair{283.2f, false},
                                           std::pair{400.0f, false}));

}  // namespace
