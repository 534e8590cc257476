#pragma once
// What drawing needs before the first frame: the sprite catalogue and the
// fonts. Either missing stops the program with one clear line.
#include <string>

#include "engine/platform.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/sprite_catalogue.h"

namespace platform::sdl {

struct Art {
    SpriteCatalogue sprites;
    Fonts fonts;
    bool load(engine::Resources& res, std::string* error, const FontPaths& paths = {});
};

}  // namespace platform::sdl
