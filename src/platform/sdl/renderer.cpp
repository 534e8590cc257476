#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

using engine::Color;
using engine::DrawItem;
using engine::Vec2;

namespace {

constexpr float kPressedShade = 0.85f;
// An emitting line glows in a band this much wider than itself, this opaque.
constexpr float kGlowWiden = 1.9f, kGlowAlpha = 0.3f;
constexpr float kIdentity[2][2] = {{1, 0}, {0, 1}};

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color itemTint(const DrawItem& item, Color base) {
    if (item.pressed) base = {base.r * kPressedShade, base.g * kPressedShade, base.b * kPressedShade, base.a};
    return base;
}

// Font sizes in steps, so that a label being scaled does not make a new
// texture every frame; the quad absorbs the difference.
int fontPixels(float exact) {
    if (exact < 24) return std::max(4, static_cast<int>(std::lround(exact)));
    if (exact < 64) return static_cast<int>(std::lround(exact / 2)) * 2;
    return static_cast<int>(std::lround(exact / 4)) * 4;
}

SDL_Rect viewportOf(const Letterbox& box) {
    Vec2 size = box.canvasPixels();
    int x0 = static_cast<int>(std::floor(box.offset.x)), y0 = static_cast<int>(std::floor(box.offset.y));
    int x1 = static_cast<int>(std::ceil(box.offset.x + size.x)), y1 = static_cast<int>(std::ceil(box.offset.y + size.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, const SpriteCatalogue& sprites, Fonts& fonts)
    : renderer_(renderer), sprites_(sprites), glyphs_(renderer, fonts), text_(renderer, fonts), shapes_(renderer),
      svgs_(renderer) {}

void Renderer::paint(const engine::DrawList& list, const Letterbox& box, Color background) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, channel(background.r), channel(background.g), channel(background.b), 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    clip_ = {0, 0, -1, -1};
    list_ = &list;
    for (const DrawItem& item : list.items) {
        ellipse_ = item.ellipse >= 0 && static_cast<size_t>(item.ellipse) < list.ellipses.size() ? item.ellipse : -1;
        float det = item.m[0][0] * item.m[1][1] - item.m[0][1] * item.m[1][0];
        float pixelScale = box.scale * std::sqrt(std::abs(det));
        if (pixelScale <= 1e-4f) continue;  // edge-on
        if (item.kind == DrawItem::Kind::Polyline) {
            clipTo(&item, box);
            polyline(item, box, pixelScale);
            continue;
        }
        if (item.size.x <= 0 || item.size.y <= 0) continue;  // empty
        clipTo(&item, box);
        if (item.kind == DrawItem::Kind::Text) text(item, box, pixelScale);
        else sprite(item, box, pixelScale);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    ellipse_ = -1;
    list_ = nullptr;
    text_.endFrame();
    shapes_.endFrame();
    svgs_.endFrame();
}

void Renderer::clipTo(const DrawItem* item, const Letterbox& box) {
    SDL_Rect r = viewportOf(box);
    if (item && item->clipped) {
        Vec2 a = canvasToWindow(box, item->clipMin), b = canvasToWindow(box, item->clipMax);
        SDL_Rect c{static_cast<int>(std::lround(std::min(a.x, b.x))), static_cast<int>(std::lround(std::min(a.y, b.y))), 0, 0};
        c.w = static_cast<int>(std::lround(std::max(a.x, b.x))) - c.x;
        c.h = static_cast<int>(std::lround(std::max(a.y, b.y))) - c.y;
        SDL_Rect both;
        if (!SDL_IntersectRect(&r, &c, &both)) both = {r.x, r.y, 0, 0};
        r = both;
    }
    if (SDL_RectEquals(&r, &clip_)) return;
    clip_ = r;
    SDL_RenderSetClipRect(renderer_, &clip_);
}

void Renderer::sprite(const DrawItem& item, const Letterbox& box, float pixelScale) {
    const SpriteDef* def = item.sprite.empty() ? nullptr : sprites_.find(item.sprite);
    if (!def) return;
    SDL_Texture* texture = nullptr;
    Vec2 min = item.rectMin, size = item.size;
    const bool ownBox = def->kind == SpriteDef::Kind::Emoji || def->kind == SpriteDef::Kind::Svg;
    if (!def->svg.empty()) {
        // Vector art is drawn at the size shown, keeping its aspect, centred.
        const std::string* svg = sprites_.document(def->svg);
        if (!svg) return;
        const Vec2 axes{std::hypot(item.m[0][0], item.m[1][0]), std::hypot(item.m[0][1], item.m[1][1])};
        const Vec2 pixels{size.x * axes.x * box.scale, size.y * axes.y * box.scale};
        const SvgCache::Picture& pic = svgs_.get(def->svg, *svg, pixels);
        if (!pic.texture) return;
        float aspect = static_cast<float>(pic.width) / static_cast<float>(pic.height);
        if (size.x / size.y > aspect) size.x = size.y * aspect;
        else size.y = size.x / aspect;
        min += (item.size - size) / 2;
        texture = pic.texture;
    } else if (def->kind == SpriteDef::Kind::Emoji) {
        // The glyph keeps its aspect, centred in the rectangle.
        GlyphCache::Glyph probe = glyphs_.get(def->glyph, size.y * pixelScale);
        if (!probe.texture) return;
        float aspect = static_cast<float>(probe.width) / static_cast<float>(probe.height);
        if (size.x / size.y > aspect) size.x = size.y * aspect;
        else size.y = size.x / aspect;
        min += (item.size - size) / 2;
        texture = glyphs_.get(def->glyph, size.y * pixelScale).texture;
    } else {
        const Vec2 axes{std::hypot(item.m[0][0], item.m[1][0]), std::hypot(item.m[0][1], item.m[1][1])};
        const ShapeCache::Picture& pic = shapes_.get(item.sprite, *def, {size.x * axes.x * box.scale, size.y * axes.y * box.scale}, pixelScale);
        texture = pic.texture;
        min = item.rectMin + Vec2{pic.min.x * item.size.x, pic.min.y * item.size.y};
        size = {pic.size.x * item.size.x, pic.size.y * item.size.y};
        if (ellipse_ >= 0 && !withinEllipses(min, size, item)) {
            // A shape cut by an ellipse is drawn as its own triangles: the
            // software renderer fills plain colour far faster than it maps a texture.
            scratch_ = shapeMesh(*def, item.rectMin, item.size, pixelScale);
            cutToFill(scratch_, item.rectMin, item.size, item.fillMethod, item.fill);
            submit(scratch_, item.m, item.t, box, nullptr, itemTint(item, item.color));
            return;
        }
    }
    if (!texture) return;
    Color tint = itemTint(item, item.color);
    if (item.fill >= 1) {
        copy(texture, min, size, item, box, tint);
        return;
    }
    // The fill is a fraction of the picture's own box: the glyph or SVG, or the rectangle.
    Vec2 fillMin = ownBox ? min : item.rectMin;
    Vec2 fillSize = ownBox ? size : item.size;
    scratch_ = texturedQuad(min, size);
    cutToFill(scratch_, fillMin, fillSize, item.fillMethod, item.fill);
    submit(scratch_, item.m, item.t, box, texture, tint);
}

void Renderer::text(const DrawItem& item, const Letterbox& box, float pixelScale) {
    const engine::Text* t = item.text;
    if (!t || t->text.empty() || t->fontSize <= 0) return;
    TextCache::Key key;
    key.text = t->text;
    key.pixels = fontPixels(t->fontSize * pixelScale);
    float scale = static_cast<float>(key.pixels) / t->fontSize;  // texture pixels per node unit
    if (t->outlineWidth > 0) key.outline = std::max(1, static_cast<int>(std::lround(t->outlineWidth * scale)));
    key.wrapWidth = std::max(1, static_cast<int>(std::floor(item.size.x * scale)));
    key.align = t->align;
    key.bold = t->bold;
    const TextCache::Label& label = text_.get(key);
    if (!label.fill) return;

    Vec2 size{label.width / scale, label.height / scale};
    Vec2 min = item.rectMin;
    switch (t->align) {
    case engine::TextAlign::Left: break;
    case engine::TextAlign::Center: min.x += (item.size.x - size.x) / 2; break;
    case engine::TextAlign::Right: min.x += item.size.x - size.x; break;
    }
    switch (t->valign) {
    case engine::TextVAlign::Top: min.y += item.size.y - size.y; break;
    case engine::TextVAlign::Middle: min.y += (item.size.y - size.y) / 2; break;
    case engine::TextVAlign::Bottom: break;
    }
    if (label.outline) {
        Vec2 outer{label.outlineWidth / scale, label.outlineHeight / scale};
        copy(label.outline, min + (size - outer) / 2, outer, item, box, itemTint(item, t->outlineColor));
    }
    copy(label.fill, min, size, item, box, itemTint(item, t->color));
}

void Renderer::polyline(const DrawItem& item, const Letterbox& box, float pixelScale) {
    const engine::Polyline& line = *item.polyline;
    if (line.material.emission) {
        Color glow = line.material.emissionColor;
        glow.a *= kGlowAlpha;
        scratch_.clear();
        polylineMesh(line, pixelScale, scratch_, kGlowWiden, &glow);
        submit(scratch_, item.m, item.t, box, nullptr, Color::white());
    }
    scratch_.clear();
    polylineMesh(line, pixelScale, scratch_);
    submit(scratch_, item.m, item.t, box, nullptr, itemTint(item, Color::white()));
}

void Renderer::copy(SDL_Texture* texture, Vec2 min, Vec2 size, const DrawItem& item, const Letterbox& box, Color tint) {
    const Vec2 c0{item.m[0][0], item.m[1][0]}, c1{item.m[0][1], item.m[1][1]};  // where the node's axes go
    const float sx = c0.length(), sy = c1.length();
    bool cut = ellipse_ >= 0 && !withinEllipses(min, size, item);
    if (cut || std::abs(c0.x * c1.x + c0.y * c1.y) > 1e-3f * sx * sy) {  // cut by an ellipse, or sheared
        submit(texturedQuad(min, size), item.m, item.t, box, texture, tint);
        return;
    }
    const bool mirrored = c0.x * c1.y - c0.y * c1.x < 0;
    const double degrees = std::atan2(-c1.x, c1.y) * 180 / 3.14159265358979;  // the turn of the y axis
    Vec2 centre = min + size / 2;
    Vec2 at = canvasToWindow(box, {item.m[0][0] * centre.x + item.m[0][1] * centre.y + item.t.x,
                                   item.m[1][0] * centre.x + item.m[1][1] * centre.y + item.t.y});
    Vec2 pixels{size.x * sx * box.scale, size.y * sy * box.scale};
    SDL_FRect dst{at.x - pixels.x / 2, at.y - pixels.y / 2, pixels.x, pixels.y};
    SDL_SetTextureColorMod(texture, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(texture, channel(tint.a));
    // On screen y points down, so a turn that is counter-clockwise in the canvas is clockwise-negative there.
    if (!mirrored && std::abs(degrees) < 1e-3) SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    else SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -degrees, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void Renderer::paintRings(const std::vector<PulseRings::Ring>& rings, const Letterbox& box) {
    clipTo(nullptr, box);
    ellipse_ = -1;
    for (const PulseRings::Ring& r : rings) {
        Mesh ring = ringMesh(r.centre, std::max(0.0f, r.radius - r.width), r.radius, {1, 1, 1, r.alpha}, 48);
        Mesh rim = ringMesh(r.centre, r.radius, r.radius + 3, {0.3f, 0.2f, 0.1f, r.alpha * 0.6f}, 48);
        ring.insert(ring.end(), rim.begin(), rim.end());
        submit(ring, kIdentity, {}, box, nullptr, Color::white());
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::submit(const Mesh& mesh, const float m[2][2], Vec2 t, const Letterbox& box, SDL_Texture* texture, Color tint) {
    if (mesh.empty()) return;
    if (texture) {  // vertex colours tint it, not what copy() left
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    window_.clear();
    for (const MeshVertex& v : mesh) {
        Vec2 canvas{m[0][0] * v.pos.x + m[0][1] * v.pos.y + t.x, m[1][0] * v.pos.x + m[1][1] * v.pos.y + t.y};
        window_.push_back({canvasToWindow(box, canvas), times(v.color, tint), v.uv});
    }
    if (ellipse_ >= 0) cutToEllipses(box);
    if (window_.empty()) return;
    vertices_.clear();
    vertices_.reserve(window_.size());
    for (const MeshVertex& v : window_) {
        const Color& c = v.color;
        vertices_.push_back({{v.pos.x, v.pos.y}, {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}, {v.uv.x, v.uv.y}});
    }
    // The software renderer blends each triangle through a scratch surface;
    // opaque shapes need no blending and are filled straight in.
    bool opaque = !texture && std::all_of(vertices_.begin(), vertices_.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

bool Renderer::withinEllipses(Vec2 min, Vec2 size, const DrawItem& item) const {
    // Inside the circle that every polygon standing for the curve contains.
    constexpr float kInner = 0.98f;
    const Vec2 corners[4] = {min, min + Vec2{size.x, 0}, min + size, min + Vec2{0, size.y}};
    for (int e = ellipse_; e >= 0;) {
        const engine::ClipEllipse& clip = list_->ellipses[static_cast<size_t>(e)];
        float det = clip.m[0][0] * clip.m[1][1] - clip.m[0][1] * clip.m[1][0];
        if (std::abs(det) < 1e-6f) return false;
        for (Vec2 c : corners) {
            Vec2 r = Vec2{item.m[0][0] * c.x + item.m[0][1] * c.y, item.m[1][0] * c.x + item.m[1][1] * c.y} + item.t - clip.t;
            Vec2 u{(clip.m[1][1] * r.x - clip.m[0][1] * r.y) / det, (clip.m[0][0] * r.y - clip.m[1][0] * r.x) / det};
            if (u.x * u.x + u.y * u.y > kInner * kInner) return false;
        }
        e = clip.outer < e ? clip.outer : -1;
    }
    return true;
}

void Renderer::cutToEllipses(const Letterbox& box) {
    // Innermost first; each lies in the one before it in the list.
    for (int e = ellipse_; e >= 0;) {
        const engine::ClipEllipse& clip = list_->ellipses[static_cast<size_t>(e)];
        Vec2 o = canvasToWindow(box, clip.t);
        Vec2 ax = canvasToWindow(box, clip.t + Vec2{clip.m[0][0], clip.m[1][0]}) - o;
        Vec2 ay = canvasToWindow(box, clip.t + Vec2{clip.m[0][1], clip.m[1][1]}) - o;
        const float toWindow[2][2] = {{ax.x, ay.x}, {ax.y, ay.y}};
        // Sides enough that the polygon strays from the curve by under a third of a pixel.
        float radius = std::max(ax.length(), ay.length());
        int segments = std::clamp(static_cast<int>(std::ceil(4 * std::sqrt(radius))), 16, 256);
        clipper_.toEllipse(window_, toWindow, o, segments, cut_);
        window_.swap(cut_);
        if (window_.empty()) return;
        e = clip.outer < e ? clip.outer : -1;
    }
}

}  // namespace platform::sdl
