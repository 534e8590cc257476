#pragma once
// The engine's 2D physics in the page: the same Box2D (2.4.1) as the desktop,
// compiled to WebAssembly by the box2d-wasm package and reached through the
// page (web/physics.js). Bodies and boxes are as the desktop's adapter makes
// them: box fixtures of density 1 and the same friction, ray casts that meet
// the nearest fixture, or the one a ray starts in, and the same solver passes.
#include <optional>

#include "engine/platform.h"

namespace platform::web {

class BrowserPhysics : public engine::Physics {
public:
    BrowserPhysics();
    ~BrowserPhysics() override;
    BrowserPhysics(const BrowserPhysics&) = delete;
    BrowserPhysics& operator=(const BrowserPhysics&) = delete;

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

private:
    int world_;
};

}  // namespace platform::web
