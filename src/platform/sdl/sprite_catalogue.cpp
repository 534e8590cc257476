#include "platform/sdl/sprite_catalogue.h"

namespace platform::sdl {

bool SpriteCatalogue::load(engine::Resources& res, std::string* error, const std::string& index) {
    engine::SpriteCatalogueData data;
    if (!engine::readSpriteCatalogue(res, index, &data, error, engine::EmojiSvgs::Required)) return false;
    sprites_ = std::move(data.sprites);
    documents_ = std::move(data.documents);
    return true;
}

const std::string* SpriteCatalogue::document(const std::string& path) const {
    auto it = documents_.find(path);
    return it == documents_.end() ? nullptr : &it->second;
}

const SpriteDef* SpriteCatalogue::find(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace platform::sdl
