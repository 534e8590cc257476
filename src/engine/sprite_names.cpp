#include "engine/platform.h"
#include "engine/sprite_defs.h"
#include "engine/template.h"

namespace engine {

// The names of assets/sprites.json, checked as every host draws them. No
// catalogue at all means no names are known.
bool SpriteNames::load(Resources& res, std::string* error) {
    SpriteIndex files = index(res);
    std::vector<SpriteFile> read;
    for (const std::string& path : files.files) read.push_back(readFile(res, path));
    return join(files, read, error);
}

SpriteIndex SpriteNames::index(Resources& res) {
    if (!res.readText(kSpriteCatalogue)) return {};
    return readSpriteIndex(res, kSpriteCatalogue);
}

SpriteFile SpriteNames::readFile(Resources& res, const std::string& path) {
    return readSpriteFile(res, path, EmojiSvgs::Ignored);
}

bool SpriteNames::join(const SpriteIndex& index, std::vector<SpriteFile>& files, std::string* error) {
    names_.clear();
    SpriteCatalogueData catalogue;
    if (!joinSpriteFiles(index, files, &catalogue, error)) return false;
    names_.reserve(catalogue.sprites.size());
    for (auto& [name, how] : catalogue.sprites) names_.insert(name);
    return true;
}

}  // namespace engine
