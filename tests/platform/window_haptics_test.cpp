// Haptic pulses on a desktop without a rumble device: a ring at the last
// touch point, as strong as the kind, gone after a quarter of a second.
#include <gtest/gtest.h>

#include "platform/sdl/haptics.h"

namespace {

using engine::HapticKind;
using platform::sdl::DesktopHaptics;
using platform::sdl::hapticStrength;
using platform::sdl::PulseRings;

// Checks how strong each kind of pulse is and what is shown for it when no device can rumble.
// Kinds go in through pulse(), and rings() is asked what is visible at a given time, so age is
// plain arithmetic on a fake clock and no real time passes.
TEST(Haptics, StrengthFollowsTheKind) {
    EXPECT_LT(hapticStrength(HapticKind::Selection), hapticStrength(HapticKind::LightImpact));
    EXPECT_LT(hapticStrength(HapticKind::LightImpact), hapticStrength(HapticKind::MediumImpact));
    EXPECT_LT(hapticStrength(HapticKind::MediumImpact), hapticStrength(HapticKind::HeavyImpact));
    for (HapticKind k : {HapticKind::Success, HapticKind::Warning, HapticKind::Failure}) {
        EXPECT_GT(hapticStrength(k), 0);
        EXPECT_LE(hapticStrength(k), 1);
    }
}

TEST(Haptics, WithoutADeviceAPulseIsARingAtTheLastTouch) {
    double now = 10;
    engine::Vec2 touch{120, -300};
    // Both lambdas capture by reference, so the assignments below change what the next pulse sees.
    // The first ring must still keep (120, -300) after `touch` moves to (0, 0).
    DesktopHaptics haptics([&] { return now; }, [&] { return touch; });
    haptics.pulse(HapticKind::LightImpact);
    touch = {0, 0};
    haptics.pulse(HapticKind::HeavyImpact);

    now += 0.1;
    auto rings = haptics.rings().at(now);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].centre, (engine::Vec2{120, -300}));
    EXPECT_EQ(rings[1].centre, (engine::Vec2{0, 0}));
    EXPECT_GT(rings[1].radius, rings[0].radius) << "a heavy pulse spreads further";
    EXPECT_GT(rings[1].width, rings[0].width);
    EXPECT_GT(rings[1].alpha, rings[0].alpha);

    auto later = haptics.rings().at(now + 0.1);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_GT(later[0].radius, rings[0].radius) << "the ring grows";
    EXPECT_LT(later[0].alpha, rings[0].alpha) << "and fades";

    // Both pulses came at time 10, so a ring is already gone at exactly 10 + kSeconds: the end of
    // its life is exclusive.
    EXPECT_TRUE(haptics.rings().at(10 + PulseRings::kSeconds).empty()) << "gone after a quarter second";
}

}  // namespace
