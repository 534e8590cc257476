/*
 * Turns a held pointer into a polyline under the main camera's node. onFrame() starts a stroke on
 * the press, extends it while held and finishes it on release. Each new point is checked by a
 * raycast from the last accepted one: a clear path costs ink and adds a point and a collider
 * segment, a blocked one shows only a failed line. A finished stroke switches on its colliders,
 * may get a rigid body, and fires finishDraw. Lines are held by Ref because ClearAll() can destroy
 * them in the middle of a stroke.
 */
#include "props/draw_line.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"

ENGINE_REGISTER(DrawLine);

namespace {
constexpr float kDegrees = 57.29577951308232f;
}

void DrawLine::describe(engine::TypeBuilder<DrawLine>& t) {
    t.field("line", &DrawLine::line).required();
    t.field("lineFX", &DrawLine::lineFX).required();
    t.field("lineStartWidth", &DrawLine::lineStartWidth);
    t.field("lineEndWidth", &DrawLine::lineEndWidth);
    t.field("useGravity", &DrawLine::useGravity);
    t.field("lineColor", &DrawLine::lineColor).required();
    t.field("useCollider", &DrawLine::useCollider);
    t.field("needChild", &DrawLine::needChild);
    t.field("colliderLine", &DrawLine::colliderLine);
    t.field("destoryTime", &DrawLine::destoryTime);
    t.field("failedLineColor", &DrawLine::failedLineColor).required();
    t.field("health", &DrawLine::health);
    t.field("inkCostSpeed", &DrawLine::inkCostSpeed);
    t.field("canDraw", &DrawLine::canDraw);
    t.method("SetDrawStatus", &DrawLine::SetDrawStatus);
    t.method("ClearAll", &DrawLine::ClearAll);
    t.method("InItLimeOutLimit", &DrawLine::InItLimeOutLimit);
    t.method("CostInk", &DrawLine::CostInk);
}

void DrawLine::SetDrawStatus(bool on) { canDraw = on; }

void DrawLine::CostInk(float amount) {
    // Ink is charged by length: with inkCostSpeed 0.1, a segment 2 units long takes 0.2 from
    // health.
    health -= inkCostSpeed * amount;
    if (health <= 0) LineOutLimit = true;
}

void DrawLine::InItLimeOutLimit() {
    after(kRefillSeconds, [this] {
        health = 1;
        LineOutLimit = false;
    });
}

void DrawLine::ClearAll() {
    // Lines are collected now and destroyed perhaps later, so Refs are kept instead of raw
    // pointers. A line drawn during the delay is not in the list and survives.
    std::vector<engine::Ref<engine::Node>> lines;
    for (engine::Node* n : scene().root().findTagged(kLineTag)) lines.emplace_back(n);
    auto destroyAll = [lines] {
        for (const auto& l : lines) engine::destroy(l.get());
    };
    if (destoryTime > 0) after(destoryTime, destroyAll);
    else destroyAll();
    // The refill delay counts from this call, not from when the lines go.
    InItLimeOutLimit();
}

engine::Polyline* DrawLine::currentLineRenderer() const {
    engine::Node* n = currentLine.get();
    return n ? n->polyline() : nullptr;
}

engine::Polyline* DrawLine::failedLineRenderer() const {
    engine::Node* n = failedLine.get();
    return n ? n->polyline() : nullptr;
}

engine::Camera* DrawLine::camera() {
    engine::Camera* c = engine::Camera::main(scene());
    if (!c) engine::logError(node().path() + ": DrawLine: no camera in the scene to draw in");
    return c;
}

void DrawLine::onFrame() {
    if (!canDraw) return;
    const engine::Input& in = scene().input();
    // Press, hold and release are tested in this order, so a press and release within one frame
    // still start and end a stroke.
    if (in.pointerDownThisFrame()) startStroke();
    if (in.pointerHeld() && isHolding) hold(in.pointerPosition());
    if (in.pointerUpThisFrame() && isHolding) endStroke();
}

void DrawLine::startStroke() {
    engine::Camera* cam = camera();
    if (!cam) return;
    isHolding = true;
    // Points of the previous stroke must go, or the first point would be joined to its end and old
    // positions would be skipped as repeats.
    listPoint.clear();
    engine::Node& n = cam->node().createChild("Line");
    n.tag = kLineTag;
    engine::Polyline& r = n.addPolyline();
    r.material = {line, true, lineColor};
    r.startWidth = lineStartWidth;
    r.endWidth = lineEndWidth;
    r.startColor = r.endColor = lineColor;
    r.drawingOrder = kLineDrawingOrder;
    currentLine = &n;
}

// The line's points are the world's: a new line sits at the world's origin.
void DrawLine::append(engine::Polyline& renderer, engine::Vec2 p) {
    listPoint.push_back(p);
    // Keeps the renderer's point count equal to listPoint's.
    renderer.points.resize(listPoint.size());
    renderer.points.back() = p;
}

void DrawLine::hold(engine::Vec2 screen) {
    engine::Camera* cam = camera();
    if (!cam) return;
    engine::Vec2 p = cam->screenToWorld(screen);
    // The effect follows the finger before any test below, so it moves even where no line can be
    // drawn.
    lineFX->setWorldPosition(cam->worldToCanvas(p));
    lineFX->setActive(true);
    // A point already in the stroke is skipped. This covers a resting finger, and keeps a
    // zero-length segment out of the raycast.
    if (std::find(listPoint.begin(), listPoint.end(), p) != listPoint.end()) return;
    engine::Polyline* renderer = currentLineRenderer();
    if (!renderer) return;  // its line was cleared under the finger
    // The first point has nothing to join, so it costs no ink and gets no segment.
    if (listPoint.empty()) {
        append(*renderer, p);
        return;
    }
    engine::Vec2 q = listPoint.back();
    float length = engine::distance(q, p);
    failedHit = scene().physics2d().raycast(q, p - q, length);
    // colliderLine accepts the segment even when the ray hits something. When refused, p is not
    // stored, so the next frame tries again from the same q and the line resumes once the way is
    // clear.
    if (colliderLine || !failedHit) {
        CostInk(length);
        append(*renderer, p);
        addSegment(*cam, q, p);
        dropFailed();
    } else {
        showFailed(*cam, q, p);
    }
}

// A child per segment, at its middle and turned along it, with a thin box
// that stays off until the stroke ends (so the stroke never blocks itself).
void DrawLine::addSegment(engine::Camera& cam, engine::Vec2 q, engine::Vec2 p) {
    if (!needChild) return;
    // hold() has already found this line's renderer, so the Ref is alive here.
    engine::Node& l = *currentLine.get();
    engine::Node& c = l.createChild("Collider");
    c.setLocalPosition(l.worldToLocal(cam.worldToCanvas((q + p) / 2)));
    engine::Vec2 d = p - q;
    // The line's own z rotation is subtracted so that the segment's angle holds in the world. From
    // (0, 0) to (2, 2) the angle is 45 degrees, and on a line turned by 10 the child gets 35.
    c.setLocalRotation({0, 0, std::atan2(d.y, d.x) * kDegrees - l.rawLocalRotation().z});
    currentColliderObject = &c;
    if (!useCollider) return;
    auto& box = c.addBehaviour<engine::BoxCollider2D>();
    box.size = {d.length(), kColliderThickness};
    box.setEnabled(false);
    currentBoxCollider2D = &box;
}

void DrawLine::showFailed(engine::Camera& cam, engine::Vec2 q, engine::Vec2 p) {
    // One failed line is reused while the way stays blocked; only its two end points change.
    if (!failedLine) {
        engine::Node& f = cam.node().createChild("FailedLine");
        engine::Polyline& r = f.addPolyline();
        r.material = {line, true, failedLineColor};
        r.startWidth = r.endWidth = kFailedWidth;
        r.startColor = r.endColor = failedLineColor;
        failedLine = &f;
    }
    failedLineRenderer()->points = {q, p};
}

void DrawLine::dropFailed() {
    if (!failedLine) return;
    // Destroys the node first and then empties the Ref, so the next blocked segment makes a new
    // one.
    engine::destroy(failedLine.get());
    failedLine.reset();
}

void DrawLine::endStroke() {
    isHolding = false;
    lineFX->setActive(false);
    dropFailed();
    engine::Node* l = currentLine.get();
    // A tap leaves a line without children, and so does every stroke when needChild is off. Such a
    // stroke clears all tagged lines, not just its own, starts a refill and does not fire
    // finishDraw. The same happens when the line was destroyed under the finger.
    if (!l || l->childCount() == 0) {
        ClearAll();
        return;
    }
    // The boxes were made disabled so that the stroke's own raycasts would not hit them; from here
    // on they block later strokes.
    if (useCollider)
        for (int i = 0; i < l->childCount(); ++i)
            if (auto* box = l->child(i)->behaviour<engine::BoxCollider2D>()) box->setEnabled(true);
    // The body is added only now, so the line does not fall while it is being drawn.
    if (useGravity) l->addBehaviour<engine::Rigidbody2D>();
    finishDraw.invoke();
}
