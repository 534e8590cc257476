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
}  // namespace

void HintRing::describe(engine::TypeBuilder<HintRing>& t) {
    t.field("period", &HintRing::period);
    t.field("grow", &HintRing::grow);
}

void HintRing::onFrame() {
    if (verdictShown(scene())) {
        node().setActive(false);
        return;
    }
    clock_ = period > 0 ? std::fmod(clock_ + scene().deltaTime(), period) : 0;
    float s = 1 + (grow - 1) * 0.5f * (1 - std::cos(kTau * clock_ / (period > 0 ? period : 1)));
    node().setLocalScale({s, s, 1});
}
