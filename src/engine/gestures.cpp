#include "engine/gestures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine {

namespace gestures {

std::optional<Vec2> toNodeSpace(const Affine& world, Vec2 worldPoint) {
    float a = world.m[0][0], b = world.m[0][1], c = world.m[1][0], d = world.m[1][1];
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-6f) return std::nullopt;  // a millionth of its area: nothing left to touch
    Vec2 r = worldPoint - world.t.xy();
    return Vec2{(d * r.x - b * r.y) / det, (a * r.y - c * r.x) / det};
}

SwipeDirection directionOf(Vec2 d) {
    if (d.x == 0 && d.y == 0) return SwipeDirection::None;
    static constexpr SwipeDirection kSectors[8] = {
        SwipeDirection::Right, SwipeDirection::UpRight,  SwipeDirection::Up,   SwipeDirection::UpLeft,
        SwipeDirection::Left,  SwipeDirection::DownLeft, SwipeDirection::Down, SwipeDirection::DownRight,
    };
    constexpr float kSector = 3.14159265358979323846f / 4;
    long sector = std::lround(std::atan2(d.y, d.x) / kSector);  // -4..4, 0 = right
    return kSectors[(sector % 8 + 8) % 8];                        // in range even for a garbage report
}

bool inSubtree(const Node* n, const Node* top) {
    for (; n; n = n->parent())
        if (n == top) return true;
    return false;
}

bool receives(const Node* n) { return n && n->activeInHierarchy() && !n->markedForDestroy(); }

std::vector<Ref<Node>> pathFrom(Node* hit) {
    std::vector<Ref<Node>> path;
    for (Node* n = hit; n; n = n->parent()) path.emplace_back(n);
    return path;
}

bool hasTrigger(const Node& n, TriggerKind kind) { return n.trigger() && n.trigger()->has(kind); }

Node* triggerOf(const std::vector<Ref<Node>>& path, TriggerKind kind) {
    return nearest(path, [kind](const Node& n) { return hasTrigger(n, kind); });
}

void fire(Node* n, TriggerKind kind, const Gesture& g) {
    if (receives(n) && hasTrigger(*n, kind) && n->trigger()->enabled()) n->trigger()->on(kind).invoke(g);
}

void followFinger(Node& n, Vec2 fromScreen, Vec2 toScreen) {
    const Scene& scene = n.scene();
    Affine parentWorld = n.parent() ? n.parent()->worldMatrix() : Affine{};
    auto a = toNodeSpace(parentWorld, scene.screenToWorld(fromScreen));
    auto b = toNodeSpace(parentWorld, scene.screenToWorld(toScreen));
    if (a && b) n.setLocalPosition(n.localPosition() + (*b - *a));
}

namespace {

// The scroll view's own pointers are plain; trust one only while it still
// names a live node of the view's subtree.
Node* liveInSubtree(Node& top, const Node* wanted) {
    if (!wanted) return nullptr;
    if (&top == wanted) return &top;
    for (int i = 0; i < top.childCount(); ++i)
        if (Node* found = liveInSubtree(*top.child(i), wanted)) return found;
    return nullptr;
}

struct Box {
    Vec2 min, max;
};

// n's rectangle as an axis-aligned box in the space of a node whose world matrix is spaceWorld.
Box boxIn(const Node& n, const Affine& spaceWorld) {
    Affine world = n.worldMatrix();
    Vec2 lo = n.rectMin(), hi = lo + n.size();
    constexpr float kFar = std::numeric_limits<float>::max();
    Box box{{kFar, kFar}, {-kFar, -kFar}};
    for (Vec2 corner : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
        Vec2 p = toNodeSpace(spaceWorld, world.apply(Vec3(corner)).xy()).value_or(Vec2{});
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return box;
}

// Keeps the content covering the viewport along one axis; content no larger
// than the viewport does not move.
float coverAlong(float pos, float before, float cmin, float cmax, float vmin, float vmax) {
    if (cmax - cmin <= vmax - vmin) return before;
    if (cmin > vmin) return pos - (cmin - vmin);
    if (cmax < vmax) return pos + (vmax - cmax);
    return pos;
}

}  // namespace

bool scrollWithFinger(ScrollView& view, Vec2 fromScreen, Vec2 toScreen) {
    Node& owner = view.node();
    Node* content = liveInSubtree(owner, view.content.get());
    Node* viewport = liveInSubtree(owner, view.viewport.get());
    if (!viewport) viewport = &owner;
    if (!content || content == &owner || !content->parent()) return false;

    Affine spaceWorld = content->parent()->worldMatrix();
    const Scene& scene = owner.scene();
    auto a = toNodeSpace(spaceWorld, scene.screenToWorld(fromScreen));
    auto b = toNodeSpace(spaceWorld, scene.screenToWorld(toScreen));
    if (!a || !b) return false;
    Vec2 d = *b - *a;
    if (!view.horizontal) d.x = 0;
    if (!view.vertical) d.y = 0;
    if (d == Vec2{}) return false;

    Vec2 before = content->anchoredPosition();
    content->setAnchoredPosition(before + d);
    Box c = boxIn(*content, spaceWorld), v = boxIn(*viewport, spaceWorld);
    Vec2 pos = content->anchoredPosition();
    if (view.horizontal) pos.x = coverAlong(pos.x, before.x, c.min.x, c.max.x, v.min.x, v.max.x);
    if (view.vertical) pos.y = coverAlong(pos.y, before.y, c.min.y, c.max.y, v.min.y, v.max.y);
    content->setAnchoredPosition(pos);
    return pos != before;
}

void scaleByPinch(PinchHandle& handle, float ratio) {
    Node& n = handle.node();
    float lo = std::min(handle.minScale, handle.maxScale), hi = std::max(handle.minScale, handle.maxScale);
    // Limits apply to the size; a mirrored axis stays mirrored.
    auto scaled = [&](float s) {
        float m = std::clamp(std::fabs(s) * ratio, lo, hi);
        return s < 0 ? -m : m;
    };
    Vec3 s = n.localScale();
    n.setLocalScale({scaled(s.x), scaled(s.y), s.z});
}

}  // namespace gestures

namespace {

bool insideRect(const Node& n, const std::optional<Vec2>& local) {
    if (!local) return false;
    Vec2 lo = n.rectMin(), hi = lo + n.size();
    return local->x >= lo.x && local->x <= hi.x && local->y >= lo.y && local->y <= hi.y;
}

// Inside the ellipse inscribed in the node's rectangle, its edge included.
bool insideEllipse(const Node& n, const std::optional<Vec2>& local) {
    if (!local) return false;
    Vec2 radii = n.size() / 2;
    if (radii.x <= 0 || radii.y <= 0) return false;
    Vec2 d = *local - (n.rectMin() + radii);
    float u = d.x / radii.x, v = d.y / radii.y;
    return u * u + v * v <= 1;
}

// Whether n's enabled mask, if any, lets the point through.
bool passesMask(const Node& n, const std::optional<Vec2>& local, bool insideItsRect) {
    const Mask* m = n.mask();
    if (!m || !m->enabled()) return true;
    return m->shape == MaskShape::Ellipse ? insideEllipse(n, local) : insideItsRect;
}

// Children are drawn after their parent and later siblings on top, so the
// search runs backwards: last child first, the node itself last. An ellipse
// mask keeps out its own image's corners as well, as it is drawn.
Node* topmost(Node& n, const Affine& world, Vec2 p) {
    if (!n.activeSelf() || n.markedForDestroy()) return nullptr;
    std::optional<Vec2> local = gestures::toNodeSpace(world, p);
    bool inside = insideRect(n, local);
    if (!passesMask(n, local, inside)) return nullptr;
    for (int i = n.childCount() - 1; i >= 0; --i) {
        Node& c = *n.child(i);
        if (Node* hit = topmost(c, world * c.localMatrix(), p)) return hit;
    }
    const Image* img = n.image();
    return img && img->enabled() && img->touchTarget && inside ? &n : nullptr;
}

}  // namespace

Node* hitTest(const Node& root, Vec2 worldPoint) {
    if (!gestures::receives(&root)) return nullptr;
    // Masks above `root` clip too.
    for (const Node* a = root.parent(); a; a = a->parent()) {
        std::optional<Vec2> local = gestures::toNodeSpace(a->worldMatrix(), worldPoint);
        if (!passesMask(*a, local, insideRect(*a, local))) return nullptr;
    }
    return topmost(const_cast<Node&>(root), root.worldMatrix(), worldPoint);
}

}  // namespace engine
