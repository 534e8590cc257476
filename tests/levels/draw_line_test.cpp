// Ink line drawing in a camera's world, on real Box2D: strokes, ink, blocked
// segments, solid and falling lines, clearing, and who hears a stroke end.
#include <cmath>

#include "engine/camera.h"
#include "engine/physics2d.h"
#include "levels/prop_scene.h"
#include "props/draw_line.h"

namespace {

using engine::Vec2;

// Stands for a level that listens to the end of each stroke.
class StrokeListener : public engine::Behaviour {
public:
    // The count is static so that tests can read it without holding a listener, even after the
    // listener has been destroyed. It outlives each test, so SetUp sets it back to 0.
    static inline int heard = 0;
    static void describe(engine::TypeBuilder<StrokeListener>&) {}

protected:
    void onStarted() override {
        // Passing this as the owner ties the subscription to the listener's life. Once its node is
        // destroyed, the callback is no longer run.
        DrawLine::finishDraw.add(this, [] { ++heard; });
    }
};
ENGINE_REGISTER(StrokeListener);

// Positions are in the camera's world units. The crate is one unit square around the origin, so
// its edges lie at 0.5 and -0.5, and the strokes below are placed around those numbers. The spark
// starts inactive and is shown only during a stroke.
constexpr const char* kBoard = R"({
  "name": "World",
  "behaviours": [{"type": "Camera", "fields": {"orthographicSize": 5}}],
  "children": [
    {"name": "pen", "behaviours": [{"type": "DrawLine", "fields": {
       "line": "#FFFFFF", "lineFX": "spark", "lineStartWidth": 0.2, "lineEndWidth": 0.1,
       "lineColor": "#2040C0", "failedLineColor": "#E02020", "canDraw": true}}]},
    {"name": "spark", "active": false, "size": [0.3, 0.3], "image": {}},
    {"name": "crate", "pos": [0, 0], "size": [1, 1], "image": {}, "behaviours": [{"type": "BoxCollider2D"}]},
    {"name": "floor", "pos": [0, -4], "size": [6, 0.4], "behaviours": [{"type": "BoxCollider2D", "fields": {"size": [6, 0.4]}}]}
  ]})";

class DrawLineTest : public testing_support::PropScene {
protected:
    engine::Node* world = nullptr;
    DrawLine* pen = nullptr;
    engine::Camera* camera = nullptr;
    // The three pointers are borrowed from the loaded scene, which owns the nodes. The frame at
    // the end lets the behaviours start before a test sends its first press.
    void SetUp() override {
        world = &load(kBoard);
        pen = world->find("pen")->behaviour<DrawLine>();
        camera = world->behaviour<engine::Camera>();
        StrokeListener::heard = 0;
        frames(1);
    }
    // Test points are in the world the camera shows, so they go through that camera and not
    // through the scene's own conversion.
    Vec2 screen(Vec2 w) const { return camera->worldToScreen(w); }
    // Press, then one move a frame through the world points; the finger stays down.
    void stroke(std::initializer_list<Vec2> points) {
        // The first point is the press and each later one is a move, so the list must hold at
        // least one point. The finger is left down so that a test can look at a stroke still in
        // progress.
        auto it = points.begin();
        press(screen(*it));
        for (++it; it != points.end(); ++it) moveTo(screen(*it));
    }
    void up(Vec2 w) { lift(screen(w)); }
    // Lines are found by tag. A failed segment has no tag, so it never adds to this count.
    std::vector<engine::Node*> lines() { return scene.root().findTagged("Line"); }
    // Points pass from world to screen and back, which costs a little precision, so positions are
    // compared by distance.
    static bool near(Vec2 a, Vec2 b, float tol = 2e-3f) { return engine::distance(a, b) <= tol; }
};

TEST_F(DrawLineTest, AStrokeDrawsAnInkLineWithASegmentChildEachThatTurnsSolidWhenTheFingerLifts) {
    stroke({{-2, 2}, {-1, 2}, {-1, 3}, {1, 3}});
    ASSERT_EQ(lines().size(), 1u);
    engine::Node& line = *lines()[0];
    EXPECT_EQ(line.name(), "Line");
    EXPECT_EQ(line.parent(), world) << "in the world the camera shows";
    const engine::Polyline& r = *line.polyline();
    ASSERT_EQ(r.points.size(), 4u);
    EXPECT_TRUE(near(r.points[2], {-1, 3}));
    EXPECT_EQ(r.startWidth, 0.2f);
    EXPECT_EQ(r.endWidth, 0.1f);
    EXPECT_EQ(r.startColor, engine::Color::rgba8(0x20, 0x40, 0xC0));
    EXPECT_EQ(r.endColor, r.startColor);
    EXPECT_EQ(r.drawingOrder, 10);
    EXPECT_TRUE(r.material.emission);
    EXPECT_EQ(r.material.emissionColor, r.startColor);
    EXPECT_EQ(pen->GetlistPointCount(), 4);
    // Ink costs 0.04 a unit. The segments are 1, 1 and 2 units long, so 0.16 is used and 0.84 is
    // left.
    EXPECT_NEAR(pen->health, 1 - 0.04f * 4, 1e-4) << "ink for 1 + 1 + 2 units";
    EXPECT_TRUE(world->find("spark")->activeSelf());
    EXPECT_TRUE(near(world->find("spark")->anchoredPosition(), {1, 3})) << "the effect follows the finger";

    ASSERT_EQ(line.childCount(), 3);
    // The third segment runs from (-1, 3) to (1, 3). Its child sits at the midpoint (0, 3), and
    // its box is 2 long and 0.1 thick. The second segment goes straight up, hence its turn of 90
    // degrees.
    engine::Node& third = *line.child(2);
    EXPECT_EQ(third.name(), "Collider");
    EXPECT_TRUE(near(third.anchoredPosition(), {0, 3}));
    EXPECT_NEAR(line.child(1)->localRotation().z, 90, 1e-3) << "its right axis along the segment";
    auto* box = third.behaviour<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(near(box->size, {2, 0.1f}));
    EXPECT_FALSE(box->enabled()) << "off while drawing: a stroke never blocks itself";
    EXPECT_FALSE(scene.physics2d().raycast({0, 4}, {0, -1}, 2));

    up({1, 3});
    EXPECT_TRUE(box->enabled());
    EXPECT_FALSE(world->find("spark")->activeSelf());
    EXPECT_EQ(line.behaviour<engine::Rigidbody2D>(), nullptr) << "no gravity asked for";
    // This is the same ray that found nothing before the lift. It now meets the box's top at 3
    // plus half of its 0.1 thickness.
    auto hit = scene.physics2d().raycast({0, 4}, {0, -1}, 2);
    ASSERT_TRUE(hit) << "the line is solid now";
    EXPECT_NEAR(hit.point.y, 3.05f, 1e-3);
    seconds(1);
    EXPECT_TRUE(near(line.anchoredPosition(), {0, 0})) << "and stays put";
}

TEST_F(DrawLineTest, AFingerHeldStillOrBackOnAPointAddsNothing) {
    // Only a point already on the list is refused. (-1.5, 2) lies on the drawn segment but is no
    // point of it, so it becomes the third point and adds the second segment.
    stroke({{-2, 2}, {-1, 2}, {-1, 2}, {-1, 2}, {-2, 2}, {-1.5f, 2}});
    EXPECT_EQ(pen->GetlistPointCount(), 3) << "(-1, 2) once, and (-2, 2) is already on the line";
    EXPECT_EQ(lines()[0]->childCount(), 2);
}

TEST_F(DrawLineTest, ALineThroughABoxIsBlockedThereShownAsAFailedSegmentWithNoColliderAcross) {
    // The stroke stops left of the crate, so the last good point is (-1, 0.2). The next move would
    // cross it, and the hit is expected on its left edge, at x -0.5.
    stroke({{-2, 0.2f}, {-1, 0.2f}});
    ASSERT_EQ(pen->GetlistPointCount(), 2);
    moveTo(screen({1, 0.2f}));  // across the crate
    EXPECT_EQ(pen->GetlistPointCount(), 2) << "the point beyond is not taken";
    ASSERT_TRUE(pen->failedHit);
    EXPECT_EQ(&pen->failedHit.collider->node(), world->find("crate"));
    EXPECT_NEAR(pen->failedHit.point.x, -0.5f, 1e-3);
    engine::Node* failed = world->find("FailedLine");
    ASSERT_NE(failed, nullptr);
    const engine::Polyline& f = *failed->polyline();
    ASSERT_EQ(f.points.size(), 2u);
    EXPECT_TRUE(near(f.points[0], {-1, 0.2f}));
    EXPECT_TRUE(near(f.points[1], {1, 0.2f}));
    EXPECT_EQ(f.startWidth, 0.1f);
    EXPECT_EQ(f.startColor, engine::Color::rgba8(0xE0, 0x20, 0x20));
    EXPECT_EQ(f.material.emissionColor, f.startColor);
    EXPECT_EQ(lines()[0]->childCount(), 1) << "no collider through the crate";
    EXPECT_EQ(failed->tag, "") << "ClearAll does not count it as a line";

    moveTo(screen({2, 0.2f}));  // still the other side: the segment from the last good point is blocked
    EXPECT_EQ(world->find("FailedLine"), failed) << "one failed segment, moved along";
    EXPECT_TRUE(near(failed->polyline()->points[1], {2, 0.2f}));
    // The way up from (-1, 0.2) stays left of the crate. It is tested from the last good point and
    // not from where the finger was, so the stroke can recover after a block.
    moveTo(screen({-1, 1}));  // back into the open: drawing goes on, the failed segment goes
    EXPECT_EQ(pen->GetlistPointCount(), 3);
    EXPECT_EQ(world->find("FailedLine"), nullptr);

    moveTo(screen({1, 1}));  // over the crate's top edge (0.5): free
    EXPECT_EQ(pen->GetlistPointCount(), 4);
    // From (1, 1) this way enters the crate's right side at (0.5, 0), so a new failed segment must
    // appear.
    moveTo(screen({0, -1}));  // down through the crate
    ASSERT_NE(world->find("FailedLine"), nullptr);
    up({0, -1});
    EXPECT_EQ(world->find("FailedLine"), nullptr) << "gone when the finger lifts";
    EXPECT_EQ(StrokeListener::heard, 0);
}

TEST_F(DrawLineTest, WithColliderLineASegmentGoesThroughSolidsToo) {
    // With this flag on, the crate does not stop the stroke: both points are taken, and the one
    // segment gets its collider straight through it.
    pen->colliderLine = true;
    stroke({{-2, 0}, {2, 0}});
    EXPECT_EQ(pen->GetlistPointCount(), 2);
    EXPECT_EQ(world->find("FailedLine"), nullptr);
    EXPECT_EQ(lines()[0]->childCount(), 1);
}

TEST_F(DrawLineTest, AFinishedLineWithGravityFallsAsOneBodyOntoWhatIsSolidAndItsListenersHearIt) {
    world->createChild("level").addBehaviour<StrokeListener>();
    // The listener subscribes when it starts, so a frame has to pass before the stroke ends or it
    // would miss the call.
    frames(1);
    pen->useGravity = true;
    stroke({{-2, 2}, {-1, 2.5f}, {0, 2}, {1, 2.5f}, {2, 2}});
    up({2, 2});
    EXPECT_EQ(StrokeListener::heard, 1);
    engine::Node& line = *lines()[0];
    auto* body = line.behaviour<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    // Each segment spans 1 across and 0.5 up or down, so it is the root of 1.25, about 1.118 long.
    // Four of them at 0.1 thick give an area of about 0.447, which is the mass at a density of 1.
    EXPECT_NEAR(body->mass(), 0.1f * (2 * std::sqrt(1.25f) + 2 * std::sqrt(1.25f)), 1e-3) << "its boxes weigh it";
    seconds(0.3f);
    EXPECT_LT(line.anchoredPosition().y, -0.1f) << "it falls";
    seconds(3);
    // It came to rest across the crate (top at 0.5) and kept its shape.
    float lowest = 1e9f;
    // The search starts from a very large height so that the first segment always replaces it.
    for (int i = 0; i < line.childCount(); ++i) lowest = std::min(lowest, line.child(i)->worldPosition().y);
    float crateTop = world->find("crate")->localToWorld({0, 0.5f}).y;
    // World positions are in canvas units here, so the allowance of 0.2 camera units is scaled
    // before it is compared.
    EXPECT_GT(lowest, crateTop - 0.2f * camera->canvasUnitsPerWorldUnit());
    EXPECT_EQ(line.childCount(), 4);
    EXPECT_LT(std::abs(body->velocity().y), 0.05f) << "at rest";
}

TEST_F(DrawLineTest, AnOldLineBlocksANewStrokeAcrossIt) {
    stroke({{-2, 3}, {2, 3}});
    up({2, 3});
    // The first line became solid when the finger lifted. The new stroke would cross it at (0, 3),
    // so only its starting point is kept.
    stroke({{0, 4}, {0, 2}});
    EXPECT_EQ(pen->GetlistPointCount(), 1);
    ASSERT_TRUE(pen->failedHit);
    // The hit belongs to a segment child, so the line itself is the parent of the node that was
    // hit.
    EXPECT_EQ(pen->failedHit.collider->node().parent(), lines()[0]);
}

TEST_F(DrawLineTest, AStrokeOfOnePointClearsEveryLineAndTheInkComesBack) {
    stroke({{-2, 3}, {2, 3}});
    up({2, 3});
    stroke({{-2, 2}, {2, 2}});
    up({2, 2});
    ASSERT_EQ(lines().size(), 2u);
    float left = pen->health;
    // Two lines of 4 units cost 0.32, which leaves 0.68.
    EXPECT_NEAR(left, 1 - 0.04f * 8, 1e-4);
    press(screen({-2, -2}));  // a tap: one point, no segment
    lift(screen({-2, -2}));
    EXPECT_TRUE(lines().empty()) << "all of them, the tapped one too";
    EXPECT_EQ(pen->health, left) << "refilled only after 0.2 s";
    seconds(0.2f);
    EXPECT_EQ(pen->health, 1);
    // The ray runs from y 4 down to 1.5, far enough to meet both lines, at 3 and at 2, if a
    // collider had been left behind.
    EXPECT_FALSE(scene.physics2d().raycast({0, 4}, {0, -1}, 2.5f)) << "their colliders went with them";
    EXPECT_EQ(StrokeListener::heard, 0);
}

TEST_F(DrawLineTest, RunningOutOfInkOnlyRaisesTheFlagUntilARefill) {
    // Three units of line cost 0.12, more than the 0.1 left, so the ink ends at about -0.02. It is
    // not held at zero, and the stroke still takes every point.
    pen->health = 0.1f;
    stroke({{-2, 3}, {-1, 3}, {0, 3}, {1, 3}});
    EXPECT_TRUE(pen->LineOutLimit);
    EXPECT_LT(pen->health, 0);
    EXPECT_EQ(pen->GetlistPointCount(), 4) << "drawing goes on";
    up({1, 3});
    // The refill is delayed. The flag still stands after 0.1 seconds and is gone by 0.25, when the
    // ink is full again.
    pen->InItLimeOutLimit();
    seconds(0.1f);
    EXPECT_TRUE(pen->LineOutLimit);
    seconds(0.15f);
    EXPECT_FALSE(pen->LineOutLimit);
    EXPECT_EQ(pen->health, 1);
    EXPECT_EQ(lines().size(), 1u) << "the refill alone clears nothing";
    pen->CostInk(10);
    // Ten units at 0.04 each take 0.4 from a full supply.
    EXPECT_NEAR(pen->health, 0.6f, 1e-5);
}

TEST_F(DrawLineTest, ClearAllWaitsItsDestroyTimeAndALineClearedUnderTheFingerEndsQuietly) {
    // The two checks, at 0.4 and about 0.55 seconds, lie on either side of this delay.
    pen->destoryTime = 0.5f;
    stroke({{-2, 3}, {2, 3}});
    up({2, 3});
    world->find("pen")->broadcast("ClearAll");
    seconds(0.4f);
    EXPECT_EQ(lines().size(), 1u);
    seconds(0.15f);
    EXPECT_TRUE(lines().empty());

    pen->destoryTime = 0;
    stroke({{-2, 3}, {-1, 3}});
    // The stroke loses its line while the finger is still down. The moves and the lift that follow
    // must neither start a new line nor log an error.
    pen->ClearAll();  // by another behaviour, mid-stroke
    moveTo(screen({0, 3}));
    moveTo(screen({1, 3}));
    EXPECT_TRUE(lines().empty());
    up({1, 3});
    EXPECT_TRUE(tp.log.errors.empty());
}

TEST_F(DrawLineTest, ItDrawsOnlyWhileAllowed) {
    // The switch is sent by name, as another behaviour would send it. The same stroke is tried
    // both ways, so the missing line can only be due to the switch.
    world->find("pen")->broadcast("SetDrawStatus", false);
    stroke({{-2, 3}, {2, 3}});
    up({2, 3});
    EXPECT_TRUE(lines().empty());
    world->find("pen")->broadcast("SetDrawStatus", true);
    stroke({{-2, 3}, {2, 3}});
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(DrawLineTest, AListenerWhoseOwnerIsGoneIsNotCalled) {
    engine::Node& level = world->createChild("level");
    level.addBehaviour<StrokeListener>();
    frames(1);
    engine::destroy(&level);
    // The destroyed node is given a frame to go before the stroke begins. The stroke itself still
    // works, and the count stays at 0 because the owner of the callback is gone.
    frames(1);
    stroke({{-2, 3}, {2, 3}});
    up({2, 3});
    EXPECT_EQ(StrokeListener::heard, 0);
    EXPECT_EQ(lines().size(), 1u);
}

}  // namespace
