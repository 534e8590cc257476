#include "engine/platform.h"
#include "engine/sprite_defs.h"
#include "engine/template.h"

namespace engine {

// The names of assets/sprites.json, checked as every host draws them. No
// catalogue at all means no names are known.
bool SpriteNames::load(Resources& res, std::string* error) {
    names_.clear();
    if (!res.readText(kSpriteCatalogue)) return true;
    SpriteCatalogueData catalogue;
    if (!readSpriteCatalogue(res, kSpriteCatalogue, &catalogue, error)) return false;
    for (auto& [name, how] : catalogue.sprites) names_.insert(name);
    return true;
}

}  // namespace engine
