#pragma once
// The font the game writes with, one with Chinese glyphs. The file is
// opened once; each label sets the size and outline it is drawn with.
#include <SDL_ttf.h>

#include <mutex>
#include <string>

namespace platform::sdl {

struct FontFile {
    std::string path;
    std::string package;  // the Debian package that installs it
};

inline const FontFile kTextFont{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "fonts-wqy-microhei"};

class Fonts {
public:
    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // False with one line naming the missing file and its package.
    bool open(const FontFile& file, std::string* error);
    // That line when the file is not there, else empty; nothing is opened.
    static std::string missing(const FontFile& file);
    bool opened() const { return font_ != nullptr; }
    // The font at a pixel size, with an outline of outlinePixels (0: none);
    // nullptr when it cannot be sized. One face serves every size, so the
    // caller holds lock() while it sets and uses it.
    TTF_Font* text(int pixels, int outlinePixels);
    std::mutex& lock() { return lock_; }

private:
    bool ttfStarted_ = false;
    TTF_Font* font_ = nullptr;
    int pixels_ = 0, outline_ = 0;
    std::mutex lock_;
};

}  // namespace platform::sdl
