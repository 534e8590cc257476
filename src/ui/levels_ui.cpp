/*
 * Passes the screen's own enabling and disabling on to the grid's node, and reads the coin balance
 * at creation and again at each enabling, so an amount changed while the screen was hidden is
 * picked up.
 */
#include "ui/levels_ui.h"

#include <string>

#include "core/data.h"
#include "core/ui_manager.h"
#include "engine/node.h"
#include "engine/scene.h"

ENGINE_REGISTER(LevelsUI);

void LevelsUI::describe(engine::TypeBuilder<LevelsUI>& t) {
    t.field("LevelGroup", &LevelsUI::LevelGroup);
    t.method("_OnClickBack", &LevelsUI::_OnClickBack);
}

void LevelsUI::onCreated() {
    engine::Node* tips = node().find("Tips");
    // With no Tips node the reference stays empty, and ShowCoins then does nothing.
    txtTips = tips ? tips->child(0) : nullptr;
    if (!txtTips || !txtTips->text()) engine::logError(node().path() + ": no text label in the first child of Tips");
    ShowCoins();
}

void LevelsUI::onEnabled() {
    ShowCoins();
    SetGridActive(true);
}

void LevelsUI::onDisabled() { SetGridActive(false); }

void LevelsUI::_OnClickBack() { UIManager::Instance()->ShowStartUI(); }

void LevelsUI::ShowCoins() {
    if (engine::Node* n = txtTips.get()) coins.Show(n->text(), Data::GetCoin());
}

void LevelsUI::SetGridActive(bool on) {
    // LevelGroup comes from scene data, so it may be unset.
    if (LevelGroup)
        LevelGroup->setActive(on);
    else
        engine::logError(node().path() + ": LevelsUI.LevelGroup is not set");
}
