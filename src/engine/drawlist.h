#pragma once
// What to paint, in order, in canvas units (origin at the canvas centre, y up).
// Masks clip an item to an axis-aligned box, and ellipse masks also to every
// ellipse of its chain. Items are in tree order, except that within what one
// camera shows polylines with a higher drawing order come later (the other
// items there count as order 0).
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/math.h"
#include "engine/polyline.h"

namespace engine {

class Node;

struct DrawItem {
    enum class Kind { Sprite, Text, Polyline } kind = Kind::Sprite;
    const Node* node = nullptr;
    // Node space (origin at the pivot) to canvas: canvas = m * p + t.
    float m[2][2] = {{1, 0}, {0, 1}};
    Vec2 t;
    Vec2 rectMin;  // the node's rectangle in its own space
    Vec2 size;
    std::string sprite;
    Color color;  // the image's (or the text's) own colour
    float fill = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;
    const Text* text = nullptr;
    const Polyline* polyline = nullptr;
    int order = 0;  // a polyline's drawing order, 0 for the rest
    bool pressed = false;  // a button held down
    bool clipped = false;
    Vec2 clipMin, clipMax;  // canvas-space box (masks are axis-aligned)
    int ellipse = -1;       // the innermost ellipse it is clipped to (index into DrawList::ellipses), or -1
};

// An ellipse mask as drawn: the unit disc mapped to the canvas
// (canvas = m * p + t), so it turns, mirrors and stretches with its node.
struct ClipEllipse {
    float m[2][2] = {{1, 0}, {0, 1}};
    Vec2 t;
    int outer = -1;  // the ellipse this one lies in, or -1: an item is clipped to the whole chain
};

struct DrawList {
    std::vector<DrawItem> items;
    std::vector<ClipEllipse> ellipses;
};

void buildDrawList(const Node& root, DrawList& out);

}  // namespace engine
