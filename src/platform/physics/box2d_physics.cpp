/*
 * Keeps a Box2D world behind plain integer ids. An id is an index into bodies_ or shapes_, and
 * each fixture carries its own index in its user data, which lets a ray hit be turned back into a
 * shape id. Box2D owns the bodies and fixtures, so whatever destroys one here must also empty its
 * slot, or the id would lead to freed memory. Calls with an unknown or freed id do nothing or
 * return a neutral value such as -1 or 0.
 */
#include "platform/physics/box2d_physics.h"

#include <algorithm>

namespace platform {

namespace {

b2Vec2 toB2(engine::Vec2 v) { return {v.x, v.y}; }
engine::Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType toB2(engine::Physics::BodyType type) {
    switch (type) {
    case engine::Physics::BodyType::Static: return b2_staticBody;
    case engine::Physics::BodyType::Kinematic: return b2_kinematicBody;
    case engine::Physics::BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_staticBody;
}

// Box2D cannot weigh a box without area: the thinnest is half its slop thick.
constexpr float kThinnestHalf = b2_linearSlop / 2;

// The nearest fixture along a ray: each report clips the ray to itself.
class NearestOnRay : public b2RayCastCallback {
public:
    b2Fixture* fixture = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float at) override {
        // Box2D reports fixtures in no set order. After a hit at 0.4, one at 0.7 is passed over
        // and the ray stays cut at 0.4.
        if (at > fraction && fixture) return fraction;
        fixture = f;
        point = p;
        normal = n;
        fraction = at;
        return at;
    }
};

// The first fixture in tree order that holds a point.
class Holding : public b2QueryCallback {
public:
    explicit Holding(b2Vec2 p) : point(p) {}
    b2Vec2 point;
    b2Fixture* fixture = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        // The query offers fixtures whose bounding boxes overlap, so the exact shape is tested
        // here; true asks for the next one, false ends the search.
        if (!f->TestPoint(point)) return true;
        fixture = f;
        return false;
    }
};

}  // namespace

Box2DPhysics::Box2DPhysics() : world_(std::make_unique<b2World>(b2Vec2{0, -9.81f})) {}

Box2DPhysics::~Box2DPhysics() = default;

b2Body* Box2DPhysics::body(BodyId id) const {
    return id >= 0 && static_cast<size_t>(id) < bodies_.size() ? bodies_[static_cast<size_t>(id)] : nullptr;
}

b2Fixture* Box2DPhysics::shape(ShapeId id) const {
    return id >= 0 && static_cast<size_t>(id) < shapes_.size() ? shapes_[static_cast<size_t>(id)] : nullptr;
}

int Box2DPhysics::shapeCount() const {
    return static_cast<int>(std::count_if(shapes_.begin(), shapes_.end(), [](b2Fixture* f) { return f != nullptr; }));
}

void Box2DPhysics::setGravity(engine::Vec2 acceleration) { world_->SetGravity(toB2(acceleration)); }

Box2DPhysics::BodyId Box2DPhysics::createBody(BodyType type, Pose pose, float gravityScale) {
    b2BodyDef def;
    def.type = toB2(type);
    def.position = toB2(pose.position);
    def.angle = pose.angle;
    def.gravityScale = gravityScale;
    bodies_.push_back(world_->CreateBody(&def));
    return static_cast<BodyId>(bodies_.size() - 1);
}

// Must run before the body is destroyed: Box2D frees its fixtures with it, and this walk reads
// their list and user data.
void Box2DPhysics::forgetShapesOf(b2Body* b) {
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        shapes_[static_cast<size_t>(f->GetUserData().pointer)] = nullptr;
}

void Box2DPhysics::destroyBody(BodyId id) {
    b2Body* b = body(id);
    if (!b) return;
    forgetShapesOf(b);
    world_->DestroyBody(b);
    bodies_[static_cast<size_t>(id)] = nullptr;
}

// Moves the body straight to the pose, without sweeping through what lies between; its velocity is
// kept.
void Box2DPhysics::setPose(BodyId id, Pose pose) {
    if (b2Body* b = body(id)) b->SetTransform(toB2(pose.position), pose.angle);
}

Box2DPhysics::Pose Box2DPhysics::pose(BodyId id) const {
    b2Body* b = body(id);
    if (!b) return {};
    return {fromB2(b->GetPosition()), b->GetAngle()};
}

void Box2DPhysics::setVelocity(BodyId id, engine::Vec2 v) {
    if (b2Body* b = body(id)) b->SetLinearVelocity(toB2(v));
}

engine::Vec2 Box2DPhysics::velocity(BodyId id) const {
    b2Body* b = body(id);
    return b ? fromB2(b->GetLinearVelocity()) : engine::Vec2{};
}

// Box2D gives static and kinematic bodies a mass of 0, the same answer as for an unknown id.
float Box2DPhysics::mass(BodyId id) const {
    b2Body* b = body(id);
    return b ? b->GetMass() : 0;
}

Box2DPhysics::ShapeId Box2DPhysics::addBox(BodyId id, const Box& box) {
    b2Body* b = body(id);
    if (!b) return -1;
    b2PolygonShape polygon;
    polygon.SetAsBox(std::max(box.halfSize.x, kThinnestHalf), std::max(box.halfSize.y, kThinnestHalf), toB2(box.centre),
                     box.angle);
    b2FixtureDef def;
    def.shape = &polygon;
    def.density = 1;
    def.friction = kFriction;
    // The slot the fixture is about to take: with three slots so far it gets 3, and the push below
    // puts it there. Nothing may be added to shapes_ in between.
    def.userData.pointer = shapes_.size();
    shapes_.push_back(b->CreateFixture(&def));
    return static_cast<ShapeId>(shapes_.size() - 1);
}

void Box2DPhysics::removeShape(ShapeId id) {
    b2Fixture* f = shape(id);
    if (!f) return;
    // Box2D also works out the body's mass again here, from the boxes that remain.
    f->GetBody()->DestroyFixture(f);
    shapes_[static_cast<size_t>(id)] = nullptr;
}

// Works in two stages, because Box2D's own ray cast does not report a polygon that contains the
// ray's start. A fixture around the start wins with fraction 0; otherwise the nearest one along
// the ray does. For a ray from x = 0 to x = 10 that meets a face at x = 4, the fraction is 0.4.
std::optional<Box2DPhysics::RayHit> Box2DPhysics::rayCast(engine::Vec2 from, engine::Vec2 to) const {
    auto hitOf = [](b2Fixture* f, b2Vec2 point, b2Vec2 normal, float fraction) {
        return RayHit{static_cast<ShapeId>(f->GetUserData().pointer), fromB2(point), fromB2(normal), fraction};
    };
    b2Vec2 a = toB2(from), b = toB2(to);
    Holding start(a);
    b2AABB around;
    around.lowerBound = a - b2Vec2{b2_linearSlop, b2_linearSlop};
    around.upperBound = a + b2Vec2{b2_linearSlop, b2_linearSlop};
    world_->QueryAABB(&start, around);
    if (start.fixture) {
        // Inside from the start: met at once, facing back along the ray.
        b2Vec2 back = a - b;
        // Normalize() returns the old length and leaves a tiny vector unscaled, so a ray with no
        // direction gets a zero normal.
        if (back.Normalize() < b2_epsilon) back = {0, 0};
        return hitOf(start.fixture, a, back, 0);
    }
    // Box2D asserts that a ray has some length, so a point outside all boxes ends here without a
    // hit.
    if ((b - a).LengthSquared() <= b2_epsilon * b2_epsilon) return std::nullopt;
    NearestOnRay nearest;
    world_->RayCast(&nearest, a, b);
    if (!nearest.fixture) return std::nullopt;
    return hitOf(nearest.fixture, nearest.point, nearest.normal, nearest.fraction);
}

void Box2DPhysics::step(float seconds) {
    if (seconds > 0) world_->Step(seconds, kVelocityIterations, kPositionIterations);
}

}  // namespace platform
