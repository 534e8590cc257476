#pragma once
// The two fonts the game draws with: Noto Color Emoji for sprites and a
// small font with Chinese glyphs for text. Both come from Debian packages.
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace platform::sdl {

struct FontFile {
    std::string path;
    std::string package;  // the Debian package that installs it
};

struct FontPaths {
    FontFile emoji{"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "fonts-noto-color-emoji"};
    FontFile text{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "fonts-wqy-microhei"};
};

class Fonts {
public:
    // A colour bitmap font: it only opens at the size of its strike.
    static constexpr int kEmojiSize = 109;

    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // False with one line naming the missing file and its package.
    bool open(const FontPaths& paths, std::string* error);
    TTF_Font* emoji() const { return emoji_; }
    // The text font at a pixel size, with an outline of outlinePixels (0: none).
    TTF_Font* text(int pixels, int outlinePixels);

private:
    bool ttfStarted_ = false;
    std::string textPath_;
    TTF_Font* emoji_ = nullptr;
    std::map<std::pair<int, int>, TTF_Font*> text_;
};

}  // namespace platform::sdl
