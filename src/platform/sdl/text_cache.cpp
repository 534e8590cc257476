#include "platform/sdl/text_cache.h"

namespace platform::sdl {

namespace {

int wrappedAlign(engine::TextAlign a) {
    switch (a) {
    case engine::TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case engine::TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case engine::TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

void TextCache::release(Label& l) {
    if (l.fill) SDL_DestroyTexture(l.fill);
    if (l.outline) SDL_DestroyTexture(l.outline);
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
    return labels_.get(key, [&] {
        Label l;
        l.fill = render(key, 0, &l.width, &l.height);
        if (key.outline > 0) l.outline = render(key, key.outline, &l.outlineWidth, &l.outlineHeight);
        return l;
    });
}

}  // namespace platform::sdl
