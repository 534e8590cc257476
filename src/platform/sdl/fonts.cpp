/*
 * Starts SDL_ttf on the first open and keeps one font face, which text() resizes and outlines in
 * place. The size and outline last set are remembered, so asking for the same values again makes
 * no SDL_ttf call.
 */
#include "platform/sdl/fonts.h"

#include <filesystem>

namespace platform::sdl {

namespace {

constexpr int kOpeningSize = 32;

}  // namespace

Fonts::~Fonts() {
    // The font has to be closed before TTF_Quit shuts the library down.
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
}

bool Fonts::open(const FontFile& f, std::string* error) {
    if (font_) return true;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            *error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
            return false;
        }
        // Stays set when a later step fails, so a retry does not start SDL_ttf again and the
        // destructor's one TTF_Quit balances it.
        ttfStarted_ = true;
    }
    if (std::string why = missing(f); !why.empty()) {
        *error = why;
        return false;
    }
    font_ = TTF_OpenFont(f.path.c_str(), kOpeningSize);
    if (!font_) {
        *error = "cannot open font " + f.path + ": " + TTF_GetError() + " (reinstall the Debian package " + f.package + ")";
        return false;
    }
    pixels_ = kOpeningSize;
    return true;
}

std::string Fonts::missing(const FontFile& f) {
    std::error_code ec;
    // With an error code a failed lookup counts as missing instead of throwing.
    if (std::filesystem::is_regular_file(f.path, ec)) return "";
    return "font missing: " + f.path + " (install the Debian package " + f.package + ")";
}

TTF_Font* Fonts::text(int pixels, int outlinePixels) {
    if (!font_ || pixels <= 0) return nullptr;
    if (pixels != pixels_) {
        if (TTF_SetFontSize(font_, pixels) != 0) return nullptr;
        pixels_ = pixels;
    }
    if (outlinePixels != outline_) {
        TTF_SetFontOutline(font_, outlinePixels);
        outline_ = outlinePixels;
    }
    return font_;
}

}  // namespace platform::sdl
