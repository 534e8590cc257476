// Desert Island level 16 in the real main scene: the native's size, his throw,
// and the post that tilts over when a small native throws.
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

// Plays level 16 to its outcomes: the native's scale is changed by pinch, wheel or direct
// assignment, he is tapped, and frames are stepped until a verdict falls. His x scale decides, and
// it is read about 0.3 s after the throw, not at the tap. From 1.5 up the girl is happy; below
// that the post tilts for 0.9 s and sinks for 0.4 s before the failure. Time checks allow two and
// a half frames of slack because the tests see an event only at the end of a frame.
constexpr float kSlack = 2.5f * LevelTest::kFrame;

class Level16Test : public LevelTest {
protected:
    Level16Test() : LevelTest(LevelType::Sara, 16) {}

    engine::Node& native() { return at("nativePeople"); }
    float woodZ() { return at("wood").localRotation().z; }
    // ASSERT macros need a function returning void, and a failed one leaves this helper only: the
    // calling test runs on.
    void enlarge() {
        ASSERT_TRUE(pinch("nativePeople", 300, 0.5f));
        h.step();
        ASSERT_GE(native().localScale().x, 1.5f);
    }
    // The stepped frame lets the level react to the new scale; the checks on the pinch handle and
    // the pulse count rely on it.
    void setScale(float x, float y) {
        native().setLocalScale({x, y, 1});
        h.step();
    }
    bool pikeLanded() { return shows("wood/girl/pickPos"); }
};

TEST_F(Level16Test, StartsWithASmallNativeHoldingHisPikeAndTheGirlOnAnUprightPost) {
    EXPECT_EQ(native().localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(native().pinch()->enabled());
    EXPECT_TRUE(shows("nativePeople/idle"));
    EXPECT_FALSE(shows("nativePeople/throw"));
    EXPECT_TRUE(shows("nativePeople/pike"));
    EXPECT_FALSE(pikeLanded());
    EXPECT_TRUE(shows("wood/girl/idle"));
    EXPECT_FALSE(shows("wood/girl/happy"));
    EXPECT_EQ(woodZ(), 0);
}

// A pinch, or the window's wheel, makes him big; at 1.5 he keeps his size.
class Level16Grow : public Level16Test, public ::testing::WithParamInterface<bool> {};

TEST_P(Level16Grow, OnceBigEnoughHeKeepsHisSize) {
    bool wheel = GetParam();
    if (wheel) {
        engine::Node& n = native();
        Vec2 onHim = n.localToScreen(n.rectMin() + n.size() / 2);
        for (int notch = 0; notch < 6; ++notch) {
            h.scene().input().pinchAt(onHim, 24);
            h.step();
        }
    } else {
        enlarge();
    }
    float grown = native().localScale().x;
    EXPECT_GE(grown, 1.5f);
    EXPECT_FALSE(native().pinch()->enabled());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(verdict(), Verdict::None);  // a pinch is no tap: he has not thrown

    // Shrinking is tried as well as growing: neither may change the kept scale or add a second
    // pulse.
    ASSERT_TRUE(pinch("nativePeople", -150));
    ASSERT_TRUE(pinch("nativePeople", 150));
    EXPECT_EQ(native().localScale().x, grown);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
}

INSTANTIATE_TEST_SUITE_P(Level16, Level16Grow, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Wheel" : "Pinch"); });

// Only his x scale counts, and it must reach 1.5.
struct SizeCase {
    const char* name;
    // 1.5 is exact in binary floating point, so the boundary case is not upset by rounding.
    float x, y;
    bool accepted;
};

class Level16Size : public Level16Test, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(Level16Size, IsJudgedByHisWidthScale) {
    const SizeCase& c = GetParam();
    setScale(c.x, c.y);
    EXPECT_EQ(native().pinch()->enabled(), !c.accepted);
    EXPECT_EQ(pulses(HapticKind::LightImpact), c.accepted ? 1 : 0);
    ASSERT_TRUE(tap("nativePeople"));
    // Two seconds cover the longer path: 0.3 s to the decision, 0.9 s of tilting and 0.4 s of
    // sinking make 1.6 s.
    ASSERT_TRUE(stepUntil([&] { return verdict() != Verdict::None; }, 2));
    EXPECT_EQ(verdict(), c.accepted ? Verdict::Success : Verdict::Failure);
}

INSTANTIATE_TEST_SUITE_P(Level16, Level16Size,
                         ::testing::Values(SizeCase{"ExactlyOneAndAHalf", 1.5f, 1.5f, true},
                                           SizeCase{"JustShort", 1.49f, 1.49f, false},
                                           SizeCase{"TallButNotWide", 1.49f, 2, false},
                                           SizeCase{"WideButNotTall", 1.5f, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level16Test, ABigNativesThrowWinsThreeTenthsOfASecondLater) {
    enlarge();
    ASSERT_TRUE(tap("nativePeople"));
    float thrown = h.scene().time() - kFrame;  // the release before this frame's end
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    EXPECT_TRUE(shows("nativePeople/throw"));
    EXPECT_FALSE(shows("nativePeople/idle"));
    EXPECT_EQ(native().find("pike"), nullptr);  // gone from his hand
    // This pointer is used again after the landing, so the node has to outlive its flight: its
    // image is switched off, but the node stays under the girl.
    engine::Node* pike = at("wood/girl").find("pike");
    ASSERT_NE(pike, nullptr);
    EXPECT_EQ(pike->localRotation(), (Vec3{0, 0, 90}));

    ASSERT_TRUE(stepUntil([&] { return pikeLanded(); }, 0.5f));
    EXPECT_NEAR(h.scene().time() - thrown, 0.1f, kSlack);
    EXPECT_FALSE(pike->image()->enabled());
    EXPECT_EQ(pike->anchoredPosition(), pos("wood/girl/pickPos"));

    ASSERT_TRUE(stepUntilVerdict(1));
    EXPECT_NEAR(h.scene().time() - thrown, 0.3f, kSlack);
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_TRUE(shows("wood/girl/happy"));
    EXPECT_FALSE(shows("wood/girl/idle"));
    EXPECT_EQ(h.log().count("游戏通过！"), 1);
    // A tilt that started late, after the win, would show within this second.
    wait(1);
    EXPECT_EQ(woodZ(), 0);
}

TEST_F(Level16Test, ASmallNativesThrowTiltsThePostUntilItSinksWithHer) {
    float y = pos("wood").y;
    ASSERT_TRUE(tap("nativePeople"));
    // Taken after the tap, so the throw's own pulse is in the baseline and the difference below
    // counts the tilting alone.
    int buzzBefore = pulses(HapticKind::LightImpact);  // the throw
    ASSERT_TRUE(stepUntil([&] { return woodZ() > 0; }, 1));
    // The first frame that shows a tilt has already turned the post, so the movement began one
    // frame earlier.
    float started = h.scene().time() - kFrame;
    EXPECT_EQ(pos("wood").y, y);

    ASSERT_TRUE(stepUntil([&] { return h.log().has("开始旋转"); }, 2));
    float tilting = h.scene().time() - started;
    EXPECT_NEAR(tilting, 0.9f, kSlack);  // 45 degrees at 50 a second
    EXPECT_GE(woodZ(), 45);
    // The post stops on the first frame at or past 45 degrees, so it overshoots by less than one
    // frame's turn. At 50 degrees a second that stays under 1 degree for frames shorter than 0.02
    // s.
    EXPECT_LT(woodZ(), 46);
    int buzzes = pulses(HapticKind::LightImpact) - buzzBefore;
    EXPECT_GE(buzzes, 9);
    EXPECT_LE(buzzes, 10);  // at most ten a second
    EXPECT_EQ(h.log().count("开始旋转"), 1);
    // The logged angle is the one really reached, overshoot included, so it is compared with the
    // post's rotation and not with 45.
    EXPECT_EQ(h.log().count("--当前角度" + engine::logNumber(woodZ())), 1);
    EXPECT_EQ(verdict(), Verdict::None);

    ASSERT_TRUE(stepUntilVerdict(1));
    // 0.9 s of tilting plus 0.4 s of sinking.
    EXPECT_NEAR(h.scene().time() - started, 1.3f, kSlack);
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_EQ(pos("wood").y, pos("woodPos").y);
    EXPECT_EQ(at("wood").localScale(), (Vec3{0.01f, 0.01f, 0.01f}));
    EXPECT_TRUE(shows("wood/girl/idle"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), buzzBefore + buzzes);  // the buzz stopped at 45 degrees
}

TEST_F(Level16Test, EnlargedWithinTheThreeTenthsAfterTheThrowHeStillWins) {
    ASSERT_TRUE(tap("nativePeople"));
    // He is still small when he throws; the pinch has to be over before the decision at 0.3 s,
    // hence the shorter 0.2 s.
    ASSERT_TRUE(pinch("nativePeople", 300, 0.2f));
    ASSERT_TRUE(stepUntilVerdict(1));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(woodZ(), 0);
}

TEST_F(Level16Test, NothingBlocksASecondThrowWhichDecidesAgain) {
    enlarge();
    ASSERT_TRUE(tap("nativePeople"));
    ASSERT_TRUE(stepUntilVerdict(1));
    ASSERT_TRUE(tap("nativePeople"));
    // Longer than the 0.3 s a throw takes to decide, so the second win has been logged and felt by
    // now.
    wait(0.4f);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 2);
    EXPECT_EQ(h.log().count("游戏通过！"), 2);
    EXPECT_TRUE(h.log().errors.empty());
}

}  // namespace
