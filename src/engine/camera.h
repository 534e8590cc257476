#pragma once
// A view of a world. The node a Camera sits on is the root of that world:
// its descendants are placed in world units (y up) rather than canvas units.
// The camera scales its node so that 2 * orthographicSize world units fill
// the canvas's height, with the world's origin at the node's own place, and
// sizes the node's rectangle to what it shows. Drawn lines and 2D physics
// live in such a world; the UI canvas around it keeps its own units.
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace engine {

class Scene;

class Camera final : public Behaviour {
public:
    float orthographicSize = 5;  // world units from the centre of the view to its top

    static void describe(TypeBuilder<Camera>& t);
    // The main camera: the first whose node is active, in tree order; nullptr when none.
    static Camera* main(Scene& scene);

    void setOrthographicSize(float size);
    float canvasUnitsPerWorldUnit() const;
    // Screen pixels (y up) to a point of this camera's world and back.
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;
    // A point of the world in canvas space, for placing a node anywhere in the tree there.
    Vec3 worldToCanvas(Vec2 world) const;

protected:
    void onCreated() override;

private:
    void apply();
};

}  // namespace engine
