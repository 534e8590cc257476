#include "engine/template.h"

#include "engine/platform.h"
#include "engine/template_tree.h"

namespace engine {

Template::Template(std::string path, std::unique_ptr<NodeSpec> root) : path_(std::move(path)), root_(std::move(root)) {}

Template::~Template() = default;

Templates::Templates(Resources& res) : res_(res) {}

Templates::~Templates() = default;

const Template* Templates::load(const std::string& path, std::string* error) {
    auto fail = [error](std::string line) -> const Template* {
        if (error) *error = std::move(line);
        return nullptr;
    };
    if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
    if (!spritesLoaded_) {
        spritesLoaded_ = true;
        sprites_.load(res_, &spriteError_);
    }
    if (!spriteError_.empty()) return fail(spriteError_);
    if (isLoading(path)) return fail(path + ": include cycle");
    std::optional<std::string> text = res_.readText(path);
    if (!text) return fail(path + ": file not found");

    loading_.insert(path);
    std::string line;
    std::unique_ptr<NodeSpec> root = compileTemplate(*this, path, *text, &line);
    loading_.erase(path);
    if (!root) return fail(line);
    auto& slot = cache_[path];
    slot = std::make_unique<Template>(path, std::move(root));
    return slot.get();
}

bool Templates::exists(const std::string& path) { return cache_.count(path) > 0 || res_.readText(path).has_value(); }

}  // namespace engine
