#pragma once
// Emoji glyphs as textures. The colour font has one bitmap size, so each
// glyph is kept at that size and at halvings of it (box-filtered): a small
// picture samples a texture near its own size instead of a big one.
#include <SDL.h>

#include <map>
#include <string>
#include <utility>

#include "platform/sdl/fonts.h"

namespace platform::sdl {

class GlyphCache {
public:
    GlyphCache(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    struct Glyph {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // of the full-size bitmap: the glyph's aspect
    };
    // The glyph's texture for drawing about `pixels` tall; texture null when
    // the font has no such glyph.
    Glyph get(const std::string& glyph, float pixels);

private:
    struct Entry {
        SDL_Surface* levels[8] = {};  // levels[k] is 1 / 2^k of the full size
        SDL_Texture* textures[8] = {};
        int count = 0;
    };
    Entry& entry(const std::string& glyph);

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    std::map<std::string, Entry> entries_;
};

// Half the size, each pixel the mean of four (colour weighted by alpha).
SDL_Surface* halveSurface(SDL_Surface* src);

}  // namespace platform::sdl
