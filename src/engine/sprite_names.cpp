#include "engine/platform.h"
#include "engine/sprite_defs.h"
#include "engine/template.h"

namespace engine {

// The names of assets/sprites.json, checked as every host draws them. No
// catalogue at all means no names are known.
bool SpriteNames::load(Resources& res, std::string* error) {
    SpriteIndex files = index(res);
    std::vector<SpriteFile> read;
    for (const std::string& path : files.files) {
        SpriteFile& file = read.emplace_back(readEntries(res, path));
        for (SpriteFile::Entry& e : file.entries) readAsset(res, path, e);
    }
    return join(files, read, error);
}

SpriteIndex SpriteNames::index(Resources& res) {
    if (!res.readText(kSpriteCatalogue)) return {};
    return readSpriteIndex(res, kSpriteCatalogue);
}

SpriteFile SpriteNames::readEntries(Resources& res, const std::string& path) {
    return readSpriteEntries(res, path, EmojiSvgs::Ignored);
}

// Only the names are kept: the asset is read to be checked.
void SpriteNames::readAsset(Resources& res, const std::string& path, SpriteFile::Entry& e) {
    std::map<std::string, std::string> documents;
    readSpriteAsset(res, path, e, documents);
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
