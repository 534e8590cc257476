#pragma once
// A template compiled for copying: every value checked and converted, every
// node path turned into a node number, every handler looked up. Internal to
// the template loader.
//
// Nodes are numbered in tree order across the file with its includes laid
// in (an include takes as many numbers as its file has nodes), so a copy
// finds any node of the file by number. A path written in an included file
// is numbered within that file; `base` shifts it to the copy.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/registry.h"
#include "engine/template.h"

namespace engine {

class Node;
class Scope;

// A field value; references to nodes, components and behaviours of the copy
// are kept as node numbers (and behaviour slots) until a copy is made.
struct ValueSpec {
    enum class Refers { None, Node, Component, Behaviour, List };
    Refers ref = Refers::None;
    FieldValue constant;  // Refers::None
    int node = 0;
    ComponentKind component = ComponentKind::Image;
    int slot = 0;                  // the behaviour's place on its node
    std::vector<ValueSpec> items;  // Refers::List
};

struct FieldSpec {
    const FieldDesc* desc;
    ValueSpec value;
};

struct BehaviourSpec {
    const TypeInfo* type;
    bool enabled = true;
    std::vector<FieldSpec> fields;
};

struct NodeSpec {
    int index = 0;  // number of this node in its file
    int count = 1;  // nodes in this subtree, includes laid in

    // An include: a copy of another file's root, with these overrides.
    const Template* include = nullptr;
    std::optional<bool> activeOverride;
    std::optional<Vec2> posOverride;
    std::optional<Vec2> sizeOverride;
    std::optional<Vec3> scaleOverride;

    std::string name;  // for an include, the override or the included root's name
    unsigned componentMask = 0;  // bit per ComponentKind present
    bool active = true;
    std::string tag;
    Vec2 pos, size{100, 100}, pivot{0.5f, 0.5f}, anchor{0.5f, 0.5f};
    Vec3 rotation, scale{1, 1, 1};

    std::vector<std::function<void(Node&)>> components;          // add and set, when the node is made
    std::vector<BehaviourSpec> behaviours;
    std::vector<std::function<void(Node&, const Scope&)>> links;  // references and bindings, once fields are set
    std::vector<std::unique_ptr<NodeSpec>> children;

    bool has(ComponentKind k) const { return componentMask & (1u << static_cast<unsigned>(k)); }
};

// A node of the compiled tree seen through includes: the plain node that is
// copied, and the shift from its file's numbers to the outer file's.
struct SpecAt {
    const NodeSpec* desc;
    int base;
    int index() const { return base + desc->index; }
};

inline SpecAt throughIncludes(const NodeSpec* desc, int base) {
    while (desc->include) {
        base += desc->index;
        desc = &desc->include->root();
    }
    return {desc, base};
}

// The copy being made, as seen from the file a node was written in.
class Scope {
public:
    Scope(const std::vector<Node*>& nodes, int base) : nodes_(nodes), base_(base) {}
    Node& node(int index) const { return *nodes_[static_cast<size_t>(base_ + index)]; }
    Behaviour* behaviour(int index, int slot) const;
    FieldValue value(const ValueSpec& v) const;

private:
    const std::vector<Node*>& nodes_;
    int base_;
};

// Parses and checks one file; nullptr with the error line when it is unusable.
std::unique_ptr<NodeSpec> compileTemplate(Templates& templates, const std::string& file, const std::string& text,
                                          std::string* error);

}  // namespace engine
