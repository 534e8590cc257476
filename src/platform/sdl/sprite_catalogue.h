#pragma once
// How each sprite is drawn, as the renderer needs it: the catalogue read and
// checked by the engine (engine/sprite_defs.h), each emoji with its Noto SVG.
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/platform.h"
#include "engine/sprite_defs.h"

namespace platform::sdl {

using engine::notoSvgPath;
using engine::parseHexColor;
using engine::SpriteDef;

class SpriteCatalogue {
public:
    // Reads the index file and every file it includes; false with one line
    // naming the file and the sprite when something cannot be used.
    bool load(engine::Resources& res, std::string* error, const std::string& index = engine::kSpriteCatalogue);
    const SpriteDef* find(const std::string& name) const;
    // The name a shape's pictures go by: one for every shape drawn the same
    // (the worlds' skies are one gradient), so that they share their pictures.
    // Any other sprite keeps its own.
    const std::string& pictureName(const std::string& name) const;
    size_t size() const { return sprites_.size(); }
    const std::map<std::string, SpriteDef>& all() const { return sprites_; }
    // The text of an SVG asset that a sprite names; nullptr for any other path.
    const std::string* document(const std::string& path) const;

private:
    std::map<std::string, SpriteDef> sprites_;
    std::map<std::string, std::string> sharedNames_;  // shapes drawn like one with a name before theirs
    std::map<std::string, std::string> documents_;
};

}  // namespace platform::sdl
