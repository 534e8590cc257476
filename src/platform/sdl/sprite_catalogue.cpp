/*
 * Holds the sprite definitions and SVG texts the engine reads, and finds which shapes are drawn
 * identically. Loading fills the maps that the lookups then read; pointers from the lookups last
 * until the next successful load.
 */
#include "platform/sdl/sprite_catalogue.h"

namespace platform::sdl {

namespace {

bool isShape(const SpriteDef& d) { return d.kind != SpriteDef::Kind::Emoji && d.kind != SpriteDef::Kind::Svg; }

// Every field a shape is drawn from, as bytes: equal for shapes drawn the same.
std::string drawnAs(const SpriteDef& d) {
    // Floats compare by their bits, so 0 and -0 count as different, which only costs a shared
    // picture.
    std::string bytes(1, static_cast<char>(d.kind));
    auto put = [&](float v) { bytes.append(reinterpret_cast<const char*>(&v), sizeof v); };
    for (const engine::Color& c : {d.color, d.top, d.bottom, d.border}) put(c.r), put(c.g), put(c.b), put(c.a);
    for (float v : {d.borderWidth, d.radius, d.width, d.from.x, d.from.y, d.to.x, d.to.y}) put(v);
    for (const engine::Vec2& p : d.points) put(p.x), put(p.y);
    return bytes;
}

}  // namespace

// A failed read returns before any member changes, so the earlier catalogue stays in use.
bool SpriteCatalogue::load(engine::Resources& res, std::string* error, const std::string& index) {
    engine::SpriteCatalogueData data;
    if (!engine::readSpriteCatalogue(res, index, &data, error, engine::EmojiSvgs::Required)) return false;
    sprites_ = std::move(data.sprites);
    documents_ = std::move(data.documents);
    sharedNames_.clear();
    std::map<std::string, const std::string*> firstNamed;
    // Names come in sorted order: if a and b are drawn alike, b maps to a, and a gets no entry.
    for (const auto& [name, def] : sprites_)
        if (isShape(def))
            if (auto [it, first] = firstNamed.try_emplace(drawnAs(def), &name); !first) sharedNames_[name] = *it->second;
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

// Without an entry this returns the argument itself, so the caller's string must outlive the
// result.
const std::string& SpriteCatalogue::pictureName(const std::string& name) const {
    auto it = sharedNames_.find(name);
    return it == sharedNames_.end() ? name : it->second;
}

}  // namespace platform::sdl
