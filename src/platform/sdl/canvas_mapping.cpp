/*
 * Converts points between window pixels, canvas units and the engine's screen pixels. letterboxFor
 * works out one scale and a centring offset, and canvasToWindow and windowToCanvas apply that same
 * box in opposite directions, so each undoes the other.
 */
#include "platform/sdl/canvas_mapping.h"

#include <algorithm>

#include "engine/scene.h"

namespace platform::sdl {

using engine::Scene;
using engine::Vec2;

Vec2 Letterbox::canvasPixels() const { return Scene::kCanvas * scale; }

Letterbox letterboxFor(Vec2 windowPixels) {
    Letterbox box;
    box.window = windowPixels;
    // The smaller ratio lets the whole canvas fit: a 1080 x 960 window gives min(1, 0.5) = 0.5, a
    // 540 x 960 canvas and an offset of (270, 0).
    box.scale = std::min(windowPixels.x / Scene::kCanvas.x, windowPixels.y / Scene::kCanvas.y);
    box.offset = (windowPixels - box.canvasPixels()) / 2;
    return box;
}

Vec2 canvasToWindow(const Letterbox& box, Vec2 canvas) {
    Vec2 half = Scene::kCanvas / 2;
    return {box.offset.x + (canvas.x + half.x) * box.scale, box.offset.y + (half.y - canvas.y) * box.scale};
}

Vec2 windowToCanvas(const Letterbox& box, Vec2 windowPixel) {
    Vec2 half = Scene::kCanvas / 2;
    Vec2 local = (windowPixel - box.offset) / box.scale;
    return {local.x - half.x, half.y - local.y};
}

Vec2 windowToScreen(Vec2 windowPixel, float windowHeight) { return {windowPixel.x, windowHeight - windowPixel.y}; }

Vec2 pointsToPixels(Vec2 point, Vec2 windowPoints, Vec2 windowPixels) {
    if (windowPoints.x <= 0 || windowPoints.y <= 0) return point;
    return {point.x * windowPixels.x / windowPoints.x, point.y * windowPixels.y / windowPoints.y};
}

}  // namespace platform::sdl
