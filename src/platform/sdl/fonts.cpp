#include "platform/sdl/fonts.h"

#include <filesystem>

namespace platform::sdl {

namespace {

TTF_Font* openChecked(const FontFile& f, int size, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(f.path, ec)) {
        *error = "font missing: " + f.path + " (install the Debian package " + f.package + ")";
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(f.path.c_str(), size);
    if (!font) *error = "cannot open font " + f.path + ": " + TTF_GetError() + " (reinstall the Debian package " + f.package + ")";
    return font;
}

}  // namespace

Fonts::~Fonts() {
    for (auto& [key, font] : text_) TTF_CloseFont(font);
    if (emoji_) TTF_CloseFont(emoji_);
    if (ttfStarted_) TTF_Quit();
}

bool Fonts::open(const FontPaths& paths, std::string* error) {
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            *error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
            return false;
        }
        ttfStarted_ = true;
    }
    emoji_ = openChecked(paths.emoji, kEmojiSize, error);
    if (!emoji_) return false;
    TTF_Font* probe = openChecked(paths.text, 32, error);
    if (!probe) return false;
    textPath_ = paths.text.path;
    text_[{32, 0}] = probe;
    return true;
}

TTF_Font* Fonts::text(int pixels, int outlinePixels) {
    auto key = std::make_pair(pixels, outlinePixels);
    auto it = text_.find(key);
    if (it != text_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(textPath_.c_str(), pixels);
    if (font && outlinePixels > 0) TTF_SetFontOutline(font, outlinePixels);
    text_[key] = font;  // a failure is remembered too, and that text is not drawn
    return font;
}

}  // namespace platform::sdl
