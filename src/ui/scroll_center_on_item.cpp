#include "ui/scroll_center_on_item.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/scene.h"

ENGINE_REGISTER(ScrollCenterOnItem);

namespace {

// The middle of a node's rectangle in world space, whatever its pivot.
engine::Vec3 worldCentre(const engine::Node& n) {
    engine::Vec2 size = n.size(), pivot = n.pivot();
    engine::Vec2 local = n.localPosition() + engine::Vec2{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
    const engine::Node* parent = n.parent();
    return parent ? parent->worldMatrix().apply(engine::Vec3(local)) : engine::Vec3(local);
}

// One axis of the goal: where the normalized position must go to move the
// content by `shift`; an axis that cannot scroll stays where it is.
float goalAlong(float current, float shift, float contentLength, float viewLength) {
    float range = contentLength - viewLength;
    if (range <= 0) return current;
    return std::clamp(current - shift / range, 0.0f, 1.0f);
}

}  // namespace

void ScrollCenterOnItem::describe(engine::TypeBuilder<ScrollCenterOnItem>&) {}

void ScrollCenterOnItem::onCreated() {
    scrollRect = node().scroll();
    if (!scrollRect) {
        engine::logError(node().path() + ": ScrollCenterOnItem needs a scroll view on its node");
        return;
    }
    contentTransform = scrollRect->content;
    viewPointTransform = scrollRect->viewport;
}

void ScrollCenterOnItem::CenterOnItem(engine::Node* target) {
    engine::Node* content = contentTransform.get();
    engine::Node* viewport = viewPointTransform.get();
    if (!target || !scrollRect || !content || !viewport) {
        engine::logError(node().path() + ": nothing to centre on, or no content and viewport");
        return;
    }
    engine::Vec2 t = node().worldToLocal(worldCentre(*target));
    engine::Vec2 v = node().worldToLocal(worldCentre(*viewport));
    engine::Vec2 d = v - t;

    engine::Vec2 current = scrollRect->normalizedPosition();
    engine::Vec2 goal{goalAlong(current.x, d.x, content->size().x, viewport->size().x),
                      goalAlong(current.y, d.y, content->size().y, viewport->size().y)};

    engine::ScrollView* view = scrollRect;  // lives as long as this node, and the tween dies with it
    glide_.kill();
    glide_ = engine::tween::value([view] { return view->normalizedPosition(); },
                                  [view](engine::Vec2 p) { view->setNormalizedPosition(p); }, goal, duration,
                                  &node());
}
