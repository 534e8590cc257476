// Desert Island level 13: where the worm is let go decides what the fish does:
// on the bucket it is caught, in the water band it eats the bait and is lost,
// anywhere else the worm glides back; and which way the fish faces.
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr float kSlide = 0.2f, kBite = 0.5f, kJump = 1, kGlideBack = 0.5f, kSink = 0.4f;

class Level13Test : public LevelTest {
protected:
    Level13Test() : LevelTest(LevelType::Sara, 13) {}

    void letGoAt(Vec2 p) { ASSERT_TRUE(dragTo("insect", p)); }
    float facing() { return at("fish").localRotation().y; }
};

TEST_F(Level13Test, StartsWithTheFishBlowingBubblesAndNothingCaught) {
    EXPECT_TRUE(shows("fish"));
    EXPECT_TRUE(shows("fish/bubbles"));
    EXPECT_FALSE(shows("finPos/caught"));
    EXPECT_FALSE(shows("girl/happy"));
    EXPECT_TRUE(shows("insect/worm"));
    EXPECT_FLOAT_EQ(pos("area").y, 0);  // the water band lies across the middle
}

// The bucket stands on the shore; moved into the water it is a spot in the band.
class OnTheSpot : public Level13Test, public ::testing::WithParamInterface<bool> {};

TEST_P(OnTheSpot, TheWormSlidesOnItTheFishLeapsHalfASecondLaterAndIsCaught) {
    if (GetParam()) at("finPos").setAnchoredPosition({150, 60});
    Vec2 spot = pos("finPos");
    letGoAt(spot + Vec2{40, -30});
    EXPECT_FALSE(at("insect").drag()->enabled());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    wait(kSlide + kFrame);
    EXPECT_EQ(pos("insect"), spot);
    wait(kBite - 3 * kFrame);
    EXPECT_TRUE(shows("fish/bubbles"));
    ASSERT_TRUE(stepUntil([this] { return !shows("fish/bubbles"); }, 4 * kFrame));  // off it goes
    EXPECT_FLOAT_EQ(facing(), 180);  // the bucket lies to its right
    wait(kJump - 2 * kFrame);
    EXPECT_EQ(verdict(), Verdict::None);
    h.step(2);
    EXPECT_EQ(pos("fish"), spot);
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_FALSE(shows("fish"));
    EXPECT_TRUE(shows("finPos/caught"));
    EXPECT_TRUE(shows("girl/happy"));
    EXPECT_FALSE(shows("insect/worm"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    EXPECT_EQ(h.log().count("游戏胜利!"), 1);
}

INSTANTIATE_TEST_SUITE_P(Level13, OnTheSpot, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "InTheWater" : "OnTheShore"); });

TEST_F(Level13Test, InTheWaterAwayFromTheBucketTheFishEatsTheWormAndSinksAsTheLevelIsLost) {
    Vec2 drop{150, 120};
    letGoAt(drop);
    EXPECT_FALSE(at("insect").drag()->enabled());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    wait(kBite + kJump + kFrame);
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_EQ(pos("insect"), drop);  // it stayed where it was let go
    EXPECT_FALSE(shows("insect/worm"));
    EXPECT_TRUE(shows("fish"));
    EXPECT_FALSE(shows("finPos/caught"));
    EXPECT_EQ(h.log().count("游戏失败！"), 1);
    EXPECT_GT(pos("fish").y, pos("area").y);
    wait(kSink);
    EXPECT_FLOAT_EQ(pos("fish").y, pos("area").y);
    EXPECT_FLOAT_EQ(pos("fish").x, drop.x);
}

TEST_F(Level13Test, BelowTheWaterLevelTheFishDoesNotSinkAnyFurther) {
    Vec2 drop{150, -180};
    letGoAt(drop);
    wait(kBite + kJump + kSink + kFrame);
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_EQ(pos("fish"), drop);
}

class AwayFromBoth : public Level13Test, public ::testing::WithParamInterface<Vec2> {};

TEST_P(AwayFromBoth, TheWormGlidesBackInHalfASecondAndCanBeDraggedAgain) {
    Vec2 home = pos("insect");
    letGoAt(GetParam());
    EXPECT_FALSE(at("insect").drag()->enabled());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
    wait(kGlideBack - 2 * kFrame);
    EXPECT_NE(pos("insect"), home);
    h.step(3);
    EXPECT_EQ(pos("insect"), home);
    EXPECT_TRUE(at("insect").drag()->enabled());
    wait(2);
    EXPECT_TRUE(shows("fish/bubbles"));
    EXPECT_EQ(verdict(), Verdict::None);
    letGoAt(pos("finPos"));
    EXPECT_TRUE(stepUntilVerdict());
    EXPECT_EQ(verdict(), Verdict::Success);
}

INSTANTIATE_TEST_SUITE_P(Level13, AwayFromBoth, ::testing::Values(Vec2{0, 420}, Vec2{-100, -350}, Vec2{260, -300}));

struct Facing {
    const char* name;
    float dx;  // of the drop from the fish
    float faced;
};

class FacingCase : public Level13Test, public ::testing::WithParamInterface<Facing> {};

TEST_P(FacingCase, ItTurnsRightUnlessTheBaitLiesToItsLeft) {
    letGoAt({pos("fish").x + GetParam().dx, 150});
    wait(kBite + kFrame);
    EXPECT_FLOAT_EQ(facing(), GetParam().faced);
    wait(kJump + kSink);
    EXPECT_FLOAT_EQ(facing(), GetParam().faced);  // nothing turns it back
}

INSTANTIATE_TEST_SUITE_P(Level13, FacingCase,
                         ::testing::Values(Facing{"ToItsRight", 300, 180}, Facing{"StraightAbove", 0, 180},
                                           Facing{"ToItsLeft", -200, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The band compares distances from the middle of the screen, so with the water
// off the middle its mirror image above the middle counts as water too.
TEST_F(Level13Test, TheWaterBandIsMirroredAboutTheMiddle) {
    at("area").setAnchoredPosition({0, -400});
    Vec2 drop{300, 400};
    letGoAt(drop);
    EXPECT_FALSE(at("insect").drag()->enabled());
    wait(kBite + kJump + kFrame);
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_FALSE(shows("insect/worm"));
}

}  // namespace
