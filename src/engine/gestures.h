#pragma once
// Internal to the input recogniser: geometry as drawn, the search for
// receivers along a press path, and what handles do to their nodes.
#include <optional>
#include <vector>

#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/value.h"

namespace engine::gestures {

// A world point in the space of a node whose world matrix is `world`, using
// the 2x2 part the screen shows; empty when the node is squashed flat.
std::optional<Vec2> toNodeSpace(const Affine& world, Vec2 worldPoint);

// Eight 45-degree sectors centred on the axes; None for no movement.
SwipeDirection directionOf(Vec2 screenDelta);

bool inSubtree(const Node* n, const Node* top);

// Active in the hierarchy and not marked for destruction (false for nullptr).
bool receives(const Node* n);

// The hit node and its ancestors, nearest first.
std::vector<Ref<Node>> pathFrom(Node* hit);

// The nearest live node of the path that `has` accepts.
template <class Has> Node* nearest(const std::vector<Ref<Node>>& path, Has has) {
    for (auto& ref : path)
        if (Node* n = ref.get(); n && has(*n)) return n;
    return nullptr;
}

// The nearest of n and its ancestors that `has` accepts.
template <class Has> Node* nearestAbove(Node* n, Has has) {
    for (; n; n = n->parent())
        if (has(*n)) return n;
    return nullptr;
}

bool hasTrigger(const Node& n, TriggerKind kind);
Node* triggerOf(const std::vector<Ref<Node>>& path, TriggerKind kind);
// Reports to n's trigger if n may receive and its trigger is on and has that kind.
void fire(Node* n, TriggerKind kind, const Gesture& g);

// Moves n by the finger's movement, taken in its parent's space.
void followFinger(Node& n, Vec2 fromScreen, Vec2 toScreen);
// Moves the scroll view's content by the finger; true when it moved.
bool scrollWithFinger(ScrollView& view, Vec2 fromScreen, Vec2 toScreen);
// Multiplies the node's x and y scale by ratio, within the handle's limits.
void scaleByPinch(PinchHandle& handle, float ratio);

}  // namespace engine::gestures
