/*
 * Points the platform's physics at the host's own member, then builds the scene from it and gives
 * it the canvas size.
 */
#include "platform/web/web_host.h"

namespace platform::web {

namespace {

engine::Platform withPhysics(engine::Platform p, engine::Physics& physics) {
    p.physics = &physics;
    return p;
}

}  // namespace

WebHost::WebHost(engine::Platform platform) : scene_(withPhysics(platform, physics_)) {
    scene_.setScreenSize(engine::Scene::kCanvas);
}

}  // namespace platform::web
