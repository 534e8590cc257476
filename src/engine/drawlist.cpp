/*
 * Flattens a node tree into an ordered list of paint items. A walk from the root carries down each
 * node's world matrix and the clip left by the masks over it, and adds a node's own sprite, text
 * and polyline before those of its children. Item slots are reused from the previous build, but
 * the ellipses are rebuilt each time, so an item's ellipse index is good only within its own
 * build. Items point at nodes, texts and polylines without owning them, so the list must be
 * rebuilt once any of those go.
 */
#include "engine/drawlist.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/camera.h"
#include "engine/node.h"

namespace engine {

namespace {

// A held button sinks a little under the finger, with what it carries.
constexpr float kPressedDrop = 6;
constexpr float kPressedScale = 0.96f;

// Scaling about the centre needs the shift centre * (1 - scale), and the drop is then taken off y.
// With the centre at y = 50 the shift is 2 - 6 = -4, so the centre lands on 48 - 4 = 44.
// Multiplying on the right keeps all this in the node's own space.
Affine sunkIfPressed(const Node& n, const Affine& world) {
    if (!n.button() || !n.button()->pressed) return world;
    Vec2 centre = n.rectMin() + n.size() / 2;
    Vec3 shift{centre.x * (1 - kPressedScale), centre.y * (1 - kPressedScale) - kPressedDrop, 0};
    return world * Affine::trs(shift, {}, {kPressedScale, kPressedScale, 1});
}

struct Box {
    Vec2 min, max;
    // Written as a negation so that inverted boxes, which intersect() returns for boxes that don't
    // meet, and NaN edges count as empty too.
    bool empty() const { return !(min.x < max.x && min.y < max.y); }
    bool overlaps(const Box& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
    Box intersect(const Box& o) const {
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
};

// The canvas-space bounding box of a node's rectangle under its world matrix.
Box canvasBox(const Node& n, const Affine& world) {
    Vec2 lo = n.rectMin(), hi = lo + n.size();
    constexpr float inf = std::numeric_limits<float>::infinity();
    Box box{{inf, inf}, {-inf, -inf}};
    // Once the node is turned, any corner may be the outermost, so all four are mapped.
    for (Vec2 c : {lo, Vec2{hi.x, lo.y}, Vec2{lo.x, hi.y}, hi}) {
        Vec2 p{world.m[0][0] * c.x + world.m[0][1] * c.y + world.t.x, world.m[1][0] * c.x + world.m[1][1] * c.y + world.t.y};
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return box;
}

// The box round a polyline's points, widened by its widest half.
Box lineBox(const Polyline& line, const Affine& world) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    Box local{{inf, inf}, {-inf, -inf}};
    for (Vec2 p : line.points) {
        local.min = {std::min(local.min.x, p.x), std::min(local.min.y, p.y)};
        local.max = {std::max(local.max.x, p.x), std::max(local.max.y, p.y)};
    }
    // Widened before the mapping, so the width scales with the node. Widths 4 and 10 add 5 on
    // every side, which also gives a level line some height.
    float half = std::max(line.startWidth, line.endWidth) / 2;
    local.min -= Vec2{half, half};
    local.max += Vec2{half, half};
    Box box{{inf, inf}, {-inf, -inf}};
    for (Vec2 c : {local.min, Vec2{local.max.x, local.min.y}, Vec2{local.min.x, local.max.y}, local.max}) {
        Vec2 p{world.m[0][0] * c.x + world.m[0][1] * c.y + world.t.x, world.m[1][0] * c.x + world.m[1][1] * c.y + world.t.y};
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return box;
}

bool showsAWorld(const Node& n) {
    for (auto& b : n.behaviours()) {
        const Behaviour& each = *b;
        // Compares the exact type: a class derived from Camera does not count.
        if (typeid(each) == typeid(Camera)) return true;
    }
    return false;
}

// The box means something only while `on` is set.
struct Clip {
    bool on = false;
    Box box;
    int ellipse = -1;  // innermost of the chain
};

// What a node's enabled mask leaves of the clip for what it covers: the box of
// its rectangle, or its ellipse and the ellipse's own box.
Clip maskedBy(const Node& n, const Affine& world, const Box& rectBox, const Clip& outer, std::vector<ClipEllipse>& ellipses) {
    // Starting from the outer clip lets a rectangle mask inside an ellipse keep that ellipse.
    Clip inner = outer;
    Box box = rectBox;
    if (n.mask()->shape == MaskShape::Ellipse) {
        Vec2 radii = n.size() / 2, centre = n.rectMin() + radii;
        ClipEllipse& e = ellipses.emplace_back();
        e.m[0][0] = world.m[0][0] * radii.x;
        e.m[0][1] = world.m[0][1] * radii.y;
        e.m[1][0] = world.m[1][0] * radii.x;
        e.m[1][1] = world.m[1][1] * radii.y;
        e.t = {world.m[0][0] * centre.x + world.m[0][1] * centre.y + world.t.x,
               world.m[1][0] * centre.x + world.m[1][1] * centre.y + world.t.y};
        e.outer = outer.ellipse;
        // A row's length is how far the mapped unit disc reaches along that axis. Radii 100 and 50
        // turned by 45 degrees give hypot(70.7, 35.4), about 79, where the turned rectangle would
        // reach 106.
        Vec2 half{std::hypot(e.m[0][0], e.m[0][1]), std::hypot(e.m[1][0], e.m[1][1])};
        box = {e.t - half, e.t + half};
        // An index, not a pointer, because the vector may move its elements as it grows.
        inner.ellipse = static_cast<int>(ellipses.size()) - 1;
    }
    inner.on = true;
    inner.box = outer.on ? outer.box.intersect(box) : box;
    return inner;
}

const Mask* clippingMask(const Node& n) { return n.mask() && n.mask()->enabled() ? n.mask() : nullptr; }

// Slots below used_ belong to this build, and those above it are left over from an earlier one
// until finish() drops them.
class Builder {
public:
    explicit Builder(DrawList& list) : items_(list.items), ellipses_(list.ellipses) { ellipses_.clear(); }
    // Drops the slots this frame did not use; the capacity stays.
    void finish() { items_.resize(used_); }

    // The clip that masks above a subtree's root put on it.
    Clip above(const Node& root) {
        std::vector<const Node*> masks;
        for (const Node* a = root.parent(); a; a = a->parent())
            if (clippingMask(*a)) masks.push_back(a);
        Clip clip;
        // Outermost mask first, since each ellipse links to the one already around it. The root's
        // own mask is left to visit().
        for (auto it = masks.rbegin(); it != masks.rend(); ++it) {
            Affine world = (*it)->worldMatrix();
            clip = maskedBy(**it, world, canvasBox(**it, world), clip, ellipses_);
        }
        return clip;
    }

    // Expects an active node that is not marked for destruction; the callers check this before the
    // call.
    void visit(const Node& n, const Affine& world, const Clip& clip) {
        const Mask* mask = clippingMask(n);
        bool needBox = clip.on || mask;
        Box box = needBox ? canvasBox(n, world) : Box{};
        Clip inner = mask ? maskedBy(n, world, box, clip, ellipses_) : clip;
        // An ellipse clips its mask's own graphic too; a rectangle is the graphic's own edge.
        const Clip& own = mask && mask->shape == MaskShape::Ellipse ? inner : clip;
        bool visible = !own.on || box.overlaps(own.box);

        // A node out of sight still has its children visited, as they may lie outside its
        // rectangle.
        if (visible) {
            const Image* img = n.image();
            if (img && img->enabled() && !img->sprite.empty() && img->color.a > 0 && (!mask || mask->showGraphic)) {
                DrawItem& it = next(DrawItem::Kind::Sprite, n, world, own);
                it.sprite.assign(img->sprite);
                it.color = img->color;
                it.fill = img->fillAmount;
                it.fillMethod = img->fillMethod;
                it.preserveAspect = img->preserveAspect;
            }
            const Text* txt = n.text();
            if (txt && txt->enabled() && !txt->text.empty()) {
                DrawItem& it = next(DrawItem::Kind::Text, n, world, own);
                it.color = txt->color;
                it.text = txt;
            }
        }
        const Polyline* line = n.polyline();
        // Tested against its own box, not `visible`, because the points may run outside the node's
        // rectangle.
        if (line && line->enabled() && line->points.size() >= 2 && (!own.on || lineBox(*line, world).overlaps(own.box))) {
            DrawItem& it = next(DrawItem::Kind::Polyline, n, world, own);
            it.polyline = line;
            it.order = line->drawingOrder;
        }

        if (inner.on && inner.box.empty()) return;  // nothing below can show
        // Taken after the node's own items, so a camera's sort leaves those in place.
        const size_t first = used_;
        for (int i = 0; i < n.childCount(); ++i) {
            const Node& c = *n.child(i);
            if (!c.activeSelf() || c.markedForDestroy()) continue;
            // The sunk matrix is handed down, so the whole subtree of a held button moves with it.
            visit(c, sunkIfPressed(c, world * c.localMatrix()), inner);
        }
        if (showsAWorld(n)) sortByOrder(first);
    }

    // What a camera shows, from `first` on: higher drawing orders later, tree order otherwise.
    void sortByOrder(size_t first) {
        auto begin = items_.begin() + static_cast<long>(first), end = items_.begin() + static_cast<long>(used_);
        auto earlier = [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; };
        // The sort must be stable to keep tree order among equals: orders 0, 2, 0, 1 become 0, 0,
        // 1, 2 with the two zeros as they were. The check first spares moving items about when no
        // order is out of place.
        if (!std::is_sorted(begin, end, earlier)) std::stable_sort(begin, end, earlier);
    }

private:
    // The next item, reusing a slot from an earlier frame (and its sprite
    // string's storage) when there is one.
    DrawItem& next(DrawItem::Kind kind, const Node& n, const Affine& world, const Clip& clip) {
        // Growing may move the items, so a reference from an earlier next() must not be used after
        // this.
        if (used_ == items_.size()) items_.emplace_back();
        DrawItem& it = items_[used_++];
        std::string keep = std::move(it.sprite);
        // Resets every field, so no text, fill or clip of the slot's former item survives.
        it = DrawItem{};
        keep.clear();
        it.sprite = std::move(keep);
        it.kind = kind;
        it.node = &n;
        it.m[0][0] = world.m[0][0];
        it.m[0][1] = world.m[0][1];
        it.m[1][0] = world.m[1][0];
        it.m[1][1] = world.m[1][1];
        it.t = world.t.xy();
        it.rectMin = n.rectMin();
        it.size = n.size();
        it.pressed = n.button() && n.button()->pressed;
        it.clipped = clip.on;
        if (clip.on) {
            it.clipMin = clip.box.min;
            it.clipMax = clip.box.max;
        }
        it.ellipse = clip.ellipse;
        return it;
    }

    std::vector<DrawItem>& items_;
    std::vector<ClipEllipse>& ellipses_;
    size_t used_ = 0;
};

}  // namespace

void buildDrawList(const Node& root, DrawList& out) {
    Builder build(out);
    Clip clip = build.above(root);  // masks above a subtree's root still clip it
    bool shows = root.activeInHierarchy() && !root.markedForDestroy() && !(clip.on && clip.box.empty());
    if (shows) build.visit(root, root.worldMatrix(), clip);
    // Needed even when nothing was visited: used_ is then 0 and the former items go.
    build.finish();
}

}  // namespace engine
