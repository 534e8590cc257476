/*
 * Wires the node's button to OnClick on creation and binds to the service on start, when btnImg is
 * already set for the first UpdateInfo.
 */
#include "services/toggle_button.h"

#include "engine/node.h"
#include "engine/scene.h"

void ToggleButton::onCreated() {
    btn = node().button();
    btnImg = node().image();
    if (btn) btn->onClick.add(this, [this] { OnClick(); });
    else engine::logError(node().path() + ": a toggle button needs a button");
    firstload = true;
}

void ToggleButton::onStarted() {
    // Binds once only, since a second start would add a second listener.
    if (!firstload) return;
    firstload = false;
    BindToService();
}

void ToggleButton::UpdateInfo(bool on) {
    if (btnImg) btnImg->sprite = on ? OnSprite() : OffSprite();
}
