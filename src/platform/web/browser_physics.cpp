/*
 * Forwards physics operations to a JavaScript world in the page, named by the integer world_ that
 * the constructor obtains and the destructor closes. Vectors and poses are split into floats on
 * the way out. Single numbers come back as return values; larger results are written by JavaScript
 * into a float array on the caller's stack, with a return of 0 meaning there was nothing to write.
 */
#include "platform/web/browser_physics.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, rt_physics_world, (), { return Module.rtHost.physics.world(); });
EM_JS(void, rt_physics_close, (int w), { Module.rtHost.physics.close(w); });
EM_JS(void, rt_physics_gravity, (int w, float x, float y), { Module.rtHost.physics.gravity(w, x, y); });
// type is the numeric value of BodyType, so the page must number the kinds in the same way.
EM_JS(int, rt_physics_body, (int w, int type, float x, float y, float angle, float gravityScale), {
    return Module.rtHost.physics.body(w, type, x, y, angle, gravityScale);
});
EM_JS(void, rt_physics_destroy, (int w, int body), { Module.rtHost.physics.destroy(w, body); });
EM_JS(void, rt_physics_place, (int w, int body, float x, float y, float angle), {
    Module.rtHost.physics.place(w, body, x, y, angle);
});
// Writes x, y, angle; false for a body it does not have.
EM_JS(int, rt_physics_pose, (int w, int body, float* out), {
    const p = Module.rtHost.physics.pose(w, body);
    if (!p) return 0;
    HEAPF32.set(p, out >> 2);
    return 1;
});
EM_JS(void, rt_physics_push, (int w, int body, float x, float y), { Module.rtHost.physics.push(w, body, x, y); });
// HEAPF32 is indexed by floats, not bytes, hence out >> 2: address 1024 is index 256. set copies
// the whole array, so the page must give exactly as many numbers as the caller's buffer holds, 2
// here.
EM_JS(int, rt_physics_velocity, (int w, int body, float* out), {
    const v = Module.rtHost.physics.velocity(w, body);
    if (!v) return 0;
    HEAPF32.set(v, out >> 2);
    return 1;
});
EM_JS(float, rt_physics_mass, (int w, int body), { return Module.rtHost.physics.mass(w, body); });
EM_JS(int, rt_physics_box, (int w, int body, float cx, float cy, float hx, float hy, float angle), {
    return Module.rtHost.physics.box(w, body, cx, cy, hx, hy, angle);
});
EM_JS(void, rt_physics_unbox, (int w, int shape), { Module.rtHost.physics.unbox(w, shape); });
// Writes shape, x, y, normal x, normal y, fraction; false when the ray meets nothing.
EM_JS(int, rt_physics_ray, (int w, float ax, float ay, float bx, float by, float* out), {
    const hit = Module.rtHost.physics.ray(w, ax, ay, bx, by);
    if (!hit) return 0;
    HEAPF32.set(hit, out >> 2);
    return 1;
});
EM_JS(void, rt_physics_step, (int w, float seconds), { Module.rtHost.physics.step(w, seconds); });
// clang-format on

namespace platform::web {

BrowserPhysics::BrowserPhysics() : world_(rt_physics_world()) {}

BrowserPhysics::~BrowserPhysics() { rt_physics_close(world_); }

void BrowserPhysics::setGravity(engine::Vec2 a) { rt_physics_gravity(world_, a.x, a.y); }

BrowserPhysics::BodyId BrowserPhysics::createBody(BodyType type, Pose pose, float gravityScale) {
    return rt_physics_body(world_, static_cast<int>(type), pose.position.x, pose.position.y, pose.angle, gravityScale);
}

void BrowserPhysics::destroyBody(BodyId body) { rt_physics_destroy(world_, body); }

void BrowserPhysics::setPose(BodyId body, Pose pose) {
    rt_physics_place(world_, body, pose.position.x, pose.position.y, pose.angle);
}

BrowserPhysics::Pose BrowserPhysics::pose(BodyId body) const {
    float p[3];
    // p is uninitialised until the page has written it, so it is read only after a nonzero answer;
    // a body the page does not have gives a default Pose.
    if (!rt_physics_pose(world_, body, p)) return {};
    return {{p[0], p[1]}, p[2]};
}

void BrowserPhysics::setVelocity(BodyId body, engine::Vec2 v) { rt_physics_push(world_, body, v.x, v.y); }

engine::Vec2 BrowserPhysics::velocity(BodyId body) const {
    float v[2];
    if (!rt_physics_velocity(world_, body, v)) return {};
    return {v[0], v[1]};
}

float BrowserPhysics::mass(BodyId body) const { return rt_physics_mass(world_, body); }

// Sizes go over as halves: a box 2 wide and 1 high is passed as 1 and 0.5.
BrowserPhysics::ShapeId BrowserPhysics::addBox(BodyId body, const Box& box) {
    return rt_physics_box(world_, body, box.centre.x, box.centre.y, box.halfSize.x, box.halfSize.y, box.angle);
}

void BrowserPhysics::removeShape(ShapeId shape) { rt_physics_unbox(world_, shape); }

std::optional<BrowserPhysics::RayHit> BrowserPhysics::rayCast(engine::Vec2 from, engine::Vec2 to) const {
    float hit[6];
    if (!rt_physics_ray(world_, from.x, from.y, to.x, to.y, hit)) return std::nullopt;
    // The indices follow the order rt_physics_ray writes: shape, point, normal, fraction. The
    // shape arrives as a float like the rest and is cast back to its id.
    return RayHit{static_cast<ShapeId>(hit[0]), {hit[1], hit[2]}, {hit[3], hit[4]}, hit[5]};
}

void BrowserPhysics::step(float seconds) {
    // Zero and negative times are dropped, and NaN too, since NaN > 0 is false, so the page sees
    // only positive steps.
    if (seconds > 0) rt_physics_step(world_, seconds);
}

}  // namespace platform::web
