// Copying a live subtree, in the steps of a template copy: the nodes and
// their component settings under a root held inactive, then every behaviour
// (so any of them can be referenced), then field values, then references and
// bindings; last the root takes its original's active flag, which runs
// creation and enabling depth-first in child order.
#include "engine/clone.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"

namespace engine {

namespace {

constexpr int kComponentKinds = static_cast<int>(ComponentKind::Trigger) + 1;

template <class C, class Copy> void copyComponent(const C* from, C& (Node::*add)(), Node& to, Copy copySettings) {
    if (!from) return;
    C& c = (to.*add)();
    c.setEnabled(from->enabled());
    copySettings(*from, c);
}

// Settings only: events and node references wait until the whole copy exists.
// A setting added to a component must be added here too.
void copyComponents(const Node& a, Node& b) {
    copyComponent(a.image(), &Node::addImage, b, [](const Image& x, Image& y) {
        y.sprite = x.sprite;
        y.color = x.color;
        y.touchTarget = x.touchTarget;
        y.fillAmount = x.fillAmount;
        y.fillMethod = x.fillMethod;
        y.preserveAspect = x.preserveAspect;
    });
    copyComponent(a.text(), &Node::addText, b, [](const Text& x, Text& y) {
        y.text = x.text;
        y.fontSize = x.fontSize;
        y.color = x.color;
        y.align = x.align;
        y.valign = x.valign;
        y.bold = x.bold;
        y.outlineWidth = x.outlineWidth;
        y.outlineColor = x.outlineColor;
    });
    // A press held on the original is not held on the copy.
    copyComponent(a.button(), &Node::addButton, b, [](const Button&, Button&) {});
    copyComponent(a.mask(), &Node::addMask, b, [](const Mask& x, Mask& y) {
        y.showGraphic = x.showGraphic;
        y.shape = x.shape;
    });
    copyComponent(a.grid(), &Node::addGrid, b, [](const GridLayout& x, GridLayout& y) {
        y.paddingLeft = x.paddingLeft;
        y.paddingRight = x.paddingRight;
        y.paddingTop = x.paddingTop;
        y.paddingBottom = x.paddingBottom;
        y.cellSize = x.cellSize;
        y.spacing = x.spacing;
        y.startAxis = x.startAxis;
        y.constraint = x.constraint;
        y.constraintCount = x.constraintCount;
    });
    copyComponent(a.scroll(), &Node::addScroll, b, [](const ScrollView& x, ScrollView& y) {
        y.horizontal = x.horizontal;
        y.vertical = x.vertical;
    });
    copyComponent(a.animation(), &Node::addAnimation, b, [](const AnimationPlayer& x, AnimationPlayer& y) {
        y.clips = x.clips;
        y.playing = x.playing;
        y.clipTime = x.clipTime;
    });
    // A channel belongs to one source: the copy plays on its own, when created.
    copyComponent(a.audio(), &Node::addAudio, b, [](const AudioSource& x, AudioSource& y) {
        y.clip = x.clip;
        y.loop = x.loop;
        y.playOnCreate = x.playOnCreate;
        y.volume = x.volume;
    });
    copyComponent(a.drag(), &Node::addDrag, b, [](const DragHandle& x, DragHandle& y) { y.moveNode = x.moveNode; });
    copyComponent(a.swipe(), &Node::addSwipe, b, [](const SwipeHandle& x, SwipeHandle& y) { y.continuous = x.continuous; });
    copyComponent(a.tap(), &Node::addTap, b, [](const TapHandle&, TapHandle&) {});
    copyComponent(a.pinch(), &Node::addPinch, b, [](const PinchHandle& x, PinchHandle& y) {
        y.scaleNode = x.scaleNode;
        y.minScale = x.minScale;
        y.maxScale = x.maxScale;
        y.reportClosing = x.reportClosing;
        y.reportSpreading = x.reportSpreading;
    });
    copyComponent(a.polyline(), &Node::addPolyline, b, [](const Polyline& x, Polyline& y) {
        y.points = x.points;
        y.startWidth = x.startWidth;
        y.endWidth = x.endWidth;
        y.startColor = x.startColor;
        y.endColor = x.endColor;
        y.material = x.material;
        y.drawingOrder = x.drawingOrder;
    });
    // An entry, even an empty one, makes the trigger receive its kind.
    copyComponent(a.trigger(), &Node::addTrigger, b, [](const EventTrigger& x, EventTrigger& y) {
        for (auto& e : x.entries) y.on(e.kind);
    });
}

// Each event of a's components with the same event of b's (b copies a).
template <class F> void eachEventPair(const Node& a, Node& b, F f) {
    if (a.button()) f(a.button()->onClick, b.button()->onClick);
    if (a.scroll()) f(a.scroll()->onValueChanged, b.scroll()->onValueChanged);
    if (const DragHandle* d = a.drag()) {
        f(d->onDragStart, b.drag()->onDragStart);
        f(d->onDrag, b.drag()->onDrag);
        f(d->onDragEnd, b.drag()->onDragEnd);
    }
    if (a.swipe()) {
        f(a.swipe()->onSwipe, b.swipe()->onSwipe);
        f(a.swipe()->onSwipeEnd, b.swipe()->onSwipeEnd);
    }
    if (a.tap()) f(a.tap()->onTap, b.tap()->onTap);
    if (a.pinch()) f(a.pinch()->onPinch, b.pinch()->onPinch);
    if (a.trigger())
        for (auto& e : a.trigger()->entries) f(e.event, b.trigger()->on(e.kind));
}

// Original to copy; what the subtree holds but the copy leaves out maps to
// nullptr; anything else is outside the subtree and stays as it is.
template <class T> class Remap {
public:
    void set(const T* from, T* to) { map_[from] = to; }
    T* operator()(T* p) const {
        auto it = map_.find(p);
        return it == map_.end() ? p : it->second;
    }

private:
    std::unordered_map<const T*, T*> map_;
};

class Cloner {
public:
    explicit Cloner(const Node& original) { collect(original, -1); }

    Node& makeTree(Node& parent, const std::string& name) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            Node& under = e.parent < 0 ? parent : *entries_[static_cast<size_t>(e.parent)].to;
            Node& n = under.createChild(e.from->name());
            // The root waits inactive until the copy is complete, so attaching
            // behaviours runs no callback yet.
            n.setActive(i == 0 ? false : e.from->activeSelf());
            n.tag = e.from->tag;
            n.setAnchoredPosition(e.from->anchoredPosition());
            n.setSize(e.from->size());
            n.setPivot(e.from->pivot());
            n.setAnchor(e.from->anchor());
            n.setLocalRotation(e.from->rawLocalRotation());
            n.setLocalScale(e.from->localScale());
            copyComponents(*e.from, n);
            e.to = &n;
            nodes_.set(e.from, &n);
            for (int k = 0; k < kComponentKinds; ++k)
                if (Component* c = componentOf(*e.from, static_cast<ComponentKind>(k)))
                    components_.set(c, componentOf(n, static_cast<ComponentKind>(k)));
        }
        Node& root = *entries_.front().to;
        if (!name.empty()) root.setName(name);
        return root;
    }

    void addBehaviours() {
        for (Entry& e : entries_)
            for (auto& b : e.from->behaviours()) {
                const TypeInfo* info = b->typeInfo();
                if (!info) {
                    e.from->scene().log().error("copy of " + e.from->path() + ": a behaviour of an unregistered type is left out");
                    behaviours_.set(b.get(), nullptr);
                    continue;
                }
                std::unique_ptr<Behaviour> made = info->make();
                if (!b->enabled()) made->setEnabled(false);
                Behaviour& copy = e.to->attach(std::move(made));
                behaviours_.set(b.get(), &copy);
                made_.push_back({b.get(), &copy, info});
            }
    }

    void assignFields() {
        // Lookups too: what the original found in its subtree, the copy finds in its own.
        for (auto& m : made_)
            for (const auto* list : {&m.info->fields, &m.info->lookups})
                for (auto& field : *list) field.assign(*m.copy, remap(field.read(*m.from)));
    }

    void link() {
        for (Entry& e : entries_) {
            if (const ScrollView* s = e.from->scroll()) {
                e.to->scroll()->content = nodes_(s->content.get());
                e.to->scroll()->viewport = nodes_(s->viewport.get());
            }
            eachEventPair(*e.from, *e.to, [this](const Event& from, Event& to) {
                for (const Event::Binding& b : from.bindings())
                    if (Behaviour* target = behaviours_(b.target)) to.bind(*target, *b.method);
            });
        }
    }

private:
    struct Entry {
        const Node* from;
        int parent;  // index of the parent's entry; -1 for the root
        Node* to = nullptr;
    };
    struct Made {
        const Behaviour* from;
        Behaviour* copy;
        const TypeInfo* info;
    };

    // The whole subtree is listed before anything is made: the parent of the
    // copy may lie inside it.
    void collect(const Node& n, int parent) {
        int self = static_cast<int>(entries_.size());
        entries_.push_back({&n, parent});
        for (int i = 0; i < n.childCount(); ++i) {
            const Node& c = *n.child(i);
            if (c.markedForDestroy()) leaveOut(c);
            else collect(c, self);
        }
    }

    void leaveOut(const Node& n) {
        nodes_.set(&n, nullptr);
        for (int k = 0; k < kComponentKinds; ++k)
            if (Component* c = componentOf(n, static_cast<ComponentKind>(k))) components_.set(c, nullptr);
        for (auto& b : n.behaviours()) behaviours_.set(b.get(), nullptr);
        for (int i = 0; i < n.childCount(); ++i) leaveOut(*n.child(i));
    }

    FieldValue remap(FieldValue v) const {
        if (auto* n = std::get_if<Node*>(&v.v)) *n = nodes_(*n);
        else if (auto* c = std::get_if<Component*>(&v.v)) *c = components_(*c);
        else if (auto* b = std::get_if<Behaviour*>(&v.v)) *b = behaviours_(*b);
        else if (auto* list = std::get_if<FieldList>(&v.v))
            for (auto& item : *list) item = remap(std::move(item));
        return v;
    }

    std::vector<Entry> entries_;  // tree order
    std::vector<Made> made_;
    Remap<Node> nodes_;
    Remap<Component> components_;
    Remap<Behaviour> behaviours_;
};

}  // namespace

Node* clone(const Node& original, Node& parent, const std::string& name) {
    Log& log = original.scene().log();
    if (original.markedForDestroy()) {
        log.error("cannot copy " + original.path() + ": it is being destroyed");
        return nullptr;
    }
    if (&parent.scene() != &original.scene()) {
        log.error("cannot copy " + original.path() + " into another scene");
        return nullptr;
    }
    Cloner cloner(original);
    Node& root = cloner.makeTree(parent, name);
    cloner.addBehaviours();
    cloner.assignFields();
    cloner.link();
    // A copy made under a node on its way out goes with it, unseen.
    if (parent.markedForDestroy()) destroy(&root);
    root.setActive(original.activeSelf());
    return &root;
}

}  // namespace engine
