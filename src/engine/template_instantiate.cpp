// Copying a template: nodes with their rectangles and components first, then
// every behaviour (so any of them can be found or referenced), then fields,
// then references and bindings; only then is the copy activated, which runs
// creation and enabling depth-first in child order.
#include <optional>

#include "engine/node.h"
#include "engine/scene.h"
#include "engine/template_tree.h"

namespace engine {

Behaviour* Scope::behaviour(int index, int slot) const { return node(index).behaviours()[static_cast<size_t>(slot)].get(); }

FieldValue Scope::value(const ValueSpec& v) const {
    FieldValue out;
    switch (v.ref) {
        case ValueSpec::Refers::None: return v.constant;
        case ValueSpec::Refers::Node: out.v.emplace<Node*>(&node(v.node)); break;
        case ValueSpec::Refers::Component: out.v.emplace<Component*>(componentOf(node(v.node), v.component)); break;
        case ValueSpec::Refers::Behaviour: out.v.emplace<Behaviour*>(behaviour(v.node, v.slot)); break;
        case ValueSpec::Refers::List: {
            auto& list = out.v.emplace<FieldList>();
            for (auto& item : v.items) list.push_back(value(item));
            break;
        }
    }
    return out;
}

namespace {

class Copier {
public:
    explicit Copier(const Template& t) : template_(t) {
        nodes_.reserve(static_cast<size_t>(t.root().count));
        entries_.reserve(nodes_.capacity());
    }

    // The copy's root hangs under the parent inactive until it is complete, so
    // attaching behaviours runs no callback yet.
    Node& makeTree(Node& parent, const std::string& name) {
        Node& root = make(parent, &template_.root(), 0, true);
        if (!name.empty()) root.setName(name);
        return root;
    }

    void addBehaviours() {
        for (auto& e : entries_)
            for (auto& desc : e.desc->behaviours) {
                std::unique_ptr<Behaviour> b = desc.type->make();
                if (!desc.enabled) b->setEnabled(false);
                e.node->attach(std::move(b));
            }
    }

    void assignFields() {
        for (auto& e : entries_) {
            Scope scope(nodes_, e.base);
            for (size_t i = 0; i < e.desc->behaviours.size(); ++i) {
                Behaviour& b = *e.node->behaviours()[i];
                for (auto& field : e.desc->behaviours[i].fields) field.desc->assign(b, scope.value(field.value));
            }
        }
    }

    void link() {
        for (auto& e : entries_) {
            Scope scope(nodes_, e.base);
            for (auto& l : e.desc->links) l(*e.node, scope);
        }
    }

    bool rootActive() const { return rootActive_; }

private:
    struct Entry {
        const NodeSpec* desc;  // the plain node copied (includes followed)
        int base;              // shifts its file's node numbers to the copy's
        Node* node;
    };

    Node& make(Node& parent, const NodeSpec* desc, int base, bool isRoot) {
        // An include is the included root with the outermost overrides.
        const std::string& name = desc->name;
        std::optional<bool> active;
        std::optional<Vec2> pos, size;
        std::optional<Vec3> scale;
        for (; desc->include; desc = &desc->include->root()) {
            if (!active) active = desc->activeOverride;
            if (!pos) pos = desc->posOverride;
            if (!size) size = desc->sizeOverride;
            if (!scale) scale = desc->scaleOverride;
            base += desc->index;
        }
        Node& n = parent.createChild(name);
        bool on = active.value_or(desc->active);
        if (isRoot) {
            rootActive_ = on;
            n.setActive(false);
        } else {
            n.setActive(on);
        }
        n.tag = desc->tag;
        n.setAnchoredPosition(pos.value_or(desc->pos));
        n.setSize(size.value_or(desc->size));
        n.setPivot(desc->pivot);
        n.setAnchor(desc->anchor);
        n.setLocalRotation(desc->rotation);
        n.setLocalScale(scale.value_or(desc->scale));
        for (auto& add : desc->components) add(n);
        nodes_.push_back(&n);
        entries_.push_back({desc, base, &n});
        for (auto& child : desc->children) make(n, child.get(), base, false);
        return n;
    }

    const Template& template_;
    std::vector<Node*> nodes_;  // by node number
    std::vector<Entry> entries_;
    bool rootActive_ = true;
};

}  // namespace

Node* instantiate(const Template& t, Node& parent, const std::string& name) {
    Copier copier(t);
    Node& root = copier.makeTree(parent, name);
    copier.addBehaviours();
    copier.assignFields();
    copier.link();
    // A copy made under a node on its way out goes with it, unseen.
    if (parent.markedForDestroy()) destroy(&root);
    root.setActive(copier.rootActive());
    return &root;
}

}  // namespace engine
