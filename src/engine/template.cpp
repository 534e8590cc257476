// SCAFFOLD: replaced by the template owner.
#include "engine/template.h"
#include "engine/node.h"
#include "engine/platform.h"
namespace engine {
struct NodeSpec {};
Template::Template(std::string path, std::unique_ptr<NodeSpec> root) : path_(std::move(path)), root_(std::move(root)) {}
Template::~Template() = default;
Templates::Templates(Resources& res) : res_(res) {}
Templates::~Templates() = default;
const Template* Templates::load(const std::string& path, std::string* error) { if (error) *error = path + ": templates not built yet"; return nullptr; }
bool Templates::exists(const std::string&) { return false; }
bool SpriteNames::load(Resources&, std::string*) { return true; }
Node* instantiate(const Template&, Node&, const std::string&) { return nullptr; }
}  // namespace engine
