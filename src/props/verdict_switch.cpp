#include "props/verdict_switch.h"

#include "engine/components.h"
#include "engine/scene.h"
#include "ui/game_ui.h"

ENGINE_REGISTER(VerdictSwitch);

namespace {

// Which verdict the dialog shows, if it is open: its child 0 is the success
// picture, child 1 the failure picture.
bool verdictShown(engine::Scene& scene, VerdictKind kind) {
    // A search, not Instance(): a prop must not create a HUD.
    GameUI* hud = scene.findActive<GameUI>();
    if (!hud || !hud->YesOrNo || !hud->YesOrNo->activeSelf()) return false;
    engine::Node* picture = hud->YesOrNo->child(kind == VerdictKind::Success ? 0 : 1);
    return picture && picture->image() && picture->image()->enabled();
}

}  // namespace

void VerdictSwitch::describe(engine::TypeBuilder<VerdictSwitch>& t) {
    using K = engine::ComponentKind;
    t.field("verdict", &VerdictSwitch::verdict);
    t.field("show", &VerdictSwitch::show).needsWhenSet(K::Image);
    t.field("hide", &VerdictSwitch::hide).needsWhenSet(K::Image);
}

void VerdictSwitch::onFrame() {
    if (!verdictShown(scene(), verdict)) return;
    for (engine::Node* n : show) n->image()->setEnabled(true);
    for (engine::Node* n : hide) n->image()->setEnabled(false);
    setEnabled(false);  // once: the pictures stay as they are now
}
