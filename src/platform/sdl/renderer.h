#pragma once
// Paints the engine's draw list with an SDL renderer: the canvas scaled into
// its letterbox, sprites as triangles (shapes, or emoji glyph textures),
// text labels, polylines, mask clipping (boxes by the clip rectangle, ellipses by cutting
// the triangles), and the haptic rings on top.
#include <SDL.h>

#include <vector>

#include "engine/drawlist.h"
#include "platform/sdl/canvas_mapping.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/glyph_cache.h"
#include "platform/sdl/haptics.h"
#include "platform/sdl/mesh.h"
#include "platform/sdl/shape_cache.h"
#include "platform/sdl/sprite_catalogue.h"
#include "platform/sdl/svg_cache.h"
#include "platform/sdl/text_cache.h"

namespace platform::sdl {

// Until the world paints its own background, the bars show this warm sand.
inline constexpr engine::Color kLetterboxColor = engine::Color::rgba8(250, 232, 200);

class Renderer {
public:
    Renderer(SDL_Renderer* renderer, const SpriteCatalogue& sprites, Fonts& fonts);

    // Clears the window to the background and paints the list in order.
    void paint(const engine::DrawList& list, const Letterbox& box, engine::Color background = kLetterboxColor);
    void paintRings(const std::vector<PulseRings::Ring>& rings, const Letterbox& box);
    size_t cachedLabels() const { return text_.size(); }
    size_t cachedShapes() const { return shapes_.size(); }
    size_t cachedSvgs() const { return svgs_.size(); }

private:
    void sprite(const engine::DrawItem& item, const Letterbox& box, float pixelScale);
    void text(const engine::DrawItem& item, const Letterbox& box, float pixelScale);
    // A line, and first its glow when its material emits.
    void polyline(const engine::DrawItem& item, const Letterbox& box, float pixelScale);
    void clipTo(const engine::DrawItem* item, const Letterbox& box);
    // A texture over a node-space box: copied when the transform is a
    // rotation, mirror and scale, else drawn as two triangles.
    void copy(SDL_Texture* texture, engine::Vec2 min, engine::Vec2 size, const engine::DrawItem& item,
              const Letterbox& box, engine::Color tint);
    // Node-space triangles through the item's transform into the window, cut
    // to the ellipses of the item being painted.
    void submit(const Mesh& mesh, const float m[2][2], engine::Vec2 t, const Letterbox& box, SDL_Texture* texture,
                engine::Color tint);
    // Whether a node-space box of the item lies well inside all its ellipses.
    bool withinEllipses(engine::Vec2 min, engine::Vec2 size, const engine::DrawItem& item) const;
    void cutToEllipses(const Letterbox& box);

    SDL_Renderer* renderer_;
    const SpriteCatalogue& sprites_;
    GlyphCache glyphs_;
    TextCache text_;
    ShapeCache shapes_;
    SvgCache svgs_;
    SDL_Rect clip_{};
    const engine::DrawList* list_ = nullptr;
    int ellipse_ = -1;  // of the item being painted
    std::vector<SDL_Vertex> vertices_;
    Mesh scratch_, window_, cut_;
    Clipper clipper_;
};

}  // namespace platform::sdl
