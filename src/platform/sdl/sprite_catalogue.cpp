#include "platform/sdl/sprite_catalogue.h"

#include <cstdio>
#include <set>

namespace platform::sdl {

namespace {

// The code points of UTF-8 text; empty when it is malformed.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return {};
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return {};
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

bool SpriteCatalogue::load(engine::Resources& res, std::string* error, const std::string& index) {
    engine::SpriteCatalogueData data;
    if (!engine::readSpriteCatalogue(res, index, &data, error)) return false;
    // An emoji is drawn from its Noto SVG when there is one, else from the font.
    for (auto& [name, d] : data.sprites) {
        if (d.kind != SpriteDef::Kind::Emoji) continue;
        std::string noto = notoSvgPath(d.glyph), missing;
        if (!noto.empty() && engine::readSvgDocument(res, noto, data.documents, &missing)) d.svg = noto;
    }
    sprites_ = std::move(data.sprites);
    documents_ = std::move(data.documents);
    return true;
}

const std::string* SpriteCatalogue::document(const std::string& path) const {
    auto it = documents_.find(path);
    return it == documents_.end() ? nullptr : &it->second;
}

std::string notoSvgPath(const std::string& glyph) {
    std::string name;
    for (char32_t cp : codePoints(glyph)) {
        if (cp == 0xFE0F) continue;  // the emoji presentation selector names no picture of its own
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(cp));
        name += (name.empty() ? "" : "-") + std::string(hex);
    }
    return name.empty() ? "" : "art/noto/" + name + ".svg";
}

const SpriteDef* SpriteCatalogue::find(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteCatalogue::glyphs() const {
    std::set<std::string> seen;
    for (const auto& [name, d] : sprites_)
        if (d.kind == SpriteDef::Kind::Emoji) seen.insert(d.glyph);
    return {seen.begin(), seen.end()};
}

}  // namespace platform::sdl
