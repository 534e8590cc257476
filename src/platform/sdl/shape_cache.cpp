/*
 * Turns vector shapes into textures, keyed by name, stepped pixel size and stepped scale. A lookup
 * rounds the request to such a key; when a picture has to be made, a software renderer paints the
 * shape's mesh on a surface, which is then copied into a texture of the window's renderer.
 */
#include "platform/sdl/shape_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/mesh.h"

namespace platform::sdl {

using engine::Vec2;

namespace {

constexpr int kLargest = 4096;

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

// The step doubles until 32 of them cover the size: 101 pixels take step 4 and become 104. Zero or
// less counts as 1 and gives 2; kLargest caps the result.
int pixelStep(float pixels) {
    int p = std::max(1, static_cast<int>(std::ceil(pixels)));
    int step = 2;
    while (step * 32 < p) step *= 2;
    return std::min(kLargest, (p + step - 1) / step * step);
}

void ShapeCache::release(Picture& p) {
    if (p.texture) SDL_DestroyTexture(p.texture);
}

// The def is not in the key, so a name must stand for one way of drawing.
const ShapeCache::Picture& ShapeCache::get(const std::string& name, const SpriteDef& def, Vec2 pixels, float pixelsPerUnit) {
    int w = pixelStep(pixels.x), h = pixelStep(pixels.y);
    // A scale of 1.5 gives 18.7, kept as 19 and drawn at about 1.51. The lower bound keeps the
    // logarithm finite at zero.
    int scale = static_cast<int>(std::lround(std::log2(std::max(pixelsPerUnit, 1e-3f)) * 32));  // ~2% steps
    return pictures_.get({name, w, h, scale}, [&] { return rasterise(def, w, h, std::exp2(scale / 32.0f)); });
}

ShapeCache::Picture ShapeCache::rasterise(const SpriteDef& def, int w, int h, float ppu) const {
    // The shape in pixels: lengths in units scale with the picture.
    SpriteDef scaled = def;
    scaled.radius *= ppu;
    scaled.borderWidth *= ppu;
    scaled.width *= ppu;
    Mesh mesh = shapeMesh(scaled, {0, 0}, {static_cast<float>(w), static_cast<float>(h)}, 1);
    Picture pic;
    if (mesh.empty()) return pic;
    Vec2 lo = mesh[0].pos, hi = mesh[0].pos;
    for (const MeshVertex& v : mesh) {
        lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y)};
        hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y)};
    }
    lo = {std::floor(lo.x), std::floor(lo.y)};
    hi = {std::ceil(hi.x), std::ceil(hi.y)};
    int tw = std::clamp(static_cast<int>(hi.x - lo.x), 1, kLargest), th = std::clamp(static_cast<int>(hi.y - lo.y), 1, kLargest);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* painter = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (painter) {
        // Copy colours and alpha as they are: a later stroke replaces what is under it.
        SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(painter, 0, 0, 0, 0);
        SDL_RenderClear(painter);
        std::vector<SDL_Vertex> verts;
        verts.reserve(mesh.size());
        // Mesh y grows upwards and surface y downwards, so hi.y lands on row 0.
        for (const MeshVertex& v : mesh)
            verts.push_back({{v.pos.x - lo.x, hi.y - v.pos.y},
                             {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)},
                             {0, 0}});
        SDL_RenderGeometry(painter, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
        // Runs whatever drawing SDL has queued, so that the surface holds the shape before it is
        // copied.
        SDL_RenderPresent(painter);
        pic.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (pic.texture) SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
        SDL_DestroyRenderer(painter);
    }
    if (surface) SDL_FreeSurface(surface);
    // With w at 100, a stroke reaching 3 pixels past both sides gives min.x -0.03 and size.x 1.06.
    pic.min = {lo.x / static_cast<float>(w), lo.y / static_cast<float>(h)};
    pic.size = {(hi.x - lo.x) / static_cast<float>(w), (hi.y - lo.y) / static_cast<float>(h)};
    return pic;
}

}  // namespace platform::sdl
