#include <map>

#include "engine/platform.h"
#include "engine/template.h"
#include "engine/template_json.h"

namespace engine {

namespace {
const char* kCatalogue = "sprites.json";
}

// assets/sprites.json lists the catalogue files; each maps sprite names to
// how they are drawn. Only the names matter here. No catalogue at all means
// no names are known.
bool SpriteNames::load(Resources& res, std::string* error) {
    names_.clear();
    std::optional<std::string> top = res.readText(kCatalogue);
    if (!top) return true;
    try {
        Where w(kCatalogue);
        Json index = parseJson(kCatalogue, *top);
        checkKeys(requireObject(index, w), {"include"}, w);
        if (!index.contains("include")) return true;
        const Json& files = requireArray(index["include"], w.at("include"));
        std::map<std::string, std::string> fileOf;
        for (size_t i = 0; i < files.size(); ++i) {
            std::string file = readString(files[i], w.at(indexed("include", i)));
            std::optional<std::string> text = res.readText(file);
            if (!text) w.at("include").fail("'" + file + "' not found");
            Json sprites = parseJson(file, *text);
            requireObject(sprites, Where(file));
            for (auto& [name, how] : sprites.items()) {
                auto [it, fresh] = fileOf.emplace(name, file);
                if (!fresh) Where(file).fail("sprite '" + name + "' is already named in " + it->second);
                names_.insert(name);
            }
        }
    } catch (const TemplateError& e) {
        if (error) *error = e.line;
        return false;
    }
    return true;
}

}  // namespace engine
