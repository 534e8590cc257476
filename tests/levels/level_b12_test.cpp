// Underground level 12: the stone that rolls at her every frame, the tilt
// that sends it back twice as fast, the pass behind its start, the hit in
// the radius test, and the box whose shears change nothing.
#include <cmath>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/game_state.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "levels/level_contract.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using engine::Vec3;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr float kSpeed = 60;  // the template's

class LevelB12Test : public LevelTest {
protected:
    LevelB12Test() : LevelTest(LevelType::Underground, 12) {}

    void SetUp() override {
        LevelTest::SetUp();
        if (HasFatalFailure()) return;
        start = templatePos("runStone");
        Vec2 c = pos("runStoneC");
        slopeK = (c.y - start.y) / (c.x - start.x);
    }

    // Where the template puts a node: the stone has rolled since.
    static Vec2 templatePos(const std::string& name) {
        std::ifstream in(RT_SOURCE_DIR "/assets/levels/underground/level_b12.json");
        nlohmann::json level = nlohmann::json::parse(in);
        for (const auto& child : level["children"])
            if (child.value("name", "") == name) return {child["pos"][0].get<float>(), child["pos"][1].get<float>()};
        ADD_FAILURE() << "no " << name << " in the template";
        return {};
    }

    float stoneX() { return pos("runStone").x; }
    float spin() { return at("runStone").rawLocalRotation().z; }
    // The device's acceleration, through the input scripts' tilt step (a frame).
    void tilt(Vec3 g) {
        ASSERT_TRUE(play("[{\"tilt\": [" + std::to_string(g.x) + ", " + std::to_string(g.y) + ", " +
                         std::to_string(g.z) + "]}]"));
    }
    void tilt(float x) { tilt(Vec3{x, 0, 0}); }
    bool hit() { return shows("girDie"); }
    // Puts the stone `before` units of x short of where the radius test first holds.
    void stoneNearHer(float before) {
        Vec2 hitAt = pos("finalyPos");
        float reach = (at("runStone").size().y + at("finalyPos").size().y) / 2;
        float dx = reach / std::sqrt(1 + slopeK * slopeK) + before;
        at("runStone").setAnchoredPosition(hitAt - Vec2{dx, dx * slopeK});
    }

    Vec2 start;
    float slopeK = 0;
};

TEST_F(LevelB12Test, StartsRollingAtHerWithTheShearsShutInTheBox) {
    EXPECT_EQ(pos("shears"), pos("box"));
    EXPECT_EQ(at("shears").localScale(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(at("shears").drag()->enabled());
    EXPECT_TRUE(shows("girlRun"));
    EXPECT_FALSE(shows("girlRun/saved"));
    EXPECT_FALSE(hit());
    EXPECT_FALSE(shows("girDie/stars"));
    EXPECT_TRUE(shows("tail/forward"));
    EXPECT_FALSE(shows("tail/back"));
    EXPECT_GT(stoneX(), start.x);  // rolling from the first frame
    EXPECT_LT(slopeK, 0);          // down towards her
}

// Flat, upright, tilted right or exactly -0.8 g: it rolls at her, speed
// units of x a second, along the slope, spinning clockwise.
class LevelB12Forward : public LevelB12Test, public ::testing::WithParamInterface<Vec3> {};

TEST_P(LevelB12Forward, RollsAtHerAtItsSpeed) {
    tilt(GetParam());
    Vec2 from = pos("runStone");
    float spun = spin();
    h.step(60);
    EXPECT_NEAR(stoneX() - from.x, kSpeed, 0.01f);
    EXPECT_NEAR(pos("runStone").y - from.y, kSpeed * slopeK, 0.01f);
    EXPECT_NEAR(spin() - spun, -kSpeed, 0.01f);
    EXPECT_TRUE(shows("tail/forward"));
    EXPECT_FALSE(shows("tail/back"));
}

INSTANTIATE_TEST_SUITE_P(Tilts, LevelB12Forward,
                         ::testing::Values(Vec3{0, 0, -1}, Vec3{0, -1, 0}, Vec3{1, 0, 0}, Vec3{-0.8f, 0, -0.6f}));

TEST_F(LevelB12Test, TiltedLeftItRollsBackTwiceAsFastSpinningTheOtherWayAtTheSingleRate) {
    h.step(60);
    Vec2 from = pos("runStone");
    float spun = spin();
    tilt(-0.81f);  // one frame
    h.step(14);
    EXPECT_NEAR(from.x - stoneX(), 2 * kSpeed * 15 * kFrame, 0.01f);
    EXPECT_NEAR(from.y - pos("runStone").y, 2 * kSpeed * 15 * kFrame * slopeK, 0.01f);
    EXPECT_NEAR(spin() - spun, kSpeed * 15 * kFrame, 0.01f);
    EXPECT_TRUE(shows("tail/back"));
    EXPECT_FALSE(shows("tail/forward"));
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(LevelB12Test, TheTailKeepsItsPlaceBesideTheStone) {
    Vec2 offset = pos("runStone") - pos("tail");
    h.step(30);
    EXPECT_EQ(pos("runStone") - pos("tail"), offset);
    tilt(-1);
    h.step(10);
    EXPECT_EQ(pos("runStone") - pos("tail"), offset);
}

TEST_F(LevelB12Test, BehindItsStartSheIsSavedAndTheStoneFliesOffWhateverTheTilt) {
    h.step(30);  // half a second down the track
    tilt(-1);
    ASSERT_TRUE(stepUntil([&] { return stoneX() < start.x; }, 0.3f));
    EXPECT_EQ(verdict(), Verdict::None);
    tilt(0);  // flat again: it no longer matters
    float x = stoneX();
    float spun = spin();
    h.step();
    EXPECT_NEAR(x - stoneX(), kSpeed, 1e-3f);  // the whole speed every frame
    EXPECT_EQ(spin(), spun);
    EXPECT_TRUE(shows("tail/back"));
    EXPECT_TRUE(shows("girlRun"));
    ASSERT_TRUE(stepUntilVerdict(0.2f));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_FALSE(shows("girlRun"));
    EXPECT_TRUE(shows("girlRun/saved"));
    EXPECT_FALSE(hit());
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

TEST_F(LevelB12Test, TheLeftArrowKeyTiltsItBackToo) {
    h.step(30);
    float x = stoneX();
    ASSERT_TRUE(play(R"([{"key": "Left", "seconds": 0.2}])"));
    EXPECT_LT(stoneX(), x - kSpeed * 0.2f);
}

TEST_F(LevelB12Test, LeftFlatItHitsHerAndTheLevelIsLostHalfASecondLater) {
    stoneNearHer(0.5f * kSpeed * kFrame);  // the next frame's roll reaches her
    h.step();
    EXPECT_TRUE(LevelContract::IsReduisArea(at("runStone"), at("finalyPos")));
    EXPECT_TRUE(hit());
    EXPECT_FALSE(shows("girlRun"));
    EXPECT_FALSE(shows("girDie/stars"));

    float x = stoneX();
    wait(0.25f);
    EXPECT_GT(stoneX(), x);  // still rolling
    EXPECT_EQ(verdict(), Verdict::None);
    ASSERT_TRUE(stepUntilVerdict(0.3f));
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_TRUE(shows("girDie/stars"));
    EXPECT_EQ(h.log().count("游戏失败！"), 1);

    // Frozen: no roll, no pulse, no tilt reading.
    Vec2 frozen = pos("runStone");
    int buzz = pulses(HapticKind::LightImpact);
    tilt(-1);
    wait(0.5f);
    EXPECT_EQ(pos("runStone"), frozen);
    EXPECT_EQ(pulses(HapticKind::LightImpact), buzz);
    EXPECT_EQ(h.log().count("游戏失败！"), 1);
    EXPECT_EQ(pulses(HapticKind::Success), 1);
}

TEST_F(LevelB12Test, RollingBackWithinReachDoesNotHitHer) {
    tilt(-1);
    stoneNearHer(-30);  // well inside the radius
    h.step(3);
    EXPECT_FALSE(hit());
    tilt(0);
    h.step();
    EXPECT_TRUE(hit());
}

TEST_F(LevelB12Test, ItBuzzesLightlyEveryTwentiethOfASecondWhileItRolls) {
    int before = pulses(HapticKind::LightImpact);
    wait(1);
    int buzz = pulses(HapticKind::LightImpact) - before;
    EXPECT_GE(buzz, 15);
    EXPECT_LE(buzz, 21);
}

TEST_F(LevelB12Test, TheBoxOpensOnceAndItsShearsChangeNothing) {
    ASSERT_TRUE(tap("box"));
    EXPECT_FALSE(at("box").button()->enabled());
    EXPECT_FALSE(shows("box/closed"));
    EXPECT_TRUE(shows("box/open"));
    ASSERT_TRUE(stepUntil([&] { return at("shears").drag()->enabled(); }, 0.35f));
    Vec2 shearsPos = pos("shears");
    EXPECT_EQ(at("shears").localScale(), (Vec3{1, 1, 1}));
    ASSERT_TRUE(tap("box"));
    wait(0.4f);
    EXPECT_EQ(pos("shears"), shearsPos);

    Vec2 stone = pos("runStone");
    ASSERT_TRUE(dragTo("shears", stone, 0.3f));
    ASSERT_TRUE(dragTo("shears", pos("girlRun"), 0.3f));
    EXPECT_GT(stoneX(), stone.x);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_FALSE(hit());
}

}  // namespace
