#pragma once
// Where the 1080 x 1920 reference canvas sits in a window, and how window
// pixels (origin top-left, y down) relate to canvas units (origin at the
// canvas centre, y up) and to the engine's screen pixels (origin
// bottom-left, y up).
#include "engine/math.h"

namespace platform::sdl {

struct Letterbox {
    float scale = 1;         // window pixels per canvas unit
    engine::Vec2 offset;     // the canvas's top-left corner, window pixels
    engine::Vec2 window;     // window size, pixels
    engine::Vec2 canvasPixels() const;  // the canvas's size on screen
};

// The canvas scaled to fit the window and centred; bars fill the rest.
Letterbox letterboxFor(engine::Vec2 windowPixels);
engine::Vec2 canvasToWindow(const Letterbox& box, engine::Vec2 canvas);
engine::Vec2 windowToCanvas(const Letterbox& box, engine::Vec2 windowPixel);
// The engine's screen space is the window's pixels with y flipped.
engine::Vec2 windowToScreen(engine::Vec2 windowPixel, float windowHeight);
// Window events come in points; on high-DPI displays a point is several pixels.
engine::Vec2 pointsToPixels(engine::Vec2 point, engine::Vec2 windowPoints, engine::Vec2 windowPixels);

}  // namespace platform::sdl
