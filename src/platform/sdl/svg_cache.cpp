/*
 * Draws SVG text into blended textures kept by path and stepped size; a failure at any stage
 * yields a Picture with a null texture, which release skips.
 */
#include "platform/sdl/svg_cache.h"

#include <SDL_image.h>

#include "platform/sdl/shape_cache.h"

namespace platform::sdl {

void SvgCache::release(Picture& p) {
    if (p.texture) SDL_DestroyTexture(p.texture);
}

const SvgCache::Picture& SvgCache::get(const std::string& path, const std::string& svg, engine::Vec2 pixels) {
    int w = pixelStep(pixels.x), h = pixelStep(pixels.y);
    // The text is not part of the key, so one path must stand for one text.
    return pictures_.get({path, w, h}, [&] { return rasterise(svg, w, h); });
}

SvgCache::Picture SvgCache::rasterise(const std::string& svg, int w, int h) const {
    Picture pic;
    SDL_RWops* in = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!in) return pic;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(in, w, h);  // fits the box, keeping the aspect
    SDL_RWclose(in);
    if (!surface) return pic;
    pic.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (pic.texture) {
        SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
        // The surface can be smaller than the box: a square document in 200 by 100 gives 100 by
        // 100.
        pic.width = surface->w;
        pic.height = surface->h;
    }
    SDL_FreeSurface(surface);
    return pic;
}

}  // namespace platform::sdl
