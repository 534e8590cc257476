// The light bounced off a mirror: where it points for a mirror's angle, and
// that it keeps up with a mirror being turned.
#include <gtest/gtest.h>

#include "engine/node.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "props/reflected_beam.h"
#include "support/test_platform.h"

namespace {

constexpr float kFrame = 1 / 60.f;

struct BounceCase {
    float mirror, incoming, out;
};

class ReflectedBeamBounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(ReflectedBeamBounce, TurnsToWhereTheMirrorSendsTheLight) {
    const BounceCase& c = GetParam();
    EXPECT_NEAR(ReflectedBeam::bounce(c.mirror, c.incoming), c.out, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, ReflectedBeamBounce,
    ::testing::Values(BounceCase{0, 30, 330},            // a flat mirror: up at 30 comes off down at 30
                      BounceCase{90, 0, 180},            // a wall straight ahead sends it back
                      BounceCase{45, 0, 90},             // a mirror at 45 turns it a quarter
                      BounceCase{296.86f, -24.62f, 258.34f},
                      BounceCase{116.86f, -24.62f, 258.34f},  // half a turn shows the other face: the same bounce
                      BounceCase{225, -24.62f, 114.62f}));

class ReflectedBeamTest : public ::testing::Test {
protected:
    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};
};

TEST_F(ReflectedBeamTest, KeepsUpWithAMirrorTurnedByATween) {
    engine::Node& mirror = scene.root().createChild("mirror");
    mirror.setLocalRotation({0, 0, 225});
    engine::Node& beam = scene.root().createChild("beam");
    auto& reflected = beam.addBehaviour<ReflectedBeam>();
    reflected.mirror = &mirror;
    reflected.incoming = -24.62f;
    scene.frame(kFrame);
    EXPECT_NEAR(beam.localRotation().z, 114.62f, 1e-3f);

    engine::tween::localRotation(mirror, {0, 0, 296.86f}, 0.4f);
    for (int i = 0; i < 30; ++i) {
        scene.frame(kFrame);
        EXPECT_NEAR(beam.localRotation().z, ReflectedBeam::bounce(mirror.localRotation().z, -24.62f), 1e-3f) << i;
    }
    EXPECT_NEAR(beam.localRotation().z, 258.34f, 1e-3f);
    EXPECT_TRUE(tp.log.errors.empty());
}

}  // namespace
