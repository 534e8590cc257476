#pragma once
// What drawing needs before the first frame: the sprite catalogue, the
// font, and the threads that paint pictures from them. A missing catalogue
// or font stops the program with one clear line.
#include <memory>
#include <string>

#include "engine/platform.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/painters.h"
#include "platform/sdl/sprite_catalogue.h"

namespace platform::sdl {

struct Art {
    SpriteCatalogue sprites;
    Fonts fonts;
    std::unique_ptr<PicturePainters> painters;  // last: its threads use the two above

    bool load(engine::Resources& res, std::string* error, const FontFile& font = kTextFont);
};

}  // namespace platform::sdl
