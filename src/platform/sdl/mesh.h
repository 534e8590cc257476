#pragma once
// Sprites as triangles in the node's own space, before they reach the
// renderer: vector shapes, textured quads, and the cut of a fill amount.
#include <vector>

#include "engine/components.h"
#include "engine/math.h"
#include "platform/sdl/sprite_catalogue.h"

namespace platform::sdl {

struct MeshVertex {
    engine::Vec2 pos;
    engine::Color color;
    engine::Vec2 uv;  // texture coordinates, (0, 0) top left
};

// Three vertices per triangle.
using Mesh = std::vector<MeshVertex>;

// A vector shape filling the box. pixelsPerUnit picks how finely curves are cut.
Mesh shapeMesh(const SpriteDef& def, engine::Vec2 boxMin, engine::Vec2 boxSize, float pixelsPerUnit);
// A rectangle showing a whole texture.
Mesh texturedQuad(engine::Vec2 boxMin, engine::Vec2 boxSize, engine::Color color = engine::Color::white());
// A ring between two radii around a centre, for overlays in any space.
Mesh ringMesh(engine::Vec2 centre, float innerRadius, float outerRadius, engine::Color color, int segments);
// Keeps the part of the mesh that a fill amount shows: the left part
// (Horizontal), the bottom part (Vertical) or a pie starting at the top and
// going clockwise (Radial), each a fraction of the box.
void cutToFill(Mesh& mesh, engine::Vec2 boxMin, engine::Vec2 boxSize, engine::FillMethod method, float amount);

}  // namespace platform::sdl
