#include "platform/sdl/art.h"

namespace platform::sdl {

bool Art::load(engine::Resources& res, std::string* error, const FontPaths& paths) {
    return fonts.open(paths, error) && sprites.load(res, error);
}

}  // namespace platform::sdl
