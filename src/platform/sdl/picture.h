#pragma once
// One picture the renderer draws from a texture: an SVG, a vector shape or a
// label, at a size in pixels. Pictures are painted into surfaces on any
// thread (paintPicture); only their textures belong to the renderer's thread.
#include <SDL.h>

#include <string>
#include <tuple>

#include "engine/components.h"
#include "engine/math.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/sprite_catalogue.h"

namespace platform::sdl {

// What a label looks like apart from its size: lengths in the node's units
// (hundredths), so that one label drawn at any size keeps one family.
struct LabelStyle {
    int fontSize = 0, outline = 0, wrapWidth = 0;  // outline 0: the fill, else the stroke around it
    engine::TextAlign align = engine::TextAlign::Center;
    bool bold = false;
    auto tie() const { return std::tie(fontSize, outline, wrapWidth, align, bold); }
};

struct PictureKey {
    enum class Kind { Svg, Shape, Label } kind = Kind::Svg;
    std::string source;  // the SVG asset, the shape's sprite name, or the label's text
    LabelStyle label;
    // Pixels: the box an SVG is fitted into or a shape fills; a label's font
    // size (h; w is 0). detail: a shape's pixels per unit, in 1/32 octaves.
    int w = 0, h = 0, detail = 0;

    auto family() const { return std::tie(kind, source, label.fontSize, label.outline, label.wrapWidth, label.align, label.bold); }
    auto tie() const { return std::tuple_cat(family(), std::tie(w, h, detail)); }
    bool sameFamily(const PictureKey& o) const { return family() == o.family(); }
    bool operator<(const PictureKey& o) const { return tie() < o.tie(); }
    bool operator==(const PictureKey& o) const { return tie() == o.tie(); }
};

// The largest side a picture is painted at.
inline constexpr int kLargestPicture = 4096;

// A shape's pixels per unit as a key's detail, and back.
int detailOf(float pixelsPerUnit);
float pixelsPerUnitOf(int detail);
// A label's font pixels for the size it is shown at.
int labelPixels(float exact);
// A label's wrap width and outline in pixels at its font size.
int labelWrapPixels(const LabelStyle& style, int pixels);
int labelOutlinePixels(const LabelStyle& style, int pixels);

struct PaintedPicture {
    SDL_Surface* surface = nullptr;  // ARGB8888; null when nothing can be drawn
    // Shapes: the surface's box as fractions of the node's rectangle (lines
    // and strokes may reach past it).
    engine::Vec2 min{0, 0}, size{1, 1};
    bool opaque = false;  // every pixel fully covered
};

// Paints a picture. Labels take fonts.lock() while they use the font.
PaintedPicture paintPicture(const PictureKey& key, const SpriteCatalogue& sprites, Fonts& fonts);

}  // namespace platform::sdl
