#pragma once
// Text labels as textures, drawn white so that colours and fades are vertex
// tints and never a new texture. A label that is not drawn for a while is
// let go.
#include <SDL.h>

#include <string>
#include <tuple>

#include "engine/components.h"
#include "platform/sdl/expiring_map.h"
#include "platform/sdl/fonts.h"

namespace platform::sdl {

class TextCache {
public:
    // A label draws at most this many characters (the longest text of the
    // game is under 200): a text of millions would take minutes to lay out
    // and can crash the font library.
    static constexpr size_t kMaxCharacters = 2000;

    TextCache(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Key {
        std::string text;
        int pixels = 0;
        int outline = 0;     // pixels
        int wrapWidth = 0;   // pixels; 0 breaks at newlines only
        engine::TextAlign align = engine::TextAlign::Center;
        bool bold = false;
        auto tie() const { return std::tie(text, pixels, outline, wrapWidth, align, bold); }
        bool operator<(const Key& o) const { return tie() < o.tie(); }
    };
    struct Label {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;  // the glyphs' stroke, `outline` pixels wider on each side
        int width = 0, height = 0;       // of the fill
        int outlineWidth = 0, outlineHeight = 0;
    };
    const Label& get(const Key& key);
    // Frees labels not drawn in the last two seconds' frames.
    void endFrame() { labels_.endFrame(120); }
    size_t size() const { return labels_.size(); }

private:
    static void release(Label& l);
    SDL_Texture* render(const Key& key, int outline, int* w, int* h);

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    ExpiringMap<Key, Label> labels_{&TextCache::release};
    bool toldCut_ = false;  // the cut is logged once
};

}  // namespace platform::sdl
