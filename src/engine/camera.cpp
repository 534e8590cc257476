/*
 * Turns orthographicSize into the node's scale and size, on creation and on each
 * setOrthographicSize; the point conversions then use the node's own transforms.
 */
#include "engine/camera.h"

#include "engine/node.h"
#include "engine/scene.h"

namespace engine {

ENGINE_REGISTER(Camera);

void Camera::describe(TypeBuilder<Camera>& t) { t.field("orthographicSize", &Camera::orthographicSize); }

Camera* Camera::main(Scene& scene) { return scene.findActive<Camera>(); }

void Camera::onCreated() { apply(); }

void Camera::setOrthographicSize(float size) {
    orthographicSize = size;
    apply();
}

float Camera::canvasUnitsPerWorldUnit() const {
    // On a canvas 1000 high, size 5 gives 1000 / 2 / 5 = 100; sizes of 0 or less give 1.
    return orthographicSize > 0 ? Scene::kCanvas.y / 2 / orthographicSize : 1;
}

void Camera::apply() {
    if (orthographicSize <= 0) logError(node().path() + ": Camera: orthographicSize must be above 0");
    float s = canvasUnitsPerWorldUnit();
    node().setLocalScale({s, s, 1});
    // Divided by the scale, so the scaled rectangle comes out at canvas size again.
    node().setSize(Scene::kCanvas / s);
}

Vec2 Camera::screenToWorld(Vec2 screen) const { return node().screenToLocal(screen); }

Vec2 Camera::worldToScreen(Vec2 world) const { return node().localToScreen(world); }

Vec3 Camera::worldToCanvas(Vec2 world) const { return node().localToWorld(world); }

}  // namespace engine
