#pragma once
// Sprites as triangles in the node's own space, before they reach the
// renderer: vector shapes, textured quads, and the cut of a fill amount.
#include <vector>

#include "engine/components.h"
#include "engine/math.h"
#include "engine/polyline.h"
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
// A polyline as triangles in its node's space, appended to out: a band whose
// width and colour run from its start's to its end's along its length (the
// material's colour multiplying), with round joins and flat ends. `widen`
// scales the widths; a `paint` colour replaces the line's own (for a glow).
void polylineMesh(const engine::Polyline& line, float pixelsPerUnit, Mesh& out, float widen = 1,
                  const engine::Color* paint = nullptr);
// Cuts triangles to convex regions. It keeps its working space between
// calls, so that clipping every frame allocates nothing once warm.
class Clipper {
public:
    // The parts of `in` inside a convex polygon (either winding), appended to out.
    void toConvex(const Mesh& in, const std::vector<engine::Vec2>& region, Mesh& out);
    // The parts of `in` inside the ellipse that p -> m p + t makes of the unit
    // disc, drawn as a polygon of `segments` sides; out is replaced.
    void toEllipse(const Mesh& in, const float m[2][2], engine::Vec2 t, int segments, Mesh& out);

private:
    void triangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const std::vector<engine::Vec2>& region,
                  float winding, Mesh& out);
    std::vector<MeshVertex> poly_, next_;
    std::vector<engine::Vec2> disc_;  // the unit polygon last asked for
    Mesh unit_;
};

// Keeps the part of the mesh that a fill amount shows: the left part
// (Horizontal), the bottom part (Vertical) or a pie starting at the top and
// going clockwise (Radial), each a fraction of the box.
void cutToFill(Mesh& mesh, engine::Vec2 boxMin, engine::Vec2 boxSize, engine::FillMethod method, float amount);

}  // namespace platform::sdl
