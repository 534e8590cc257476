/*
 * Flips the haptic service's switch on a click; the listener bound to that service then passes
 * each new state to UpdateInfo.
 */
#include "services/vibrator_btn_ui.h"

#include "services/vibrator_manager.h"

ENGINE_REGISTER(VibratorBtnUI);

void VibratorBtnUI::describe(engine::TypeBuilder<VibratorBtnUI>& t) {
    t.field("vibratorOnSprite", &VibratorBtnUI::vibratorOnSprite);
    t.field("vibratorOffSprite", &VibratorBtnUI::vibratorOffSprite);
}

void VibratorBtnUI::OnClick() {
    VibratorManager::Switch();
    // The switch has already flipped, so a click that turns haptics off gives no pulse.
    VibratorManager::Trigger(HapticTypes::LightImpact);
}

void VibratorBtnUI::BindToService() {
    VibratorManager::BindEvent(this, [this](bool on) { UpdateInfo(on); });
}
