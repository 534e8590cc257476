/*
 * Builds triangle lists, three vertices to a triangle, for sprite shapes, polylines, quads and
 * rings, and cuts such lists to a region. shapeMesh picks an outline by kind and passes it to
 * helpers that fill it or stroke it, with Paint giving each vertex its colour. cutToFill turns a
 * fill amount into convex regions and sends the mesh through Clipper::toConvex once for each.
 * Clipper::toEllipse cuts in the space of a unit disc and maps the result back. A Clipper keeps
 * its working buffers between calls, so two threads must not use one at once.
 */
#include "platform/sdl/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::sdl {

using engine::Color;
using engine::FillMethod;
using engine::Vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// With y up this is positive when b lies counter-clockwise of a; the side tests, turns and areas
// below rest on that sign.
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Position, colour and texture coordinates share one t, so a cut edge keeps the gradient and the
// picture in place.
MeshVertex mix(const MeshVertex& a, const MeshVertex& b, float t) {
    return {a.pos + (b.pos - a.pos) * t, mix(a.color, b.color, t), a.uv + (b.uv - a.uv) * t};
}

// Colour of a point: flat, or a vertical gradient over the box.
struct Paint {
    Color bottom, top;
    float y0 = 0, height = 1;
    // Points outside the box take the nearer end's colour. With y0 = 100 and height = 200, a point
    // at y = 150 is a quarter of the way from bottom to top.
    Color at(Vec2 p) const { return mix(bottom, top, height > 0 ? std::clamp((p.y - y0) / height, 0.0f, 1.0f) : 0.0f); }
    static Paint flat(Color c) { return {c, c}; }
};

void triangle(Mesh& out, const Paint& paint, Vec2 a, Vec2 b, Vec2 c) {
    out.push_back({a, paint.at(a), {}});
    out.push_back({b, paint.at(b), {}});
    out.push_back({c, paint.at(c), {}});
}

// A convex outline filled from its centroid.
void fan(Mesh& out, const Paint& paint, const std::vector<Vec2>& outline) {
    Vec2 centre;
    for (Vec2 p : outline) centre += p;
    // The mean of the points lies within a convex outline, which is why a concave one cannot be
    // filled this way.
    centre = centre / static_cast<float>(outline.size());
    for (size_t i = 0; i < outline.size(); ++i) triangle(out, paint, centre, outline[i], outline[(i + 1) % outline.size()]);
}

// Two outlines with the same number of points, the band between them.
void band(Mesh& out, const Paint& paint, const std::vector<Vec2>& outer, const std::vector<Vec2>& inner) {
    for (size_t i = 0; i < outer.size(); ++i) {
        size_t j = (i + 1) % outer.size();
        // Each quad is split along the line from outer[i] to inner[j]; j wraps round to close the
        // band.
        triangle(out, paint, outer[i], outer[j], inner[j]);
        triangle(out, paint, outer[i], inner[j], inner[i]);
    }
}

int segmentsFor(float radiusPixels, int minimum, int maximum) {
    // One segment for every three pixels of radius, within the limits: 30 pixels give 10.
    return std::clamp(static_cast<int>(std::ceil(radiusPixels / 3)), minimum, maximum);
}

// A rounded rectangle's outline, counter-clockwise, the same point count for
// any radius so that an outline and its inset pair up.
std::vector<Vec2> roundRectOutline(Vec2 min, Vec2 size, float radius, int perCorner) {
    // An inset can ask for a negative radius. It becomes 0, and the corner's points then coincide
    // but keep their number: perCorner = 4 always gives 20 points.
    radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) / 2);
    const Vec2 centres[4] = {{min.x + size.x - radius, min.y + radius},
                             {min.x + size.x - radius, min.y + size.y - radius},
                             {min.x + radius, min.y + size.y - radius},
                             {min.x + radius, min.y + radius}};
    std::vector<Vec2> pts;
    for (int corner = 0; corner < 4; ++corner) {
        // Corner 0 is at the right with the smallest y and starts at -90 degrees; each next one
        // starts a quarter turn on, matching the order of centres.
        float start = -kPi / 2 + corner * kPi / 2;
        for (int k = 0; k <= perCorner; ++k) {
            float a = start + (kPi / 2) * static_cast<float>(k) / static_cast<float>(perCorner);
            pts.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    }
    return pts;
}

std::vector<Vec2> ellipseOutline(Vec2 centre, Vec2 radii, int segments) {
    std::vector<Vec2> pts;
    // The first point is not repeated at the end, as the users of an outline wrap round
    // themselves.
    for (int k = 0; k < segments; ++k) {
        float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
        pts.push_back(centre + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y});
    }
    return pts;
}

// The shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one.
float signedArea(const std::vector<Vec2>& pts) {
    float a = 0;
    for (size_t i = 0; i < pts.size(); ++i) a += cross(pts[i], pts[(i + 1) % pts.size()]);
    return a / 2;
}

// a, b, c must run counter-clockwise. A point on an edge counts as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

// Ear clipping: polygons in the catalogue may be concave.
void polygonFill(Mesh& out, const Paint& paint, std::vector<Vec2> pts) {
    // The corner and inside tests below expect counter-clockwise order. pts is a copy, so the
    // caller's order stays as it was.
    if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    std::vector<size_t> idx(pts.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    size_t guard = idx.size() * idx.size();
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            Vec2 a = pts[idx[(i + idx.size() - 1) % idx.size()]], b = pts[idx[i]], c = pts[idx[(i + 1) % idx.size()]];
            if (cross(b - a, c - b) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            // Points at the same place as a corner are passed over, or a repeated vertex would
            // block every ear that touches it.
            for (size_t k : idx)
                if (pts[k] != a && pts[k] != b && pts[k] != c && insideTriangle(pts[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            triangle(out, paint, a, b, c);
            // Only the index goes; the search then starts afresh, since removing a point changes
            // its neighbours' corners.
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting outline: draw what was found
    }
    // Fewer than three points draw nothing, and neither does what remains when the loop broke off
    // with more than three.
    if (idx.size() == 3) triangle(out, paint, pts[idx[0]], pts[idx[1]], pts[idx[2]]);
}

// The unit normal to the left of d, or zero when d has no length.
Vec2 normalOf(Vec2 d) {
    float len = d.length();
    return len > 0 ? Vec2{-d.y / len, d.x / len} : Vec2{0, 0};
}

// A thick line along a closed outline, mitred at the corners.
void closedStroke(Mesh& out, const Paint& paint, const std::vector<Vec2>& pts, float width) {
    std::vector<Vec2> outer, inner;
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = pts[(i + n - 1) % n], p = pts[i], next = pts[(i + 1) % n];
        Vec2 n1 = normalOf(p - prev), n2 = normalOf(next - p);
        Vec2 miter = n1 + n2;
        float len = miter.length();
        // At a hairpin the two normals cancel and the mitre has no direction, so the first normal
        // stands in.
        miter = len > 1e-4f ? miter / len : n1;
        float along = miter.x * n1.x + miter.y * n1.y;
        float reach = width / 2 / std::max(along, 0.25f);  // long spikes are cut at four half-widths
        // This side is left of the direction of travel, which is the inside of a counter-clockwise
        // outline; band() fills between the two either way.
        outer.push_back(p + miter * reach);
        inner.push_back(p - miter * reach);
    }
    band(out, paint, outer, inner);
}

void lineWithRoundEnds(Mesh& out, const Paint& paint, Vec2 from, Vec2 to, float width, float pixelsPerUnit) {
    float r = width / 2;
    Vec2 n = normalOf(to - from) * r;
    // Equal ends have no direction; any normal will do, and the two caps make a dot.
    if (n == Vec2{0, 0}) n = {0, r};
    triangle(out, paint, from + n, from - n, to - n);
    triangle(out, paint, from + n, to - n, to + n);
    int segs = segmentsFor(r * pixelsPerUnit, 3, 24);
    for (int end = 0; end < 2; ++end) {
        Vec2 c = end == 0 ? from : to;
        // n points left of the line, so half a turn counter-clockwise from it goes round behind
        // `from`; the other cap starts on the opposite side and goes round beyond `to`.
        float base = std::atan2(n.y, n.x) + (end == 0 ? 0 : kPi);
        for (int k = 0; k < segs; ++k) {
            float a0 = base + kPi * static_cast<float>(k) / static_cast<float>(segs);
            float a1 = base + kPi * static_cast<float>(k + 1) / static_cast<float>(segs);
            triangle(out, paint, c, c + Vec2{std::cos(a0), std::sin(a0)} * r, c + Vec2{std::cos(a1), std::sin(a1)} * r);
        }
    }
}

}  // namespace

Mesh shapeMesh(const SpriteDef& def, Vec2 min, Vec2 size, float pixelsPerUnit) {
    Mesh out;
    // Half the shorter side is the limit, or the inner outline would turn inside out: a 10 x 4 box
    // with a border of 5 uses 2.
    const float bw = std::min(def.borderWidth, std::min(size.x, size.y) / 2);
    const Paint fill = Paint::flat(def.color), border = Paint::flat(def.border);
    switch (def.kind) {
    case SpriteDef::Kind::Emoji:
    case SpriteDef::Kind::Svg: break;  // textures, not shapes
    case SpriteDef::Kind::RoundRect:
    case SpriteDef::Kind::Gradient: {
        // Taken once from the outer radius, as band() needs both outlines to have the same count.
        int perCorner = segmentsFor(def.radius * pixelsPerUnit, 1, 16);
        Paint paint = def.kind == SpriteDef::Kind::Gradient ? Paint{def.bottom, def.top, min.y, size.y} : fill;
        // A gradient goes to the other branch whatever its border width, so it has no border.
        if (bw > 0 && def.kind == SpriteDef::Kind::RoundRect) {
            auto outer = roundRectOutline(min, size, def.radius, perCorner);
            auto inner = roundRectOutline(min + Vec2{bw, bw}, size - Vec2{bw, bw} * 2, def.radius - bw, perCorner);
            fan(out, paint, inner);
            band(out, border, outer, inner);
        } else {
            fan(out, paint, roundRectOutline(min, size, def.radius, perCorner));
        }
        break;
    }
    case SpriteDef::Kind::Ellipse: {
        Vec2 radii = size / 2, centre = min + radii;
        // Doubling the radius gives finer steps than the corners have: 60 pixels make 40 segments.
        int segs = segmentsFor(std::max(radii.x, radii.y) * pixelsPerUnit * 2, 16, 128);
        auto outer = ellipseOutline(centre, radii, segs);
        if (bw > 0) {
            auto inner = ellipseOutline(centre, radii - Vec2{bw, bw}, segs);
            fan(out, fill, inner);
            band(out, border, outer, inner);
        } else {
            fan(out, fill, outer);
        }
        break;
    }
    case SpriteDef::Kind::Polygon: {
        std::vector<Vec2> pts;
        for (Vec2 p : def.points) pts.push_back(min + Vec2{p.x * size.x, p.y * size.y});
        polygonFill(out, fill, pts);
        // The stroke is centred on the outline, half of it outside, unlike the borders above that
        // lie within the box. It comes after the fill so as to cover its edge.
        if (bw > 0) closedStroke(out, border, pts, bw);
        break;
    }
    case SpriteDef::Kind::Line:
        // The ends are fractions of the box, but the width is used as it stands, unscaled.
        lineWithRoundEnds(out, fill, min + Vec2{def.from.x * size.x, def.from.y * size.y},
                          min + Vec2{def.to.x * size.x, def.to.y * size.y}, def.width, pixelsPerUnit);
        break;
    }
    return out;
}

// Appends to out without clearing it. Width and colour vary with distance along the line, not with
// point number; a given paint replaces both the line's colours and its material's.
void polylineMesh(const engine::Polyline& line, float pixelsPerUnit, Mesh& out, float widen, const Color* paint) {
    const std::vector<Vec2>& pts = line.points;
    const float total = line.length();
    auto along = [&](float s) { return total > 0 ? s / total : 0.0f; };
    // Widths 10 to 20 with widen = 1 give 15 / 2 = 7.5 halfway along.
    auto halfWidth = [&](float s) { return (line.startWidth + (line.endWidth - line.startWidth) * along(s)) * widen / 2; };
    auto colour = [&](float s) {
        if (paint) return *paint;
        Color c = mix(line.startColor, line.endColor, along(s)), m = line.material.color;
        return Color{c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
    };
    auto vertex = [&](Vec2 p, Color c) { out.push_back({p, c, {}}); };
    // The outer side of a turn at a joint, filled round from one segment's edge to the next's;
    // its ends are those edges' own corners, so no seam shows between them.
    auto roundJoin = [&](Vec2 at, Vec2 from, Vec2 to, float r, Color c) {
        // Both directions are unit vectors, so these are the sine and cosine of the turn. A
        // straight joint leaves no gap to fill.
        float turn = cross(from, to), straight = from.x * to.x + from.y * to.y;
        if (turn == 0 || r <= 0) return;
        float angle = std::atan2(std::abs(turn), straight);
        // A left turn opens its gap on the right, so the right-hand normal is used and swept
        // counter-clockwise; a right turn mirrors this.
        Vec2 edge = turn > 0 ? Vec2{from.y, -from.x} : Vec2{-from.y, from.x};  // the outer normal of `from`
        Vec2 last = turn > 0 ? Vec2{to.y, -to.x} : Vec2{-to.y, to.x};
        float start = std::atan2(edge.y, edge.x), sweep = turn > 0 ? angle : -angle;
        // The segments for a half circle are shared out by angle: a right-angled turn at a radius
        // of 30 pixels takes 5 of 10.
        int steps = std::max(1, static_cast<int>(std::ceil(angle / kPi * static_cast<float>(segmentsFor(r * pixelsPerUnit, 3, 24)))));
        Vec2 prev = at + edge * r;
        for (int k = 1; k <= steps; ++k) {
            float a = start + sweep * static_cast<float>(k) / static_cast<float>(steps);
            Vec2 next = at + (k == steps ? last : Vec2{std::cos(a), std::sin(a)}) * r;
            vertex(at, c);
            vertex(prev, c);
            vertex(next, c);
            prev = next;
        }
    };
    float s = 0;
    Vec2 before;
    bool joined = false;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[i + 1];
        float len = distance(a, b);
        // A repeated point is skipped before `before` changes, so the next real segment still
        // joins to the last one.
        if (len <= 0) continue;
        Vec2 dir = (b - a) / len, n{-dir.y, dir.x};
        float ra = halfWidth(s), rb = halfWidth(s + len);
        Color ca = colour(s), cb = colour(s + len);
        // The joint has the same half-width and colour as the segment's start, so the two meet
        // evenly.
        if (joined) roundJoin(a, before, dir, ra, ca);
        vertex(a + n * ra, ca);
        vertex(a - n * ra, ca);
        vertex(b - n * rb, cb);
        vertex(a + n * ra, ca);
        vertex(b - n * rb, cb);
        vertex(b + n * rb, cb);
        s += len;
        before = dir;
        joined = true;
    }
}

Mesh texturedQuad(Vec2 min, Vec2 size, Color color) {
    Vec2 max = min + size;
    // Texture v runs down while y runs up, so the top corners have v = 0.
    MeshVertex bl{min, color, {0, 1}}, br{{max.x, min.y}, color, {1, 1}}, tr{max, color, {1, 0}}, tl{{min.x, max.y}, color, {0, 0}};
    return {bl, br, tr, bl, tr, tl};
}

Mesh ringMesh(Vec2 centre, float innerRadius, float outerRadius, Color color, int segments) {
    Mesh out;
    band(out, Paint::flat(color), ellipseOutline(centre, {outerRadius, outerRadius}, segments),
         ellipseOutline(centre, {innerRadius, innerRadius}, segments));
    return out;
}

void cutToFill(Mesh& mesh, Vec2 boxMin, Vec2 boxSize, FillMethod method, float amount) {
    if (amount >= 1) return;
    if (amount <= 0) {
        mesh.clear();
        return;
    }
    // Regions in box fractions, counter-clockwise; a pie is cut in wedges of at
    // most a quarter turn so that each stays convex.
    std::vector<std::vector<Vec2>> regions;
    switch (method) {
    // The region reaches a whole box beyond the other three sides, so strokes that overhang are
    // cut only at the fill's edge. With amount = 0.25 and a box 200 wide from x = 100, that edge
    // is at x = 150.
    case FillMethod::Horizontal: regions.push_back({{-1, -1}, {amount, -1}, {amount, 2}, {-1, 2}}); break;
    case FillMethod::Vertical: regions.push_back({{-1, -1}, {2, -1}, {2, amount}, {-1, amount}}); break;
    case FillMethod::Radial: {
        const Vec2 c{0.5f, 0.5f};
        // A quarter wedge's far side passes 2 * cos 45 = 1.41 from the centre, well past the box's
        // corners at 0.71.
        const float far = 2;
        float sweep = amount * 2 * kPi;
        // amount = 0.6 sweeps 216 degrees, cut into wedges of 90, 90 and 36.
        for (float a0 = 0; a0 < sweep; a0 += kPi / 2) {
            float a1 = std::min(sweep, a0 + kPi / 2);
            // Clockwise from the top: angle a points to (sin a, cos a).
            Vec2 p0 = c + Vec2{std::sin(a0), std::cos(a0)} * far, p1 = c + Vec2{std::sin(a1), std::cos(a1)} * far;
            // The angles run clockwise, so p1 goes before p0 to make the wedge counter-clockwise.
            regions.push_back({c, p1, p0});
        }
        break;
    }
    }
    Mesh out;
    Clipper clipper;
    for (auto& region : regions) {
        for (Vec2& p : region) p = boxMin + Vec2{p.x * boxSize.x, p.y * boxSize.y};
        clipper.toConvex(mesh, region, out);
    }
    // Replaced only now, because every region cuts the whole original mesh.
    mesh = std::move(out);
}

// Sutherland-Hodgman, one edge of the region at a time.
void Clipper::triangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const std::vector<Vec2>& region,
                       float winding, Mesh& out) {
    poly_.assign({a, b, c});
    for (size_t e = 0; e < region.size() && !poly_.empty(); ++e) {
        Vec2 from = region[e], to = region[(e + 1) % region.size()];
        // winding turns the sign round for a clockwise region, so zero or more means inside for
        // both.
        auto side = [&](Vec2 p) { return winding * cross(to - from, p - from); };
        next_.clear();
        for (size_t i = 0; i < poly_.size(); ++i) {
            const MeshVertex& cur = poly_[i];
            const MeshVertex& nxt = poly_[(i + 1) % poly_.size()];
            float sc = side(cur.pos), sn = side(nxt.pos);
            if (sc >= 0) next_.push_back(cur);
            // The edge crosses here, at the fraction given by the two distances: sc = 3 and sn =
            // -1 give 0.75. The signs differ, so the divisor is not zero.
            if ((sc >= 0) != (sn >= 0)) next_.push_back(mix(cur, nxt, sc / (sc - sn)));
        }
        poly_.swap(next_);
    }
    if (poly_.size() < 3) return;
    // Triangles from the top down, the left and right sides in turn: each spans
    // a band across the polygon, not a wedge from one corner, so a renderer
    // that scans each triangle's bounding box scans little more than the polygon.
    const size_t n = poly_.size();
    auto after = [n](size_t i) { return (i + 1) % n; };
    auto before = [n](size_t i) { return (i + n - 1) % n; };
    size_t top = 0;
    for (size_t i = 1; i < n; ++i)
        if (poly_[i].pos.y < poly_[top].pos.y) top = i;
    // l and r walk away from the top in opposite directions until they are neighbours; n points
    // give n - 2 triangles, 3 for a pentagon.
    size_t l = after(top), r = before(top);
    out.insert(out.end(), {poly_[top], poly_[l], poly_[r]});
    while (after(l) != r) {
        // The side whose next point has the smaller y moves on, which keeps the two level.
        if (poly_[after(l)].pos.y <= poly_[before(r)].pos.y) {
            out.insert(out.end(), {poly_[l], poly_[after(l)], poly_[r]});
            l = after(l);
        } else {
            out.insert(out.end(), {poly_[l], poly_[before(r)], poly_[r]});
            r = before(r);
        }
    }
}

// Appends to out, which must not be the same mesh as in, since in is read while out grows. The
// region must be convex, as each edge cuts away everything beyond it.
void Clipper::toConvex(const Mesh& in, const std::vector<Vec2>& region, Mesh& out) {
    if (region.size() < 3) return;
    float winding = signedArea(region) < 0 ? -1.0f : 1.0f;
    for (size_t t = 0; t + 2 < in.size(); t += 3) triangle(in[t], in[t + 1], in[t + 2], region, winding, out);
}

// The ellipse is the unit disc mapped by m * p + t. Unlike toConvex this clears out first, so in
// must be another mesh.
void Clipper::toEllipse(const Mesh& in, const float m[2][2], Vec2 t, int segments, Mesh& out) {
    out.clear();
    float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    if (std::abs(det) < 1e-6f || segments < 3) return;  // squashed flat: nothing shows through
    if (disc_.size() != static_cast<size_t>(segments)) disc_ = ellipseOutline({0, 0}, {1, 1}, segments);
    // Work in the disc's own space, where the test is a distance: a triangle
    // within the polygon's inner circle is kept whole, one clear of the unit
    // square is dropped, and only the rest is cut.
    auto toUnit = [&](Vec2 p) {
        Vec2 r = p - t;
        // The inverse of m applied to r, which is why a determinant near zero was turned away
        // above.
        return Vec2{(m[1][1] * r.x - m[0][1] * r.y) / det, (m[0][0] * r.y - m[1][0] * r.x) / det};
    };
    // The polygon's sides come nearer the centre than its corners: to 0.981 with 16 segments.
    const float inner = std::cos(kPi / static_cast<float>(segments));
    unit_.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) unit_[i] = {toUnit(in[i].pos), in[i].color, in[i].uv};
    for (size_t k = 0; k + 2 < in.size(); k += 3) {
        const MeshVertex* u = &unit_[k];
        auto within = [&](const MeshVertex& v) { return v.pos.x * v.pos.x + v.pos.y * v.pos.y <= inner * inner; };
        if (within(u[0]) && within(u[1]) && within(u[2])) {
            // The original vertices are copied, sparing them the rounding of a trip through disc
            // space.
            out.insert(out.end(), in.begin() + static_cast<long>(k), in.begin() + static_cast<long>(k) + 3);
            continue;
        }
        auto allBeyond = [&](auto coord, float limit) {
            // All three corners must lie beyond the same side; corners off different sides can
            // still span the disc.
            return std::all_of(u, u + 3, [&](const MeshVertex& v) { return coord(v.pos) * limit > 1; });
        };
        auto x = [](Vec2 p) { return p.x; };
        auto y = [](Vec2 p) { return p.y; };
        if (allBeyond(x, 1) || allBeyond(x, -1) || allBeyond(y, 1) || allBeyond(y, -1)) continue;
        size_t before = out.size();
        triangle(u[0], u[1], u[2], disc_, 1, out);
        // Only the vertices just added are in disc space; those before them are already in the
        // mesh's own.
        for (size_t i = before; i < out.size(); ++i) {
            Vec2 p = out[i].pos;
            out[i].pos = {m[0][0] * p.x + m[0][1] * p.y + t.x, m[1][0] * p.x + m[1][1] * p.y + t.y};
        }
    }
}

}  // namespace platform::sdl
