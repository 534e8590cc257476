// 2D physics on the real Box2D adapter, through the engine's bodies and
// colliders on nodes in a camera's world (5 world units up from the centre).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/clone.h"
#include "engine/node.h"
#include "engine/physics2d.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "platform/physics/box2d_physics.h"
#include "support/test_platform.h"

namespace {

using engine::BoxCollider2D;
using engine::Rigidbody2D;
using engine::Vec2;

// Steps a scene frame by frame with a Box2D adapter plugged into its platform, then checks node
// positions, ray hits and body counts against values worked out by hand. Tests place boxes under a
// camera's node, so sizes and positions are in world units, and call seconds() to let the
// simulation run. Results come back through the nodes, which follow their bodies, or through
// ray(), which the tests also call straight after a change with no frame in between. The last test
// builds a scene of its own with no physics behind it.
constexpr float kFrame = 1 / 60.f;

class PhysicsTest : public ::testing::Test {
protected:
    testing_support::TestPlatform tp;
    platform::Box2DPhysics physics;
    // Members are built in order of declaration, and withPhysics() uses tp and physics, so both
    // must stay above. They also outlive the scene this way, which holds a pointer to physics.
    engine::Scene scene{withPhysics()};
    engine::Node& world = scene.root().createChild("World");
    engine::Camera& camera = world.addBehaviour<engine::Camera>();

    engine::Platform withPhysics() {
        engine::Platform p = tp.platform();
        p.physics = &physics;
        return p;
    }
    // Node and collider get the same size, so edges can be worked out from the arguments. Without
    // a body the box acts as fixed ground; with one it falls.
    engine::Node& box(engine::Node& parent, const char* name, Vec2 at, Vec2 size, bool body = false) {
        engine::Node& n = parent.createChild(name);
        n.setAnchoredPosition(at);
        n.setSize(size);
        n.addBehaviour<BoxCollider2D>().size = size;
        if (body) n.addBehaviour<Rigidbody2D>();
        return n;
    }
    engine::RaycastHit2D ray(Vec2 from, Vec2 direction, float distance = 20) {
        return scene.physics2d().raycast(from, direction, distance);
    }
    // Runs whole frames, rounded to the nearest: 1 s gives 60 frames, 0.2 s gives 12, and 0.02 s
    // (1.2 frames) gives just one.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(std::lround(s / kFrame)); ++i) scene.frame(kFrame);
    }
};

TEST_F(PhysicsTest, TheCameraShowsItsWorldInWorldUnits) {
    // The canvas is 1920 high, so the 960 units above the centre share out over 5 world units: 960
    // / 5 = 192.
    EXPECT_FLOAT_EQ(camera.canvasUnitsPerWorldUnit(), 192);
    Vec2 centre = engine::Scene::kCanvas / 2;
    Vec2 top{centre.x, engine::Scene::kCanvas.y};
    EXPECT_NEAR(camera.screenToWorld(centre).x, 0, 1e-4);
    EXPECT_NEAR(camera.screenToWorld(top).y, 5, 1e-4);
    // Screen points count from a corner, so the centre is added; canvas points count from the
    // centre, so -2 becomes plain -2 * 192 = -384.
    EXPECT_NEAR(camera.worldToScreen({1, -2}).x, centre.x + 192, 1e-3);
    EXPECT_NEAR(camera.worldToCanvas({1, -2}).y, -384, 1e-3);
    EXPECT_EQ(engine::Camera::main(scene), &camera);
}

TEST_F(PhysicsTest, ABodyFallsUnderGravityAtTheExpectedRateAndItsNodeFollows) {
    engine::Node& crate = box(world, "crate", {0, 4}, {1, 1}, true);
    auto* body = crate.behaviour<Rigidbody2D>();
    EXPECT_FLOAT_EQ(body->mass(), 1) << "a 1 x 1 box of density 1";
    seconds(1);  // 50 steps of 0.02 s
    EXPECT_NEAR(body->velocity().y, -9.81f, 1e-3);
    // Each step adds g dt to the speed, then moves by it: 50 * 51 / 2 steps of g dt^2.
    float fallen = 9.81f * 0.02f * 0.02f * 50 * 51 / 2;
    EXPECT_NEAR(crate.anchoredPosition().y, 4 - fallen, 1e-3);
    EXPECT_NEAR(crate.anchoredPosition().x, 0, 1e-5);

    // Half the gravity, half the speed gained.
    body->gravityScale = 0.5f;
    Vec2 before = body->velocity();
    seconds(0.2f);
    // One step adds 9.81 * 0.5 * 0.02 = 0.098, so a tolerance of 0.05 lets through exactly the ten
    // steps that fit in 0.2 s.
    EXPECT_NEAR(body->velocity().y - before.y, -9.81f * 0.5f * 0.2f, 0.05f);
}

TEST_F(PhysicsTest, ABodyRestsOnGroundAndMovesWhereItsNodeIsPut) {
    box(world, "floor", {0, -4}, {5, 0.5f});
    engine::Node& crate = box(world, "crate", {0, 0}, {0.5f, 0.5f}, true);
    // The fall of 3.5 units takes about 0.85 s, which leaves over a second to settle.
    seconds(2);
    // The floor's top is at -3.75 and half the crate is 0.25, so it rests near -3.5; the tolerance
    // leaves room for the solver's contact slop.
    EXPECT_NEAR(crate.anchoredPosition().y, -4 + 0.25f + 0.25f, 0.03f) << "on the floor's top";
    // Something else moves it: the body goes along and falls from there.
    crate.setAnchoredPosition({1, 2});
    seconds(0.02f);
    // Had the body kept its old place, the node would be pulled back to about -3.5.
    EXPECT_GT(crate.anchoredPosition().y, 1.9f);
    EXPECT_NEAR(crate.anchoredPosition().x, 1, 1e-3);
}

TEST_F(PhysicsTest, ARayFindsTheFirstOfTwoBoxesEitherWay) {
    box(world, "near", {2, 0}, {1, 1});
    // The near box covers x 1.5 to 2.5 and y up to 0.5; the far one x 3.5 to 4.5 and y up to 1. A
    // ray at y = 0.8 therefore clears the near box and meets only the far one.
    box(world, "far", {4, 0}, {1, 2});
    auto hit = ray({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->node(), world.find("near"));
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-3);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3);
    // The fraction is relative to the ray's length, here the default of 20.
    EXPECT_NEAR(hit.fraction, 1.5f / 20, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);

    hit = ray({6, 0.8f}, {-1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->node(), world.find("far")) << "the far box is taller and nearer from this side";
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3);

    EXPECT_FALSE(ray({0, 0}, {1, 0}, 1.4f)) << "too short to reach";
    EXPECT_FALSE(ray({0, 3}, {1, 0})) << "above both";
    hit = ray({2.2f, 0.1f}, {1, 0});
    ASSERT_TRUE(hit) << "a ray that starts inside a box meets it at its start";
    EXPECT_EQ(&hit.collider->node(), world.find("near"));
    EXPECT_FLOAT_EQ(hit.distance, 0);
}

TEST_F(PhysicsTest, ATurnedAndScaledColliderIsWhereItIsDrawn) {
    engine::Node& plank = box(world, "plank", {3, 0}, {2, 0.2f});
    plank.setLocalRotation({0, 0, 90});  // upright: 0.2 wide, 2 high
    auto hit = ray({0, 0.9f}, {1, 0});
    ASSERT_TRUE(hit);
    // Upright, the plank covers x 2.9 to 3.1 and y -1 to 1, so a ray at 0.9 hits and one at 1.1
    // passes over. No frame runs in between: the query has to pick up the new turn and scale
    // itself.
    EXPECT_NEAR(hit.point.x, 2.9f, 1e-3);
    EXPECT_FALSE(ray({0, 1.1f}, {1, 0}));
    plank.setLocalScale({2, 1, 1});  // twice as long
    EXPECT_TRUE(ray({0, 1.1f}, {1, 0}));
}

TEST_F(PhysicsTest, ADisabledColliderIsNotHitUntilEnabled) {
    engine::Node& wall = world.createChild("wall");
    wall.setAnchoredPosition({2, 0});
    auto& collider = wall.addBehaviour<BoxCollider2D>();
    collider.setEnabled(false);
    EXPECT_FALSE(ray({0, 0}, {1, 0}));
    seconds(0.1f);
    EXPECT_FALSE(ray({0, 0}, {1, 0}));
    collider.setEnabled(true);
    EXPECT_TRUE(ray({0, 0}, {1, 0})) << "at once, without waiting for a step";
    wall.setActive(false);
    EXPECT_FALSE(ray({0, 0}, {1, 0})) << "an inactive node is out of the world";
    // Active again before it is destroyed, so the empty shape count below is due to the
    // destruction and not to the node being off.
    wall.setActive(true);
    engine::destroy(&wall);
    seconds(kFrame);
    EXPECT_FALSE(ray({0, 0}, {1, 0})) << "gone with its node";
    EXPECT_EQ(physics.shapeCount(), 0);
}

TEST_F(PhysicsTest, CollidersBelowABodyAddedLaterMoveWithItAndWeighIn) {
    // As a drawn line finishes: segments first, then a body on their parent.
    engine::Node& line = world.createChild("line");
    engine::Node& a = box(line, "a", {-1, 2}, {2, 0.1f});
    engine::Node& b = box(line, "b", {1, 2}, {2, 0.1f});
    seconds(0.1f);
    EXPECT_NEAR(a.anchoredPosition().y, 2, 1e-6) << "ground until it has a body";
    auto& body = line.addBehaviour<Rigidbody2D>();
    // Two segments of 2 x 0.1 at density 1. The line has no collider of its own, so the whole mass
    // comes from its children.
    EXPECT_NEAR(body.mass(), 0.4f, 1e-4);
    EXPECT_EQ(a.behaviour<BoxCollider2D>()->attachedRigidbody(), &body);
    seconds(0.5f);
    EXPECT_LT(line.anchoredPosition().y, -0.5f);
    // Exact equality holds because the simulation writes only to the node that carries the body;
    // the segments move through their parent.
    EXPECT_EQ(a.anchoredPosition().y, 2) << "the children keep their places in the line";
    EXPECT_NEAR(a.worldPosition().y, b.worldPosition().y, 1e-3);
    auto hit = ray({-1, 5}, {0, -1});
    ASSERT_TRUE(hit);
    // Segment a was at y = 2 with half a thickness of 0.05, and the line started at 0, so its
    // position is the distance fallen.
    EXPECT_NEAR(hit.point.y, 2.05f + line.anchoredPosition().y, 1e-3) << "the shapes fell with the body";

    // Without its body they are ground again, where they are now.
    float resting = line.anchoredPosition().y;
    body.setEnabled(false);
    seconds(0.2f);
    EXPECT_EQ(line.anchoredPosition().y, resting);
    EXPECT_EQ(a.behaviour<BoxCollider2D>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(ray({-1, 5}, {0, -1}));
}

TEST_F(PhysicsTest, ALiveCopyOfACrateIsACrateOfItsOwn) {
    engine::Node& crate = box(world, "crate", {0, 3}, {1, 1}, true);
    engine::Node* copy = engine::clone(crate, world, "copy");
    ASSERT_NE(copy, nullptr);
    // Moved before the first frame, since the copy starts on top of the original and the two would
    // push each other apart.
    copy->setAnchoredPosition({2, 3});
    seconds(0.5f);
    EXPECT_LT(copy->anchoredPosition().y, 2);
    EXPECT_NEAR(copy->anchoredPosition().y, crate.anchoredPosition().y, 1e-4) << "both fall alike";
    EXPECT_NEAR(copy->anchoredPosition().x, 2, 1e-4);
    EXPECT_EQ(physics.bodyCount(), 2) << "one body each";
}

TEST_F(PhysicsTest, ATweenedKinematicBodyCarriesWhatItMoves) {
    engine::Node& lift = box(world, "lift", {0, -2}, {3, 0.2f}, true);
    lift.behaviour<Rigidbody2D>()->bodyType = engine::BodyType2D::Kinematic;
    engine::Node& crate = box(world, "crate", {0, -1.5f}, {0.5f, 0.5f}, true);
    seconds(0.5f);
    float restY = crate.anchoredPosition().y;
    // The lift's top is at -1.9 and half the crate is 0.25, so it settles at -1.65 after a drop of
    // 0.15.
    EXPECT_NEAR(restY, -2 + 0.1f + 0.25f, 0.03f);
    EXPECT_NEAR(lift.anchoredPosition().y, -2, 1e-4) << "no gravity on a kinematic body";
    engine::tween::anchoredY(lift, 0, 1).ease(engine::Ease::Linear);
    // Longer than the tween's one second, so the lift has arrived at 0 and the crate should be at
    // 0.1 + 0.25 = 0.35.
    seconds(1.2f);
    EXPECT_NEAR(lift.anchoredPosition().y, 0, 1e-4);
    EXPECT_NEAR(crate.anchoredPosition().y, 0.35f, 0.05f) << "the crate rode up on it";
}

TEST_F(PhysicsTest, WithoutAPlatformPhysicsBodiesStayAndTheLogSaysSoOnce) {
    testing_support::TestPlatform bare;
    engine::Scene still(bare.platform());
    engine::Node& n = still.root().createChild("crate");
    n.addBehaviour<BoxCollider2D>();
    n.addBehaviour<Rigidbody2D>();
    // Several frames, because a message repeated each frame would show up as more than one error.
    for (int i = 0; i < 10; ++i) still.frame(kFrame);
    EXPECT_EQ(n.anchoredPosition(), (Vec2{0, 0}));
    EXPECT_FALSE(still.physics2d().raycast({-200, 0}, {1, 0}, 400));
    EXPECT_EQ(bare.log.errors.size(), 1u);
}

}  // namespace
