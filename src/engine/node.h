#pragma once
// A scene node: a UI rectangle in its parent's space, its components, its
// behaviours and its children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/components.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/polyline.h"
#include "engine/value.h"

namespace engine {

class Behaviour;
class Scene;

class Node : public Object {
public:
    Node(Scene& scene, std::string name);
    ~Node() override;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    std::string tag;

    // Tree
    Node* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* child(int index) const;              // nullptr when out of range
    Node* find(std::string_view name) const;   // direct child by name
    Node* findPath(std::string_view path) const;  // "a/b/c" or "#0/#1", one step at a time
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Re-parent; with keepWorld the node keeps its place on screen.
    void setParent(Node* newParent, bool keepWorld = true);
    Node& createChild(std::string name);
    std::string path() const;  // names from the root, for messages
    // This node and its descendants that carry `tag`, in tree order, leaving
    // out nodes marked for destruction and, unless asked, nodes that are not
    // active in the hierarchy. An empty tag is no tag: it finds nothing.
    std::vector<Node*> findTagged(std::string_view tag, bool includeInactive = false) const;

    // Activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool on);
    bool markedForDestroy() const { return destroyMark_; }

    // Rectangle. Anchored position is the pivot relative to the anchor point
    // in the parent; local position is the pivot relative to the parent's pivot.
    Vec2 anchoredPosition() const { return anchoredPos_; }
    void setAnchoredPosition(Vec2 p) { anchoredPos_ = p; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }  // keeps the anchored position
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }
    Vec2 localPosition() const;
    void setLocalPosition(Vec2 p);
    Vec3 localRotation() const;  // each angle in [0, 360)
    Vec3 rawLocalRotation() const { return rotation_; }
    void setLocalRotation(Vec3 deg) { rotation_ = deg; }
    Vec3 rotation() const;  // in the scene
    void setRotation(Vec3 deg);
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) { scale_ = s; }

    Affine localMatrix() const;
    Affine worldMatrix() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    Vec3 localToWorld(Vec2 localPoint) const;  // a point in this node's own space (origin at its pivot)
    Vec2 worldToLocal(Vec3 worldPoint) const;
    // Screen pixels (y up) to this node's own space and back.
    Vec2 screenToLocal(Vec2 screen) const;
    Vec2 localToScreen(Vec2 localPoint) const;
    // The rectangle in this node's own space: left-bottom corner and size.
    Vec2 rectMin() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y}; }

    // Components
    Image* image() const { return image_.get(); }
    Text* text() const { return text_.get(); }
    Button* button() const { return button_.get(); }
    Mask* mask() const { return mask_.get(); }
    GridLayout* grid() const { return grid_.get(); }
    ScrollView* scroll() const { return scroll_.get(); }
    AnimationPlayer* animation() const { return animation_.get(); }
    AudioSource* audio() const { return audio_.get(); }
    DragHandle* drag() const { return drag_.get(); }
    SwipeHandle* swipe() const { return swipe_.get(); }
    TapHandle* tap() const { return tap_.get(); }
    PinchHandle* pinch() const { return pinch_.get(); }
    EventTrigger* trigger() const { return trigger_.get(); }
    Polyline* polyline() const { return polyline_.get(); }
    Image& addImage();
    Text& addText();
    Button& addButton();
    Mask& addMask();
    GridLayout& addGrid();
    ScrollView& addScroll();
    AnimationPlayer& addAnimation();
    AudioSource& addAudio();
    DragHandle& addDrag();
    SwipeHandle& addSwipe();
    TapHandle& addTap();
    PinchHandle& addPinch();
    EventTrigger& addTrigger();
    Polyline& addPolyline();

    // Behaviours, in the order they were added.
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    template <class T> T* behaviour() const;  // the first of type T, enabled or not
    template <class T, class... Args> T& addBehaviour(Args&&... args);
    Behaviour& attach(std::unique_ptr<Behaviour> b);  // created at once if the node is active in hierarchy

    // Named messages to behaviours that receive them: on this node and its
    // ancestors, or on this node and all its descendants. No receiver needed.
    void sendUpwards(std::string_view message, const Value& arg = {});
    void broadcast(std::string_view message, const Value& arg = {});

private:
    friend class Scene;
    friend void destroy(Node* node);
    void markSubtreeDestroyed();

    Scene* scene_;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    bool activeSelf_ = true;
    bool destroyMark_ = false;

    Vec2 anchoredPos_;
    Vec2 size_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchor_{0.5f, 0.5f};
    Vec3 rotation_;
    Vec3 scale_{1, 1, 1};

    std::unique_ptr<Image> image_;
    std::unique_ptr<Text> text_;
    std::unique_ptr<Button> button_;
    std::unique_ptr<Mask> mask_;
    std::unique_ptr<GridLayout> grid_;
    std::unique_ptr<ScrollView> scroll_;
    std::unique_ptr<AnimationPlayer> animation_;
    std::unique_ptr<AudioSource> audio_;
    std::unique_ptr<DragHandle> drag_;
    std::unique_ptr<SwipeHandle> swipe_;
    std::unique_ptr<TapHandle> tap_;
    std::unique_ptr<PinchHandle> pinch_;
    std::unique_ptr<EventTrigger> trigger_;
    std::unique_ptr<Polyline> polyline_;

    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

// Marks the node and its subtree; it is removed at the end of the frame.
void destroy(Node* node);

}  // namespace engine

#include "engine/behaviour.h"

namespace engine {

template <class T> T* Node::behaviour() const {
    for (auto& b : behaviours_)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

template <class T, class... Args> T& Node::addBehaviour(Args&&... args) {
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *b;
    attach(std::move(b));
    return ref;
}

}  // namespace engine
