#include "engine/components.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/node.h"
#include "engine/scene.h"

namespace engine {

namespace {

// Below this the content counts as no larger than the viewport: float noise
// must not turn into a huge normalized value.
constexpr float kMinScrollRange = 1e-3f;

struct Box {
    Vec2 min, max;
};

// A node's rectangle as an axis-aligned box in another node's space.
Box rectIn(const Node& n, const Node& space) {
    Affine toSpace = space.worldMatrix().inverse() * n.worldMatrix();
    Vec2 lo = n.rectMin(), hi = lo + n.size();
    constexpr float inf = std::numeric_limits<float>::infinity();
    Box box{{inf, inf}, {-inf, -inf}};
    for (Vec2 corner : {lo, Vec2{hi.x, lo.y}, Vec2{lo.x, hi.y}, hi}) {
        Vec2 p = toSpace.apply(Vec3(corner)).xy();
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return box;
}

// Without an explicit viewport the scroll view's own rectangle is the window.
const Node& viewportOf(const ScrollView& s) { return s.viewport ? *s.viewport.get() : s.node(); }

AudioOut* audioOf(const Component& c) { return c.node().scene().platform().audio; }

float unitClamp(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN reads 0

// One axis of the scroll geometry in the viewport's space.
struct ScrollAxis {
    float viewMin, contentMin, range;  // range: how far the content can travel
    bool scrolls() const { return range > kMinScrollRange; }
    float normalized() const { return scrolls() ? (viewMin - contentMin) / range : 0; }
    // How far the content must move for the normalized value v.
    float shiftFor(float v) const { return scrolls() ? (viewMin - v * range) - contentMin : 0; }
};

std::pair<ScrollAxis, ScrollAxis> scrollAxes(const Node& content, const Node& view) {
    Box c = rectIn(content, view);
    Vec2 vMin = view.rectMin(), vSize = view.size();
    return {{vMin.x, c.min.x, (c.max.x - c.min.x) - vSize.x}, {vMin.y, c.min.y, (c.max.y - c.min.y) - vSize.y}};
}

}  // namespace

// ScrollView ----------------------------------------------------------------

Vec2 ScrollView::normalizedPosition() const {
    if (!content) return {};
    auto [x, y] = scrollAxes(*content.get(), viewportOf(*this));
    return {x.normalized(), y.normalized()};
}

void ScrollView::setNormalizedPosition(Vec2 p) {
    if (!content) return;
    const Node& view = viewportOf(*this);
    auto [x, y] = scrollAxes(*content.get(), view);
    Vec2 shift{x.shiftFor(unitClamp(p.x)), y.shiftFor(unitClamp(p.y))};
    if (shift == Vec2{}) return;
    // The shift is in the viewport's space; the content moves in its parent's.
    Vec3 worldShift = view.worldMatrix().applyLinear(Vec3(shift));
    Vec2 parentShift = content->parent() ? content->parent()->worldMatrix().inverse().applyLinear(worldShift).xy()
                                         : worldShift.xy();
    content->setAnchoredPosition(content->anchoredPosition() + parentShift);
    onValueChanged.invoke(normalizedPosition());
}

// AnimationPlayer -----------------------------------------------------------

void AnimationPlayer::advance(float dt) {
    if (playing.empty()) return;
    auto clip = std::find_if(clips.begin(), clips.end(), [&](const Clip& c) { return c.name == playing; });
    if (clip == clips.end()) {
        // Reported once: the player stops instead of failing every frame.
        node().scene().log().error("animation '" + playing + "' not found on " + node().path());
        stop();
        return;
    }
    const auto& keys = clip->keys;  // in time order
    if (keys.empty()) return;
    float end = keys.back().time;
    clipTime += dt;
    if (clipTime >= end) clipTime = (clip->loop && end > 0) ? std::fmod(clipTime, end) : end;

    auto next = std::find_if(keys.begin(), keys.end(), [&](const Key& k) { return k.time > clipTime; });
    Key pose;
    if (next == keys.begin()) {
        pose = keys.front();
    } else if (next == keys.end()) {
        pose = keys.back();
    } else {
        const Key& a = *(next - 1);
        const Key& b = *next;
        float f = (clipTime - a.time) / (b.time - a.time);
        pose.position = a.position + (b.position - a.position) * f;
        pose.rotation = a.rotation + (b.rotation - a.rotation) * f;
        pose.scale = a.scale + (b.scale - a.scale) * f;
    }
    Node& n = node();
    if (clip->animatesPosition) n.setAnchoredPosition(pose.position);
    if (clip->animatesRotation) n.setLocalRotation(pose.rotation);
    if (clip->animatesScale) n.setLocalScale(pose.scale);
}

// AudioSource ---------------------------------------------------------------

AudioSource::~AudioSource() {
    // A looping sound must not outlive the node that plays it.
    stop();
}

void AudioSource::play() {
    stop();
    AudioOut* out = audioOf(*this);
    if (!out || clip.empty()) return;
    channel_ = out->play(clip, loop, unitClamp(volume));
    playing_ = channel_ >= 0;
}

void AudioSource::stop() {
    if (channel_ >= 0)
        if (AudioOut* out = audioOf(*this)) out->stop(channel_);
    channel_ = -1;
    playing_ = false;
}

void AudioSource::playOnce(const std::string& once, float volumeScale) {
    AudioOut* out = audioOf(*this);
    if (!out || once.empty()) return;
    out->play(once, false, unitClamp(volume * volumeScale));
}

void AudioSource::setVolume(float v) {
    volume = unitClamp(v);
    if (channel_ >= 0)
        if (AudioOut* out = audioOf(*this)) out->setVolume(channel_, volume);
}

// EventTrigger --------------------------------------------------------------

const char* triggerKindName(TriggerKind k) {
    switch (k) {
        case TriggerKind::PointerDown: return "PointerDown";
        case TriggerKind::PointerUp: return "PointerUp";
        case TriggerKind::PointerClick: return "PointerClick";
        case TriggerKind::PointerEnter: return "PointerEnter";
        case TriggerKind::PointerExit: return "PointerExit";
        case TriggerKind::BeginDrag: return "BeginDrag";
        case TriggerKind::Drag: return "Drag";
        case TriggerKind::EndDrag: return "EndDrag";
        case TriggerKind::Swipe: return "Swipe";
    }
    return "?";
}

Event& EventTrigger::on(TriggerKind kind) {
    for (auto& e : entries)
        if (e.kind == kind) return e.event;
    // Room for every kind up front, so a reference from an earlier on() stays valid.
    constexpr size_t kKinds = static_cast<size_t>(TriggerKind::Swipe) + 1;
    entries.reserve(std::max(kKinds, entries.size() + 1));
    entries.push_back({kind, {}});
    return entries.back().event;
}

bool EventTrigger::has(TriggerKind kind) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.kind == kind; });
}

}  // namespace engine
