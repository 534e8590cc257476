/*
 * Drives the ring's scale from a looping clock and switches the ring off for good once a reason to
 * go appears. Listeners set up at the start only raise `touched_`; onFrame reads it with the
 * parent's position and the verdict dialog, and nothing here switches the node on again.
 */
#include "props/hint_ring.h"

#include <cmath>

#include "engine/node.h"
#include "engine/scene.h"
#include "ui/game_ui.h"

ENGINE_REGISTER(HintRing);

namespace {
constexpr float kTau = 6.2831853f;

bool verdictShown(engine::Scene& scene) {
    // A search, not Instance(): a ring must not create a HUD.
    GameUI* hud = scene.findActive<GameUI>();
    return hud && hud->YesOrNo && hud->YesOrNo->activeSelf();
}

// A ring round a thing whose handles and buttons are all switched off would
// ask for a touch that does nothing; a thing with none of them never is.
bool takesTouches(const engine::Node* ringed) {
    // Without a parent there is nothing to rule the touch out, so the ring stays visible.
    if (!ringed) return true;
    const engine::Component* inputs[] = {ringed->button(), ringed->drag(),  ringed->swipe(),
                                         ringed->tap(),    ringed->pinch(), ringed->trigger()};
    bool any = false;
    for (const engine::Component* c : inputs) {
        if (!c) continue;
        if (c->enabled()) return true;
        any = true;
    }
    return !any;
}
}  // namespace

void HintRing::describe(engine::TypeBuilder<HintRing>& t) {
    t.field("period", &HintRing::period);
    t.field("grow", &HintRing::grow);
    t.field("untilMoved", &HintRing::untilMoved);
    t.field("untilTouched", &HintRing::untilTouched);
}

void HintRing::onStarted() {
    engine::Node* ringed = node().parent();
    if (!ringed) return;
    // The reference for `untilMoved`, taken at the start; any difference from it later counts as
    // moved.
    ringedStart_ = ringed->anchoredPosition();
    if (!untilTouched) return;
    auto touched = [this] { touched_ = true; };
    if (engine::Button* b = ringed->button()) b->onClick.add(this, touched);
    if (engine::TapHandle* t = ringed->tap()) t->onTap.add(this, touched);
    if (engine::DragHandle* d = ringed->drag()) d->onDragStart.add(this, touched);
    if (engine::SwipeHandle* s = ringed->swipe()) s->onSwipe.add(this, touched);
}

void HintRing::onFrame() {
    engine::Node* ringed = node().parent();
    bool found = touched_ || (untilMoved && ringed && ringed->anchoredPosition() != ringedStart_);
    if (found || verdictShown(scene())) {
        node().setActive(false);
        return;
    }
    clock_ = period > 0 ? std::fmod(clock_ + scene().deltaTime(), period) : 0;
    // A cosine swell from 1 to `grow` and back: with period 1.2 and grow 1.1 the scale is 1 at 0
    // s, 1.1 at 0.6 s and 1 again at 1.2 s. A period of 0 or less holds it at 1 without dividing
    // by zero.
    float s = 1 + (grow - 1) * 0.5f * (1 - std::cos(kTau * clock_ / (period > 0 ? period : 1)));
    // Scaled away rather than deactivated, so the ring returns as soon as one of the inputs is
    // enabled again.
    if (!takesTouches(ringed)) s = 0;
    node().setLocalScale({s, s, 1});
}
