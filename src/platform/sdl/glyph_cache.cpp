/*
 * Renders a glyph once, keeps a chain of ever smaller surfaces and returns a texture from the
 * level that suits the height asked for. get() finds or builds the chain through entry() and
 * uploads a level when it is first needed. The cache owns its surfaces and textures, so it must be
 * destroyed before the renderer.
 */
#include "platform/sdl/glyph_cache.h"

#include <algorithm>

namespace platform::sdl {

// The caller frees the result. src must be ARGB8888, as the shifts below assume. Odd sizes round
// down, so a width of 5 gives 2 and drops the last column; a side of 1 stays 1 and is sampled
// twice.
SDL_Surface* halveSurface(SDL_Surface* src) {
    int w = std::max(1, src->w / 2), h = std::max(1, src->h / 2);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return nullptr;
    auto pixel = [&](int x, int y) {
        x = std::min(x, src->w - 1);
        y = std::min(y, src->h - 1);
        return static_cast<const Uint32*>(src->pixels)[y * (src->pitch / 4) + x];
    };
    for (int y = 0; y < h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < w; ++x) {
            Uint32 a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                Uint32 p = pixel(2 * x + (k & 1), 2 * y + (k >> 1));
                Uint32 pa = p >> 24;
                a += pa;
                r += ((p >> 16) & 0xFF) * pa;
                g += ((p >> 8) & 0xFF) * pa;
                b += (p & 0xFF) * pa;
            }
            // Dividing by the summed alpha keeps clear pixels from darkening edges: alphas 255,
            // 255, 0, 0 with reds 200 and 100 in the first two give a = 510, alpha 127 and red
            // 76500 / 510 = 150.
            row[x] = a == 0 ? 0 : ((a / 4) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
        }
    }
    return dst;
}

GlyphCache::~GlyphCache() {
    for (auto& [glyph, e] : entries_)
        for (int k = 0; k < e.count; ++k) {
            if (e.textures[k]) SDL_DestroyTexture(e.textures[k]);
            SDL_FreeSurface(e.levels[k]);
        }
}

GlyphCache::Entry& GlyphCache::entry(const std::string& glyph) {
    auto [it, fresh] = entries_.try_emplace(glyph);
    Entry& e = it->second;
    // A glyph that failed keeps its empty entry and is not rendered again.
    if (!fresh) return e;
    SDL_Surface* full = TTF_RenderUTF8_Blended(fonts_.emoji(), glyph.c_str(), SDL_Color{255, 255, 255, 255});
    if (!full) return e;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(full, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(full);
    if (!argb) return e;
    e.levels[e.count++] = argb;
    // A full width of 136 gives levels 136, 68, 34, 17 and 8 wide; the cap of 8 is the array size.
    while (e.count < 8 && e.levels[e.count - 1]->w >= 16) {
        SDL_Surface* half = halveSurface(e.levels[e.count - 1]);
        if (!half) break;
        e.levels[e.count++] = half;
    }
    return e;
}

GlyphCache::Glyph GlyphCache::get(const std::string& glyph, float pixels) {
    Entry& e = entry(glyph);
    if (e.count == 0) return {};
    // The smallest level at least `pixels` tall is used: heights 128, 64, 32 and a request of 40
    // choose level 1.
    int level = 0;
    while (level + 1 < e.count && e.levels[level + 1]->h >= pixels) ++level;
    if (!e.textures[level]) {
        e.textures[level] = SDL_CreateTextureFromSurface(renderer_, e.levels[level]);
        if (e.textures[level]) SDL_SetTextureBlendMode(e.textures[level], SDL_BLENDMODE_BLEND);
    }
    return {e.textures[level], e.levels[0]->w, e.levels[0]->h};
}

}  // namespace platform::sdl
