#pragma once
// Templates: node trees stored as JSON under assets/, parsed and checked
// once, then copied under a parent as often as needed.
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

class Node;
class Resources;
struct NodeSpec;

class Template {
public:
    Template(std::string path, std::unique_ptr<NodeSpec> root);
    ~Template();
    const std::string& path() const { return path_; }
    const NodeSpec& root() const { return *root_; }

private:
    std::string path_;
    std::unique_ptr<NodeSpec> root_;
};

// The sprite names a template may use (keys of assets/sprites.json).
class SpriteNames {
public:
    bool load(Resources& res, std::string* error);
    bool has(const std::string& name) const { return names_.count(name) > 0; }
    void add(const std::string& name) { names_.insert(name); }

private:
    std::set<std::string> names_;
};

class Templates {
public:
    explicit Templates(Resources& res);
    ~Templates();
    // Loads and checks a template once; nullptr with a one-line error
    // ("file: node path: what is wrong") when it cannot be used.
    const Template* load(const std::string& path, std::string* error);
    bool exists(const std::string& path);
    // True while the file's own load is under way (includes refer back to it).
    bool isLoading(const std::string& path) const { return loading_.count(path) > 0; }
    SpriteNames& sprites() { return sprites_; }

private:
    Resources& res_;
    SpriteNames sprites_;
    bool spritesLoaded_ = false;
    std::string spriteError_;  // a broken catalogue fails every load
    std::map<std::string, std::unique_ptr<Template>> cache_;
    std::set<std::string> loading_;  // include cycles
};

// Copies a template as the last child of parent (optionally renamed). Its
// behaviours exist at once; they are created when the copy is first active.
Node* instantiate(const Template& t, Node& parent, const std::string& name = "");

}  // namespace engine
