// Copying a template: nodes with their rectangles and components first, then
// every behaviour (so any of them can be found or referenced), then fields,
// then references and bindings; only then is the copy activated, which runs
// creation and enabling depth-first in child order.
#include <optional>

#include "engine/node.h"
#include "engine/scene.h"
#include "engine/template_spec.h"

namespace engine {

Behaviour* Scope::behaviour(int index, int slot) const { return node(index).behaviours()[static_cast<size_t>(slot)].get(); }

FieldValue Scope::value(const ValueSpec& v) const {
    FieldValue out;
    switch (v.ref) {
        case ValueSpec::Ref::None: return v.constant;
        case ValueSpec::Ref::Node: out.v.emplace<Node*>(&node(v.node)); break;
        case ValueSpec::Ref::Component: out.v.emplace<Component*>(componentOf(node(v.node), v.component)); break;
        case ValueSpec::Ref::Behaviour: out.v.emplace<Behaviour*>(behaviour(v.node, v.slot)); break;
        case ValueSpec::Ref::List: {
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
            for (auto& spec : e.spec->behaviours) {
                std::unique_ptr<Behaviour> b = spec.type->make();
                if (!spec.enabled) b->setEnabled(false);
                e.node->attach(std::move(b));
            }
    }

    void assignFields() {
        for (auto& e : entries_) {
            Scope scope(nodes_, e.base);
            for (size_t i = 0; i < e.spec->behaviours.size(); ++i) {
                Behaviour& b = *e.node->behaviours()[i];
                for (auto& field : e.spec->behaviours[i].fields) field.desc->assign(b, scope.value(field.value));
            }
        }
    }

    void link() {
        for (auto& e : entries_) {
            Scope scope(nodes_, e.base);
            for (auto& l : e.spec->links) l(*e.node, scope);
        }
    }

    bool rootActive() const { return rootActive_; }

private:
    struct Entry {
        const NodeSpec* spec;  // the plain node copied (includes followed)
        int base;              // shifts its file's node numbers to the copy's
        Node* node;
    };

    Node& make(Node& parent, const NodeSpec* spec, int base, bool isRoot) {
        // An include is the included root with the outermost overrides.
        const std::string& name = spec->name;
        std::optional<bool> active;
        std::optional<Vec2> pos;
        for (; spec->include; spec = &spec->include->root()) {
            if (!active) active = spec->activeOverride;
            if (!pos) pos = spec->posOverride;
            base += spec->index;
        }
        Node& n = parent.createChild(name);
        bool on = active.value_or(spec->active);
        if (isRoot) {
            rootActive_ = on;
            n.setActive(false);
        } else {
            n.setActive(on);
        }
        n.tag = spec->tag;
        n.setAnchoredPosition(pos.value_or(spec->pos));
        n.setSize(spec->size);
        n.setPivot(spec->pivot);
        n.setAnchor(spec->anchor);
        n.setLocalRotation(spec->rotation);
        n.setLocalScale(spec->scale);
        for (auto& add : spec->components) add(n);
        nodes_.push_back(&n);
        entries_.push_back({spec, base, &n});
        for (auto& child : spec->children) make(n, child.get(), base, false);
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
