#pragma once
// The template compiler. Two passes over a file: the first lays out the
// node tree (names, includes, children, which components and behaviours
// each node has), so the second can resolve any path while it checks and
// converts every value. Internal to the template loader.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/template_json.h"
#include "engine/template_tree.h"

namespace engine {

// A handler bound to an event: the behaviour by node number and slot.
struct BindingSpec {
    int node;
    int slot;
    const MethodDesc* method;
};

// Where a compile checks the sprite names and finds the other files it
// names (includes, template fields).
class TemplateFiles {
public:
    virtual ~TemplateFiles() = default;
    // Fails at `at` with unknownSprite(name) when no sprite has the name.
    virtual void checkSprite(const std::string& name, const Where& at) = 0;
    // The file compiled; nullptr when there is no such file. Throws the
    // TemplateError of a file that cannot be used, or of a cycle (`what`
    // names the kind of reference, `w` where it is written).
    virtual const Template* other(const std::string& path, const char* what, const Where& w) = 0;
};

// A node's values by key, found in one pass over its object.
class NodeKeys {
public:
    enum Key : size_t {
        Name, Active, Tag, Pos, Size, Pivot, Anchor, Rotation, Scale,
        FirstComponent,  // then one per ComponentKind
        Behaviours = FirstComponent + static_cast<size_t>(ComponentKind::Trigger) + 1,
        Children, Include, Defaults, kCount
    };
    explicit NodeKeys(const Json& node);
    const Json* operator[](Key k) const { return values_[k]; }
    const Json* component(ComponentKind k) const { return values_[FirstComponent + static_cast<size_t>(k)]; }
    const std::string_view* unknown = nullptr;  // the first key no node has

private:
    std::array<const Json*, kCount> values_{};
};

// Component keys a subtree leaves out: for each kind, the keys in the order
// they were first given, each with its nearest value.
struct Defaults {
    std::array<std::vector<JsonMember>, static_cast<size_t>(ComponentKind::Trigger) + 1> of;
};

class Compiler {
public:
    Compiler(TemplateFiles& files, std::string file) : files_(files), file_(std::move(file)) {}
    std::unique_ptr<NodeSpec> compile(const Json& root);

    // For the component readers.
    void checkSprite(const std::string& name, const Where& at) { files_.checkSprite(name, at); }
    SpecAt resolve(const Json& path, const Where& w) const;
    // A path read from `from`, one step at a time; empty when a step is missing.
    std::optional<SpecAt> find(SpecAt from, std::string_view path) const;
    // `gives` is what the event passes its listeners.
    BindingSpec binding(const Json& j, ValueKind gives, const char* event, const Where& w) const;

private:
    void shape(const Json& j, NodeSpec& desc, const std::string& path, int& next);
    void fill(const Json& j, NodeSpec& desc, const std::string& path, const Defaults& inherited);
    void components(const NodeKeys& keys, const Defaults& defaults, NodeSpec& desc, const Where& w);
    void behaviours(const Json& list, NodeSpec& desc, const Where& w);
    void wire(const Json& fields, NodeSpec& desc, BehaviourSpec& b, const Where& w);
    ValueSpec value(const Json& j, const FieldType& type, const Where& w);
    int slotOf(const SpecAt& at, const Json& typeName, std::string_view path, const Where& w) const;

    TemplateFiles& files_;
    std::string file_;
    const NodeSpec* root_ = nullptr;
};

inline std::string unknownSprite(const std::string& name) { return "unknown sprite '" + name + "'"; }

// Checks and converts a parsed file; nullptr with the error line when it is unusable.
std::unique_ptr<NodeSpec> compileDocument(TemplateFiles& files, const std::string& file, const JsonDoc& doc,
                                          std::string* error);

}  // namespace engine
