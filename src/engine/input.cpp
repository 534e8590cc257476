#include "engine/input.h"

#include <algorithm>
#include <cmath>

#include "engine/gestures.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine {

using gestures::receives;

namespace {

// Screen pixels between two points, in reference units.
float units(const Scene& s, Vec2 a, Vec2 b) { return distance(a, b) / s.canvasScale(); }

Node* hitAt(Scene& s, Vec2 screen) { return hitTest(s.root(), s.screenToWorld(screen)); }

// The node behind a receiver ref while it may still receive. One that is gone,
// hidden or being destroyed is dropped for good: its part of the gesture ends.
Node* receiver(Ref<Node>& ref) {
    Node* n = ref.get();
    if (receives(n)) return n;
    ref.reset();
    return nullptr;
}

SwipeHandle* continuousHandle(Ref<Node>& ref) {
    Node* n = receiver(ref);
    SwipeHandle* h = n ? n->swipe() : nullptr;
    return h && h->continuous ? h : nullptr;
}

}  // namespace

Gesture Input::Touch::report(Vec2 from, float fromTime, float now, Vec2 heading) const {
    return {id, pos, start, pos - from, now - fromTime, gestures::directionOf(heading)};
}

void Input::Touch::holdSwipe(float now) {
    swipePos = pos;
    swipeTime = now;
}

void Input::Touch::trimTrack(float now) {
    // The finger stays where a sample put it until the next one: the latest
    // sample at least kSwipeMaxTime old shows where it was then.
    float since = now - GestureTuning::kSwipeMaxTime;
    size_t stale = 0;
    while (stale + 1 < track.size() && track[stale + 1].time <= since) ++stale;
    track.erase(track.begin(), track.begin() + static_cast<std::ptrdiff_t>(stale));
}

void Input::pointerDown(int id, Vec2 screen) { queue_.push_back({Raw::Down, id, screen, 0, {}}); }
void Input::pointerMove(int id, Vec2 screen) { queue_.push_back({Raw::Move, id, screen, 0, {}}); }
void Input::pointerUp(int id, Vec2 screen) { queue_.push_back({Raw::Up, id, screen, 0, {}}); }
void Input::pinchAt(Vec2 screen, float deltaPixels) { queue_.push_back({Raw::Wheel, 0, screen, deltaPixels, {}}); }
void Input::keyDown(const std::string& key) { queue_.push_back({Raw::Key, 0, {}, 0, key}); }

bool Input::keyPressed(const std::string& key) const {
    return std::find(keysThisFrame_.begin(), keysThisFrame_.end(), key) != keysThisFrame_.end();
}

Input::Touch* Input::find(int id) {
    for (auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void Input::process(Scene& scene) {
    downThisFrame_ = upThisFrame_ = false;
    keysThisFrame_.clear();
    // Reports made by handlers wait for the next frame.
    auto queue = std::move(queue_);
    queue_.clear();
    float now = scene.time();
    for (Touch& t : touches_)
        if (SwipeHandle* h = continuousHandle(t.swipeNode); h && !h->enabled()) t.holdSwipe(now);
    processing_ = true;
    for (const Raw& r : queue) {
        switch (r.kind) {
            case Raw::Down: handleDown(scene, r.id, r.pos); break;
            case Raw::Move:
                if (Touch* t = find(r.id)) moveTo(scene, *t, r.pos);
                break;
            case Raw::Up:
                if (Touch* t = find(r.id)) handleUp(scene, *t, r.pos);
                break;
            case Raw::Wheel: handleWheel(scene, r.pos, r.amount); break;
            case Raw::Key: keysThisFrame_.push_back(r.key); break;
        }
        if (clearPending_) break;
    }
    processing_ = false;
    if (clearPending_) reset();
    held_ = primaryId_ >= 0;
}

void Input::clear() {
    // Touches are in use while a report is handled; a handler's clear waits for its end.
    if (processing_) {
        clearPending_ = true;
        return;
    }
    reset();
}

void Input::reset() {
    for (auto& t : touches_) setPressed(t, false);
    queue_.clear();
    touches_.clear();
    keysThisFrame_.clear();
    primaryId_ = -1;
    downThisFrame_ = upThisFrame_ = held_ = false;
    lastPinchDistance_ = pairDistance_ = -1;
    clearPending_ = false;
}

void Input::setPressed(Touch& t, bool on) {
    if (Node* n = t.clickNode.get(); n && n->button()) n->button()->pressed = on && n->button()->enabled();
}

void Input::handleDown(Scene& scene, int id, Vec2 pos) {
    // A finger pressed again without its release: the old touch ends where it was.
    if (Touch* old = find(id)) handleUp(scene, *old, old->pos);

    float now = scene.time();
    Node* hit = hitAt(scene, pos);
    Touch t;
    t.id = id;
    t.start = t.pos = t.stepPos = t.swipePos = pos;
    t.startTime = t.stepTime = t.swipeTime = now;
    t.track = {{now, pos}};
    t.path = gestures::pathFrom(hit);
    t.clickNode = gestures::nearest(t.path, [](const Node& n) { return n.button() || n.tap(); });
    t.dragNode = gestures::nearest(t.path, [](const Node& n) { return n.drag() || n.scroll(); });
    t.pinchNode = gestures::nearest(t.path, [](const Node& n) { return n.pinch() != nullptr; });
    Node* swipe = gestures::nearest(
        t.path, [](const Node& n) { return n.swipe() || gestures::hasTrigger(n, TriggerKind::Swipe); });
    // One finger per handle.
    bool swipeTaken =
        std::any_of(touches_.begin(), touches_.end(), [&](const Touch& o) { return o.swipeNode == swipe; });
    if (swipe && !swipeTaken) t.swipeNode = swipe;

    if (touches_.empty()) {
        primaryId_ = id;
        primaryPos_ = pos;
        downThisFrame_ = true;
    }
    touches_.push_back(std::move(t));
    Touch& added = touches_.back();
    setPressed(added, true);
    Gesture g = added.report(added.start, added.startTime, now, {});
    updateHover(added, hit, g);
    gestures::fire(gestures::triggerOf(added.path, TriggerKind::PointerDown), TriggerKind::PointerDown, g);
    if (touches_.size() == 2) {
        rebasePinch();
        onTwoFingers.invoke(g);
    }
}

void Input::moveTo(Scene& scene, Touch& t, Vec2 pos) {
    if (pos == t.pos) return;
    t.pos = pos;
    if (t.id == primaryId_) primaryPos_ = pos;
    float now = scene.time();
    t.track.push_back({now, pos});
    t.trimTrack(now);

    updateHover(t, hitAt(scene, pos), t.report(t.start, t.startTime, now, pos - t.start));
    if (t.moved || units(scene, t.start, pos) >= GestureTuning::kDragThreshold) {
        Gesture g = t.report(t.stepPos, t.stepTime, now, pos - t.start);
        if (!t.moved) {
            t.moved = true;  // a drag: this press clicks nothing
            setPressed(t, false);
            startDrag(t, g);
        }
        dragStep(t, g);
        t.stepPos = pos;
        t.stepTime = now;
    }
    continuousSwipe(scene, t);
    if (touches_.size() >= 2 && (&t == &touches_[0] || &t == &touches_[1])) twoFingerPinch(scene);
}

void Input::startDrag(Touch& t, const Gesture& g) {
    Node* n = receiver(t.dragNode);
    bool taken = std::any_of(touches_.begin(), touches_.end(),
                             [&](const Touch& o) { return &o != &t && o.dragging && n && o.dragNode == n; });
    if (n && !taken) {
        if (DragHandle* h = n->drag()) {
            t.dragging = h->enabled();  // a disabled handle starts no drag
            if (t.dragging) h->onDragStart.invoke(g);
        } else {
            t.dragging = n->scroll()->enabled();
        }
    }
    gestures::fire(gestures::triggerOf(t.path, TriggerKind::BeginDrag), TriggerKind::BeginDrag, g);
}

void Input::dragStep(Touch& t, const Gesture& g) {
    // stepPos is still the previous step: the node follows the finger from there.
    if (Node* n = t.dragging ? receiver(t.dragNode) : nullptr) {
        if (DragHandle* h = n->drag()) {
            if (h->enabled()) {
                if (h->moveNode) gestures::followFinger(*n, t.stepPos, t.pos);
                h->onDrag.invoke(g);
            }
        } else if (ScrollView* s = n->scroll(); s->enabled() && gestures::scrollWithFinger(*s, t.stepPos, t.pos)) {
            s->onValueChanged.invoke(s->normalizedPosition());
        }
    }
    gestures::fire(gestures::triggerOf(t.path, TriggerKind::Drag), TriggerKind::Drag, g);
}

void Input::endDrag(Touch& t, const Gesture& g) {
    // The end is reported even by a handle switched off during the drag.
    if (Node* n = t.dragging ? receiver(t.dragNode) : nullptr)
        if (DragHandle* h = n->drag()) h->onDragEnd.invoke(g);
    gestures::fire(gestures::triggerOf(t.path, TriggerKind::EndDrag), TriggerKind::EndDrag, g);
}

void Input::continuousSwipe(Scene& scene, Touch& t) {
    SwipeHandle* h = continuousHandle(t.swipeNode);
    if (!h) return;
    float now = scene.time();
    if (!h->enabled()) {
        t.holdSwipe(now);
        return;
    }
    if (!t.moved) return;  // still a press that may click
    if (units(scene, t.swipePos, t.pos) < GestureTuning::kSwipeStepDistance) return;
    reportSwipe(*h, t, t.report(t.swipePos, t.swipeTime, now, t.pos - t.swipePos), now);
}

void Input::reportSwipe(SwipeHandle& h, Touch& t, const Gesture& g, float now) {
    t.holdSwipe(now);
    t.swiped = true;
    t.lastSwipe = g.direction;
    h.onSwipe.invoke(g);
}

void Input::releaseSwipe(Scene& scene, Touch& t) {
    // A flick: a slow drag, or one that stopped before the finger lifted, is no swipe.
    float now = scene.time();
    t.trimTrack(now);
    Vec2 from = t.track.front().pos;
    if (units(scene, from, t.pos) < GestureTuning::kSwipeMinDistance) return;
    // The direction is the flick's; the movement and time are the whole stroke's.
    Gesture g = t.report(t.start, t.startTime, now, t.pos - from);
    if (Node* n = receiver(t.swipeNode)) {
        if (SwipeHandle* h = n->swipe(); h && h->enabled() && !h->continuous) reportSwipe(*h, t, g, now);
        gestures::fire(n, TriggerKind::Swipe, g);
    }
    onSwipe.invoke(g);
}

void Input::endSwipe(Touch& t, float now) {
    // Like a drag's end, reported even by a handle switched off since its last report.
    if (!t.swiped) return;
    Node* n = receiver(t.swipeNode);
    if (SwipeHandle* h = n ? n->swipe() : nullptr) {
        Gesture g = t.report(t.swipePos, t.swipeTime, now, {});
        g.direction = t.lastSwipe;
        h->onSwipeEnd.invoke(g);
    }
}

void Input::releaseClick(Touch& t, Node* releaseHit, const Gesture& g) {
    // A disabled button or tap handle still takes the click: nothing fires.
    if (Node* n = receiver(t.clickNode); n && gestures::inSubtree(releaseHit, n)) {
        if (Button* b = n->button(); b && b->enabled()) b->onClick.invoke();
        if (TapHandle* tap = n->tap(); tap && tap->enabled() && receives(n)) tap->onTap.invoke(g);
    }
    Node* trigger = gestures::triggerOf(t.path, TriggerKind::PointerClick);
    if (gestures::inSubtree(releaseHit, trigger)) gestures::fire(trigger, TriggerKind::PointerClick, g);
}

void Input::updateHover(Touch& t, Node* hitNow, const Gesture& g) {
    Node* over = receiver(t.hover);
    if (over && !gestures::inSubtree(hitNow, over)) {
        gestures::fire(over, TriggerKind::PointerExit, g);
        t.hover.reset();
        over = nullptr;
    }
    if (over) return;
    Node* entered = gestures::nearestAbove(hitNow, [](const Node& n) {
        return gestures::hasTrigger(n, TriggerKind::PointerEnter) || gestures::hasTrigger(n, TriggerKind::PointerExit);
    });
    if (!receives(entered)) return;
    t.hover = entered;
    gestures::fire(entered, TriggerKind::PointerEnter, g);
}

void Input::handleUp(Scene& scene, Touch& t, Vec2 pos) {
    moveTo(scene, t, pos);  // the release point is the last move
    float now = scene.time();
    Gesture whole = t.report(t.start, t.startTime, now, pos - t.start);
    releaseSwipe(scene, t);
    endSwipe(t, now);
    if (t.moved) endDrag(t, t.report(t.stepPos, t.stepTime, now, pos - t.start));
    gestures::fire(gestures::triggerOf(t.path, TriggerKind::PointerUp), TriggerKind::PointerUp, whole);
    if (!t.moved && !t.pinched) releaseClick(t, hitAt(scene, pos), whole);
    setPressed(t, false);
    if (Node* over = receiver(t.hover)) gestures::fire(over, TriggerKind::PointerExit, whole);

    if (t.id == primaryId_) {
        upThisFrame_ = true;
        primaryId_ = -1;
    }
    auto index = &t - touches_.data();
    touches_.erase(touches_.begin() + index);
    if (index < 2) rebasePinch();
}

void Input::rebasePinch() {
    lastPinchDistance_ = pairDistance_ = touches_.size() >= 2 ? distance(touches_[0].pos, touches_[1].pos) : -1;
}

void Input::twoFingerPinch(const Scene& scene) {
    float d = distance(touches_[0].pos, touches_[1].pos);
    float delta = d - lastPinchDistance_;
    if (delta == 0) return;
    // Two fingers that spread or close on a pinch handle (the one under the
    // first) become a pinch and click nothing, as a press that moves becomes a
    // drag. Without a pinch handle they stay two fingers: one may hold while
    // the other taps.
    Node* target = receiver(touches_[0].pinchNode);
    if (target && std::fabs(d - pairDistance_) / scene.canvasScale() >= GestureTuning::kPinchThreshold) {
        for (Touch* f : {&touches_[0], &touches_[1]}) {
            f->pinched = true;
            setPressed(*f, false);
        }
    }
    // Fingers that met on one spot give no ratio to scale by.
    float ratio = lastPinchDistance_ >= 1 ? d / lastPinchDistance_ : 1;
    lastPinchDistance_ = d;
    pinchStep(target, {delta, (touches_[0].pos + touches_[1].pos) / 2}, ratio);
}

void Input::handleWheel(Scene& scene, Vec2 pos, float delta) {
    if (delta == 0) return;
    Node* target = gestures::nearestAbove(hitAt(scene, pos), [](const Node& n) { return n.pinch() != nullptr; });
    if (!receives(target)) target = nullptr;
    float span = GestureTuning::kWheelPinchSpan;
    pinchStep(target, {delta, pos}, std::max(span + delta, 1.0f) / span);
}

void Input::pinchStep(Node* target, const Pinch& p, float ratio) {
    PinchHandle* h = target ? target->pinch() : nullptr;
    if (h && h->enabled() && (p.delta > 0 ? h->reportSpreading : h->reportClosing)) {
        if (h->scaleNode) gestures::scaleByPinch(*h, ratio);
        h->onPinch.invoke(h->reportMagnitude ? Pinch{std::fabs(p.delta), p.center} : p);
    }
    onPinch.invoke(p);
}

}  // namespace engine
