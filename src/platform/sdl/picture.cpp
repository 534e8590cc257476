/*
 * Turns a key into an ARGB surface: paintPicture() picks a painter by the key's kind, then checks
 * the result for full opacity. Shapes go through a triangle mesh and a temporary software
 * renderer, while SVGs and labels come from SDL_image and SDL_ttf. When the source is unknown or
 * no surface can be made, the picture comes back with a null surface.
 */
#include "platform/sdl/picture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/mesh.h"

namespace platform::sdl {

using engine::Vec2;

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Takes over s: the caller keeps only the returned surface, which is null when s is null or the
// conversion fails.
SDL_Surface* asArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

bool everyPixelOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which may be more than w * 4; alpha is a pixel's top byte.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

int wrappedAlign(engine::TextAlign a) {
    switch (a) {
    case engine::TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case engine::TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case engine::TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

PaintedPicture svg(const std::string* document, int w, int h) {
    PaintedPicture pic;
    if (!document) return pic;
    // The stream reads the document in place, and loading does not close it, hence the close
    // below.
    SDL_RWops* in = SDL_RWFromConstMem(document->data(), static_cast<int>(document->size()));
    if (!in) return pic;
    pic.surface = asArgb(IMG_LoadSizedSVG_RW(in, w, h));  // fits the box, keeping the aspect
    SDL_RWclose(in);
    return pic;
}

PaintedPicture shape(const SpriteDef* def, int w, int h, float ppu) {
    PaintedPicture pic;
    if (!def) return pic;
    // The shape in pixels: lengths in units scale with the picture.
    SpriteDef scaled = *def;
    scaled.radius *= ppu;
    scaled.borderWidth *= ppu;
    scaled.width *= ppu;
    // The box is already in pixels, so one unit is one pixel here.
    Mesh mesh = shapeMesh(scaled, {0, 0}, {static_cast<float>(w), static_cast<float>(h)}, 1);
    if (mesh.empty()) return pic;
    Vec2 lo = mesh[0].pos, hi = mesh[0].pos;
    for (const MeshVertex& v : mesh) {
        lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y)};
        hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y)};
    }
    // Rounded outwards to whole pixels, so that edges are neither cut off nor shifted within a
    // pixel.
    lo = {std::floor(lo.x), std::floor(lo.y)};
    hi = {std::ceil(hi.x), std::ceil(hi.y)};
    int tw = std::clamp(static_cast<int>(hi.x - lo.x), 1, kLargestPicture);
    int th = std::clamp(static_cast<int>(hi.y - lo.y), 1, kLargestPicture);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* painter = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!painter) {
        if (surface) SDL_FreeSurface(surface);
        return pic;
    }
    // Copy colours and alpha as they are: a later stroke replaces what is under it.
    SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(painter, 0, 0, 0, 0);
    SDL_RenderClear(painter);
    std::vector<SDL_Vertex> verts;
    verts.reserve(mesh.size());
    // y points up in the mesh and down in the surface, so hi.y lands on row 0.
    for (const MeshVertex& v : mesh)
        verts.push_back({{v.pos.x - lo.x, hi.y - v.pos.y},
                         {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)},
                         {0, 0}});
    SDL_RenderGeometry(painter, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
    // Carries out the queued drawing, which must happen before the renderer is destroyed.
    SDL_RenderPresent(painter);
    SDL_DestroyRenderer(painter);
    pic.surface = surface;
    // With w = 100 and a stroke reaching from -3 to 103, min.x is -0.03 and size.x is 1.06.
    pic.min = {lo.x / static_cast<float>(w), lo.y / static_cast<float>(h)};
    pic.size = {(hi.x - lo.x) / static_cast<float>(w), (hi.y - lo.y) / static_cast<float>(h)};
    return pic;
}

// White, so that colours and fades are tints and never a new picture.
PaintedPicture label(const std::string& text, const LabelStyle& style, int pixels, Fonts& fonts) {
    PaintedPicture pic;
    // Held until the text is rendered, as style and alignment are set on the font itself.
    std::lock_guard<std::mutex> hold(fonts.lock());
    // labelOutlinePixels() gives at least 1, so the fill has to skip it.
    int outline = style.outline > 0 ? labelOutlinePixels(style, pixels) : 0;
    TTF_Font* font = fonts.text(pixels, outline);
    if (!font) return pic;
    TTF_SetFontStyle(font, style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(font, wrappedAlign(style.align));
    // The stroke wraps at the same places as the fill when it has the room of its stroke.
    Uint32 wrap = static_cast<Uint32>(labelWrapPixels(style, pixels) + 2 * outline);
    pic.surface = asArgb(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap));
    return pic;
}

}  // namespace

// Steps of 1/32 octave, about 2%, let close scales share a key: 2 gives 32, and 1.5 gives 19,
// which reads back as about 1.509. The lower bound keeps the logarithm finite at zero.
int detailOf(float pixelsPerUnit) { return static_cast<int>(std::lround(std::log2(std::max(pixelsPerUnit, 1e-3f)) * 32)); }

float pixelsPerUnitOf(int detail) { return std::exp2(static_cast<float>(detail) / 32.0f); }

int labelPixels(float exact) { return std::clamp(static_cast<int>(std::lround(exact)), 4, kLargestPicture); }

namespace {
// Texture pixels per node unit for a label at `pixels`.
float labelScale(const LabelStyle& style, int pixels) { return static_cast<float>(pixels) * 100 / static_cast<float>(style.fontSize); }
}  // namespace

int labelWrapPixels(const LabelStyle& style, int pixels) {
    // At fontSize 2400 and 48 pixels the scale is 2, so a wrapWidth of 30000 makes 600 pixels. At
    // least 1, because SDL_ttf takes 0 as wrapping at newlines only.
    return std::max(1, static_cast<int>(std::floor(static_cast<float>(style.wrapWidth) / 100 * labelScale(style, pixels))));
}

int labelOutlinePixels(const LabelStyle& style, int pixels) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(style.outline) / 100 * labelScale(style, pixels))));
}

PaintedPicture paintPicture(const PictureKey& key, const SpriteCatalogue& sprites, Fonts& fonts) {
    PaintedPicture pic;
    switch (key.kind) {
    case PictureKey::Kind::Svg: pic = svg(sprites.document(key.source), key.w, key.h); break;
    case PictureKey::Kind::Shape: pic = shape(sprites.find(key.source), key.w, key.h, pixelsPerUnitOf(key.detail)); break;
    case PictureKey::Kind::Label: pic = label(key.source, key.label, key.h, fonts); break;
    }
    if (pic.surface) pic.opaque = everyPixelOpaque(pic.surface);
    return pic;
}

}  // namespace platform::sdl
