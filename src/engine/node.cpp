/*
 * Keeps the scene's tree: a parent owns its children, and a child points back at its parent. World
 * matrices, rotations and activity are worked out on demand by walking up that chain, so nothing
 * cached goes stale when a node moves. Changes of effective activity are reported to the scene,
 * and messages reach behaviours through the registry's method tables. Destruction starts by
 * marking a subtree, which searches by tag and message delivery then skip, before the scene is
 * told.
 */
#include "engine/node.h"

#include <algorithm>
#include <charconv>

#include "engine/registry.h"
#include "engine/scene.h"

namespace engine {

Node::Node(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Node::~Node() = default;

Node* Node::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// Looks at direct children alone and returns the first match, even one that is inactive or marked
// for destruction.
Node* Node::find(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Steps are child names or "#n" for the child at index n: "list/#2/icon" takes the third child of
// list. Empty steps are skipped, so "a//b" equals "a/b" and an empty path gives this node.
Node* Node::findPath(std::string_view path) const {
    const Node* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty()) continue;
        if (step[0] == '#') {
            int index = -1;
            auto [p, ec] = std::from_chars(step.data() + 1, step.data() + step.size(), index);
            // The number must fill the step: "#2x" and a bare "#" find nothing, and child() turns
            // down a negative or too large index.
            at = (ec == std::errc{} && p == step.data() + step.size()) ? at->child(index) : nullptr;
        } else {
            at = at->find(step);
        }
    }
    return const_cast<Node*>(at);
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    for (int i = 0; i < parent_->childCount(); ++i)
        if (parent_->children_[static_cast<size_t>(i)].get() == this) return i;
    return 0;
}

// The index is the final position, since the node is taken out first: moving A to 2 in A B C D
// gives B C A D.
void Node::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    int from = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

// Without keepWorld the local values stay as they are, so the node moves with its new parent's
// frame. A null parent, the current one, or a node inside this subtree changes nothing.
void Node::setParent(Node* newParent, bool keepWorld) {
    if (!newParent || newParent == parent_) return;
    for (Node* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Taken before relinking, because all three walk the parent chain.
    Affine world = worldMatrix();
    Vec3 worldRot = rotation();
    bool wasActive = activeInHierarchy();
    std::unique_ptr<Node> self;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
        // Ownership moves out before the erase, which would otherwise delete this node.
        self = std::move(*it);
        list.erase(it);
    }
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    if (keepWorld) {
        Affine parentWorld = newParent->worldMatrix();
        // The new parent is already linked, so this call and setRotation use its anchor frame and
        // rotation. The z of the position is dropped.
        setLocalPosition(parentWorld.inverse().apply(world.t).xy());
        setRotation(worldRot);
        // Scale: the lengths of the world axes over the parent's.
        auto axisLen = [](const Affine& a, int col) {
            return Vec3{a.m[0][col], a.m[1][col], a.m[2][col]}.length();
        };
        Vec3 s;
        float* out[3] = {&s.x, &s.y, &s.z};
        // A world length of 3 under a parent length of 2 gives 1.5. Lengths carry no sign, so it
        // comes from the old scale; a collapsed parent axis gives 0 instead of a division by zero.
        for (int i = 0; i < 3; ++i) {
            float p = axisLen(parentWorld, i);
            float sign = (i == 0 ? scale_.x : i == 1 ? scale_.y : scale_.z) < 0 ? -1.0f : 1.0f;
            *out[i] = p > 1e-6f ? sign * axisLen(world, i) / p : 0;
        }
        scale_ = s;
    }
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        if (nowActive) scene_->nodeActivated(*this);
        else scene_->nodeDeactivated(*this);
    }
}

// The returned reference stays valid as more children are added, since the list holds pointers.
// The scene is not notified here.
Node& Node::createChild(std::string name) {
    children_.push_back(std::make_unique<Node>(*scene_, std::move(name)));
    Node& c = *children_.back();
    c.parent_ = this;
    return c;
}

// The root's name is left out below it: b under a under the root gives "a/b", the form findPath
// takes from the root.
std::string Node::path() const {
    if (!parent_ || !parent_->parent_) return name_;
    return parent_->path() + "/" + name_;
}

// Searches this node and its descendants, parents first. A marked node hides its whole subtree
// even when inactive ones are included; an empty tag finds nothing rather than the untagged nodes.
std::vector<Node*> Node::findTagged(std::string_view wanted, bool includeInactive) const {
    std::vector<Node*> found;
    if (wanted.empty() || (!includeInactive && !activeInHierarchy())) return found;
    auto walk = [&](auto& self, const Node& n) -> void {
        if (n.destroyMark_ || (!includeInactive && !n.activeSelf_)) return;
        if (n.tag == wanted) found.push_back(const_cast<Node*>(&n));
        for (auto& c : n.children_) self(self, *c);
    };
    walk(walk, *this);
    return found;
}

bool Node::activeInHierarchy() const {
    const Node* n = this;
    for (; n->parent_; n = n->parent_)
        if (!n->activeSelf_) return false;
    // Only a subtree hanging from the scene's root is in the scene.
    return n->activeSelf_ && n == &scene_->root();
}

// The flag changes even under an inactive parent, but the scene hears of it only if the effective
// state flips and the node is not marked for destruction.
void Node::setActive(bool on) {
    if (activeSelf_ == on) return;
    bool was = activeInHierarchy();
    activeSelf_ = on;
    bool now = activeInHierarchy();
    if (was == now || destroyMark_) return;
    if (now) scene_->nodeActivated(*this);
    else scene_->nodeDeactivated(*this);
}

// The anchor is a fraction of the parent's size, measured from its pivot: in a 200 x 100 parent
// with pivot 0.5, anchor (1, 1) adds (100, 50).
Vec2 Node::localPosition() const {
    if (!parent_) return anchoredPos_;
    Vec2 offset{(anchor_.x - parent_->pivot_.x) * parent_->size_.x, (anchor_.y - parent_->pivot_.y) * parent_->size_.y};
    return offset + anchoredPos_;
}

// The bracket is the anchor's offset alone, whatever anchoredPos_ holds.
void Node::setLocalPosition(Vec2 p) { anchoredPos_ = p - (localPosition() - anchoredPos_); }

Vec3 Node::localRotation() const { return {wrapDegrees(rotation_.x), wrapDegrees(rotation_.y), wrapDegrees(rotation_.z)}; }

Vec3 Node::rotation() const {
    Quat q = Quat::fromEuler(rotation_);
    for (const Node* p = parent_; p; p = p->parent_) q = Quat::fromEuler(p->rotation_) * q;
    return q.toEuler();
}

// Solves parent * local = wanted for the local rotation; without a parent, parentQ stays the
// identity.
void Node::setRotation(Vec3 deg) {
    Quat parentQ;
    for (const Node* p = parent_; p; p = p->parent_) parentQ = Quat::fromEuler(p->rotation_) * parentQ;
    rotation_ = (parentQ.inverse() * Quat::fromEuler(deg)).toEuler();
}

Affine Node::localMatrix() const { return Affine::trs(Vec3(localPosition()), rotation_, scale_); }

Affine Node::worldMatrix() const { return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix(); }

Vec3 Node::worldPosition() const { return worldMatrix().t; }

// The z is dropped. Under a parent with a zero scale the inverse answers the origin, so the local
// position becomes (0, 0).
void Node::setWorldPosition(Vec3 p) {
    if (!parent_) {
        anchoredPos_ = p.xy();
        return;
    }
    setLocalPosition(parent_->worldMatrix().inverse().apply(p).xy());
}

Vec3 Node::localToWorld(Vec2 localPoint) const { return worldMatrix().apply(Vec3(localPoint)); }

Vec2 Node::worldToLocal(Vec3 worldPoint) const { return worldMatrix().inverse().apply(worldPoint).xy(); }

Vec2 Node::screenToLocal(Vec2 screen) const { return worldToLocal(Vec3(scene_->screenToWorld(screen))); }

Vec2 Node::localToScreen(Vec2 localPoint) const { return scene_->worldToScreen(localToWorld(localPoint).xy()); }

// Adding a component twice returns the existing one unchanged, so a node has at most one of each
// type.
#define ENGINE_ADD_COMPONENT(Type, method, member) \
    Type& Node::method() {                         \
        if (!member) member = std::make_unique<Type>(*this); \
        return *member;                            \
    }
ENGINE_ADD_COMPONENT(Image, addImage, image_)
ENGINE_ADD_COMPONENT(Text, addText, text_)
ENGINE_ADD_COMPONENT(Button, addButton, button_)
ENGINE_ADD_COMPONENT(Mask, addMask, mask_)
ENGINE_ADD_COMPONENT(GridLayout, addGrid, grid_)
ENGINE_ADD_COMPONENT(ScrollView, addScroll, scroll_)
ENGINE_ADD_COMPONENT(AnimationPlayer, addAnimation, animation_)
ENGINE_ADD_COMPONENT(AudioSource, addAudio, audio_)
ENGINE_ADD_COMPONENT(DragHandle, addDrag, drag_)
ENGINE_ADD_COMPONENT(SwipeHandle, addSwipe, swipe_)
ENGINE_ADD_COMPONENT(TapHandle, addTap, tap_)
ENGINE_ADD_COMPONENT(PinchHandle, addPinch, pinch_)
ENGINE_ADD_COMPONENT(EventTrigger, addTrigger, trigger_)
ENGINE_ADD_COMPONENT(Polyline, addPolyline, polyline_)
#undef ENGINE_ADD_COMPONENT

Behaviour& Node::attach(std::unique_ptr<Behaviour> b) {
    // Set before the scene is told, so the behaviour already knows its node and is in the list by
    // then.
    b->node_ = this;
    behaviours_.push_back(std::move(b));
    Behaviour& ref = *behaviours_.back();
    scene_->behaviourAttached(ref);
    return ref;
}

namespace {
void deliver(Node& n, std::string_view message, const Value& arg) {
    auto& registry = Registry::instance();
    // Receivers may add behaviours; index, not iterators.
    for (size_t i = 0; i < n.behaviours().size(); ++i) {
        Behaviour& b = *n.behaviours()[i];
        // Looked up by typeid; a behaviour with no registered type or no such method is passed
        // over silently.
        if (const TypeInfo* info = registry.find(typeid(b)))
            if (const MethodDesc* m = info->method(message)) callMethod(b, *m, arg);
        // A receiver may destroy its own node; the behaviours after it then get nothing.
        if (n.markedForDestroy()) return;
    }
}

void broadcastInto(Node& n, std::string_view message, const Value& arg) {
    // Checked again at each node, so a receiver that deactivates its node also keeps the message
    // from the children.
    if (!n.activeInHierarchy() || n.markedForDestroy()) return;
    deliver(n, message, arg);
    for (int i = 0; i < n.childCount(); ++i) broadcastInto(*n.child(i), message, arg);
}
}  // namespace

void Node::sendUpwards(std::string_view message, const Value& arg) {
    // An inactive or marked node is skipped without ending the climb, so its active ancestors
    // still receive the message.
    for (Node* n = this; n; n = n->parent_)
        if (n->activeInHierarchy() && !n->destroyMark_) deliver(*n, message, arg);
}

void Node::broadcast(std::string_view message, const Value& arg) { broadcastInto(*this, message, arg); }

void Node::markSubtreeDestroyed() {
    destroyMark_ = true;
    for (auto& c : children_) c->markSubtreeDestroyed();
}

// Frees nothing itself. The mark covers the whole subtree, so a second call on the node or a
// descendant does nothing, and the scene is handed just the top node. The root is refused.
void destroy(Node* node) {
    if (!node || node->destroyMark_ || node == &node->scene().root()) return;
    node->markSubtreeDestroyed();
    node->scene().markDestroyed(*node);
}

}  // namespace engine
