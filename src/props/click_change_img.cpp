/*
 * Binds the node's button to a swap of two pictures, with the first one showing at start.
 */
#include "props/click_change_img.h"

#include "services/vibrator_manager.h"

ENGINE_REGISTER(ClickChangeImg);

void ClickChangeImg::describe(engine::TypeBuilder<ClickChangeImg>& t) {
    t.find("", &ClickChangeImg::button);
    t.find("#0", &ClickChangeImg::img1);
    t.find("#1", &ClickChangeImg::img2);
}

void ClickChangeImg::onCreated() {
    // Clears listeners already on the button, so one tap makes one swap.
    button->onClick.removeAll();
    button->onClick.add(this, [this] { Swap(); });
}

void ClickChangeImg::onStarted() {
    img1->setEnabled(true);
    img2->setEnabled(false);
}

void ClickChangeImg::Swap() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    // img1's state decides both pictures, so after a swap exactly one is enabled.
    bool first = img1->enabled();
    img1->setEnabled(!first);
    img2->setEnabled(first);
}
