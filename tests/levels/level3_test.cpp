// Desert Island level 3: which pinch steps shrink the spider and by how
// much, and when the last shrink starts (the shared walkthrough test covers
// the pass sequence and the winning line).
#include <string>

#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "support/level_test.h"

using engine::HapticKind;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr const char* kPad = "SpiderPad";
constexpr const char* kSpider = "SpiderPad/spider";
constexpr const char* kLine = "这应该是我要的";
constexpr float kFrame = LevelTest::kFrame;

class Level3Test : public LevelTest {
protected:
    Level3Test() : LevelTest(LevelType::Sara, 3) {}

    float spiderScale() { return at(kSpider).localScale().x; }
    void setSpiderScale(float s) { at(kSpider).setLocalScale({s, s, s}); }
    // One pinch step of exactly `pixels` (< 0 closes), as the mouse wheel
    // gives it, over the spider.
    void pinchStep(float pixels) {
        engine::Node& pad = at(kPad);
        h.scene().input().pinchAt(pad.localToScreen(pad.rectMin() + pad.size() / 2), pixels);
        h.step();
    }
};

TEST_F(Level3Test, StartsBigWithTheGirlFrightenedAndThePinchOnTheSpidersParent) {
    EXPECT_GT(spiderScale(), 0.5f);
    EXPECT_TRUE(shows("girl"));
    EXPECT_FALSE(shows("girl/happlygril"));
    ASSERT_NE(at(kSpider).parent()->pinch(), nullptr);
    EXPECT_TRUE(at(kSpider).parent()->pinch()->enabled());
}

// A closing step shrinks every axis by 0.1 x frame time x its pixels, once
// it is above 3 pixels; every step it reports is logged.
struct StepCase {
    float pixels;
    float shrink;
};

class PinchStep : public Level3Test, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PinchStep, ShrinksByATenthOfFrameTimeTimesItsPixelsAboveThree) {
    const StepCase& c = GetParam();
    for (int i = 0; i < 5; ++i) pinchStep(c.pixels);
    engine::Vec3 scale = at(kSpider).localScale();
    EXPECT_NEAR(scale.x, 1 - 5 * c.shrink, 1e-5f);
    EXPECT_EQ(scale.y, scale.x);
    EXPECT_EQ(scale.z, scale.x);
    EXPECT_EQ(h.log().count(kLine + engine::logNumber(-c.pixels)), 5);
    EXPECT_EQ(verdict(), Verdict::None);
}

INSTANTIATE_TEST_SUITE_P(Level3, PinchStep,
                         ::testing::Values(StepCase{-1, 0}, StepCase{-3, 0}, StepCase{-3.5f, 0.1f * kFrame * 3.5f},
                                           StepCase{-30, 0.1f * kFrame * 30}));

TEST_F(Level3Test, SpreadingFingersLeaveTheSpiderAsItIs) {
    for (int i = 0; i < 5; ++i) pinchStep(40);
    EXPECT_FLOAT_EQ(spiderScale(), 1);
    EXPECT_FALSE(h.log().has(kLine + std::string("40")));
}

// The step that takes it to half its size or below only shrinks it; the
// next strong step starts the last shrink, to 0.2 in 0.2 s.
TEST_F(Level3Test, AtHalfItsSizeTheNextStrongStepShrinksItToASpeck) {
    setSpiderScale(0.51f);
    pinchStep(-60);
    EXPECT_NEAR(spiderScale(), 0.41f, 1e-5f);
    pinchStep(-3);  // too weak to count
    wait(0.3f);
    EXPECT_NEAR(spiderScale(), 0.41f, 1e-5f);
    EXPECT_EQ(verdict(), Verdict::None);

    pinchStep(-5);
    EXPECT_LT(spiderScale(), 0.41f);
    EXPECT_TRUE(at(kPad).pinch()->enabled());
    h.step(10);  // the tween moves in the frame it starts: 0.2 s ends 11 frames on
    EXPECT_EQ(verdict(), Verdict::None);
    h.step();
    EXPECT_EQ(at(kSpider).localScale(), (engine::Vec3{0.2f, 0.2f, 0.2f}));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_FALSE(at(kPad).pinch()->enabled());
    EXPECT_FALSE(shows("girl"));
    EXPECT_TRUE(shows("girl/happlygril"));
    EXPECT_EQ(verdict(), Verdict::Success);
}

TEST_F(Level3Test, OnceTheLastShrinkHasStartedPinchesOnlyLog) {
    setSpiderScale(0.5f);
    pinchStep(-20);
    h.step(3);
    float midway = spiderScale();
    pinchStep(-200);
    pinchStep(-200);
    h.step(10);
    EXPECT_EQ(at(kSpider).localScale(), (engine::Vec3{0.2f, 0.2f, 0.2f}));
    EXPECT_LT(midway, 0.5f);
    EXPECT_EQ(h.log().count(kLine + std::string("200")), 2);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);

    wait(0.5f);  // the handle is off now: nothing more reaches the level
    pinchStep(-200);
    EXPECT_EQ(h.log().count(kLine + std::string("200")), 2);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

}  // namespace
