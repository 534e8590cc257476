/*
 * Lays out white text with SDL_ttf and keeps the textures per key. A lookup first shortens
 * overlong text, then renders the fill and, for a positive outline, the stroke. A missing font or
 * surface leaves a null texture and zero sizes.
 */
#include "platform/sdl/text_cache.h"

#include "engine/scene.h"

namespace platform::sdl {

namespace {

// The bytes of the first `characters` UTF-8 characters of the text.
size_t prefixBytes(const std::string& text, size_t characters) {
    // Continuation bytes have the form 10xxxxxx and do not count as starts, so the cut falls
    // between characters. For "aéb" (4 bytes) and 2 characters, the third start is at byte 3, so 3
    // is returned; a shorter text gives its full size.
    size_t bytes = 0;
    for (size_t seen = 0; bytes < text.size(); ++bytes) {
        bool starts = (static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80;
        if (starts && seen++ == characters) break;
    }
    return bytes;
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
    // With wrapWidth 200 and outline 3 the limit is 206; a zero stays zero, since SDL_ttf then
    // breaks at newlines only.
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
    if (size_t kept = prefixBytes(key.text, kMaxCharacters); kept < key.text.size()) {
        if (!toldCut_)
            engine::logError("a label's text of " + std::to_string(key.text.size()) + " bytes is cut to its first " +
                             std::to_string(kMaxCharacters) + " characters: \"" +
                             key.text.substr(0, prefixBytes(key.text, 40)) + "...\"");
        toldCut_ = true;
        Key cut = key;
        cut.text.resize(kept);
        // The cut key has exactly kMaxCharacters characters, so the recursion goes one level deep,
        // and long texts with the same beginning and settings share a label.
        return get(cut);
    }
    return labels_.get(key, [&] {
        Label l;
        l.fill = render(key, 0, &l.width, &l.height);
        if (key.outline > 0) l.outline = render(key, key.outline, &l.outlineWidth, &l.outlineHeight);
        return l;
    });
}

}  // namespace platform::sdl
