#pragma once
// Templates: node trees stored as JSON under assets/, parsed and checked
// once, then copied under a parent as often as needed.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/sprite_defs.h"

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
    // load() in steps, so that the catalogue's files and their SVG assets
    // can be read at once: the index (no files when there is no catalogue),
    // each file's entries and then each entry's asset on any thread, then
    // the names of them all.
    static SpriteIndex index(Resources& res);
    static SpriteFile readEntries(Resources& res, const std::string& path);
    static void readAsset(Resources& res, const std::string& path, SpriteFile::Entry& e);
    bool join(const SpriteIndex& index, std::vector<SpriteFile>& files, std::string* error);

    bool has(const std::string& name) const { return names_.count(name) > 0; }
    void add(const std::string& name) { names_.insert(name); }

private:
    std::unordered_set<std::string> names_;
};

// Runs one job on several threads at once: the platform's threads, where it
// has them (a browser page has none, and loads on its one thread).
class Workers {
public:
    virtual ~Workers() = default;
    // Calls `job` on each worker and on the calling thread, and returns once every call has.
    virtual void together(const std::function<void()>& job) = 0;
};

class TemplateBatch;

class Templates {
public:
    // With workers, a load reads, parses and compiles the files it names on
    // all of them at once; the template and the error line are those of a
    // load on one thread.
    explicit Templates(Resources& res, Workers* workers = nullptr);
    ~Templates();
    // Loads and checks a template once; nullptr with a one-line error
    // ("file: node path: what is wrong") when it cannot be used.
    const Template* load(const std::string& path, std::string* error);
    bool exists(const std::string& path);
    // True while the file's own load is under way (includes refer back to it).
    bool isLoading(const std::string& path) const { return loading_.count(path) > 0; }
    SpriteNames& sprites() { return sprites_; }

private:
    friend class TemplateBatch;
    friend class TemplateLoader;
    // As load(), but a file that is not there is no error: nullptr with `missing` set.
    const Template* loadIfThere(const std::string& path, bool* missing, std::string* error);
    void loadSprites();

    Resources& res_;
    Workers* workers_;
    SpriteNames sprites_;
    bool spritesLoaded_ = false;
    std::string spriteError_;  // a broken catalogue fails every load
    std::map<std::string, std::unique_ptr<Template>> cache_;
    std::set<std::string> loading_;  // include cycles
    TemplateBatch* batch_ = nullptr;  // what the workers made for the load under way
};

// Copies a template as the last child of parent (optionally renamed). Its
// behaviours exist at once; they are created when the copy is first active.
Node* instantiate(const Template& t, Node& parent, const std::string& name = "");

}  // namespace engine
