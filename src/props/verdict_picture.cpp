#include "props/verdict_picture.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "ui/game_ui.h"

ENGINE_REGISTER(VerdictPicture);

namespace {

// Which picture of the verdict dialog shows, if it is open: 0 success, 1 failure.
int verdictShown(engine::Scene& scene) {
    // A search, not Instance(): a picture must not create a HUD.
    GameUI* hud = scene.findActive<GameUI>();
    if (!hud || !hud->YesOrNo || !hud->YesOrNo->activeSelf()) return -1;
    for (int i = 0; i < 2; ++i) {
        engine::Node* face = hud->YesOrNo->child(i);
        if (face && face->image() && face->image()->enabled()) return i;
    }
    return -1;
}

}  // namespace

void VerdictPicture::describe(engine::TypeBuilder<VerdictPicture>& t) {
    t.field("onFailure", &VerdictPicture::onFailure);
    t.field("hide", &VerdictPicture::hide);
    t.find("", &VerdictPicture::picture);
}

void VerdictPicture::onFrame() {
    if (shown || verdictShown(scene()) != (onFailure ? 1 : 0)) return;
    shown = true;
    picture->setEnabled(true);
    for (engine::Image* other : hide) other->setEnabled(false);
}
