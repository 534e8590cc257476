#include "platform/sdl/text_cache.h"

namespace platform::sdl {

namespace {

void release(TextCache::Label& l) {
    if (l.fill) SDL_DestroyTexture(l.fill);
    if (l.outline) SDL_DestroyTexture(l.outline);
}

int wrappedAlign(engine::TextAlign a) {
    switch (a) {
    case engine::TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case engine::TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case engine::TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextCache::~TextCache() {
    for (auto& [key, e] : labels_) release(e.label);
}

SDL_Texture* TextCache::render(const Key& key, int outline, int* w, int* h) {
    TTF_Font* font = fonts_.text(key.pixels, outline);
    if (!font) return nullptr;
    TTF_SetFontStyle(font, key.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(font, wrappedAlign(key.align));
    // The stroke wraps at the same places as the fill when it has the room of its stroke.
    Uint32 wrap = key.wrapWidth > 0 ? static_cast<Uint32>(key.wrapWidth + 2 * outline) : 0;
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    *w = s->w;
    *h = s->h;
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

const TextCache::Label& TextCache::get(const Key& key) {
    auto [it, fresh] = labels_.try_emplace(key);
    Entry& e = it->second;
    e.lastUsed = frame_;
    if (fresh) {
        e.label.fill = render(key, 0, &e.label.width, &e.label.height);
        if (key.outline > 0) e.label.outline = render(key, key.outline, &e.label.outlineWidth, &e.label.outlineHeight);
    }
    return e.label;
}

void TextCache::endFrame(int frames) {
    ++frame_;
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastUsed > frames) {
            release(it->second.label);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
