/*
 * Drops the old painters before reloading font and sprites, since their threads use both; failure
 * leaves none.
 */
#include "platform/sdl/art.h"

namespace platform::sdl {

bool Art::load(engine::Resources& res, std::string* error, const FontFile& font) {
    painters.reset();
    if (!fonts.open(font, error) || !sprites.load(res, error)) return false;
    painters = std::make_unique<PicturePainters>(sprites, fonts);
    return true;
}

}  // namespace platform::sdl
