#pragma once
// The engine's 2D physics on Box2D: one world with gravity, bodies with box
// fixtures of density 1 (so a dynamic body's mass follows its boxes), ray
// casts that report the nearest fixture, and the fixed step.
#include <box2d/box2d.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/platform.h"

namespace platform {

class Box2DPhysics : public engine::Physics {
public:
    // Box2D's usual solver passes for a step.
    static constexpr int kVelocityIterations = 8, kPositionIterations = 3;
    static constexpr float kFriction = 0.4f;

    Box2DPhysics();
    ~Box2DPhysics() override;
    Box2DPhysics(const Box2DPhysics&) = delete;
    Box2DPhysics& operator=(const Box2DPhysics&) = delete;

    void setGravity(engine::Vec2 acceleration) override;
    BodyId createBody(BodyType type, Pose pose, float gravityScale) override;
    void destroyBody(BodyId body) override;
    void setPose(BodyId body, Pose pose) override;
    Pose pose(BodyId body) const override;
    void setVelocity(BodyId body, engine::Vec2 velocity) override;
    engine::Vec2 velocity(BodyId body) const override;
    float mass(BodyId body) const override;
    ShapeId addBox(BodyId body, const Box& box) override;
    void removeShape(ShapeId shape) override;
    std::optional<RayHit> rayCast(engine::Vec2 from, engine::Vec2 to) const override;
    void step(float seconds) override;

    int bodyCount() const { return world_->GetBodyCount(); }
    int shapeCount() const;

private:
    b2Body* body(BodyId id) const;
    b2Fixture* shape(ShapeId id) const;
    void forgetShapesOf(b2Body* b);

    std::unique_ptr<b2World> world_;
    // Slots by id; a freed slot stays empty, so an old id never names a new thing.
    std::vector<b2Body*> bodies_;
    std::vector<b2Fixture*> shapes_;
};

}  // namespace platform
