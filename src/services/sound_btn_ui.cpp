/*
 * Connects the toggle button to the sound service: a click flips the switch, and the service's
 * callback updates the picture.
 */
#include "services/sound_btn_ui.h"

#include "services/audio_manager.h"

ENGINE_REGISTER(SoundBtnUI);

void SoundBtnUI::describe(engine::TypeBuilder<SoundBtnUI>& t) {
    t.field("soundOnSprite", &SoundBtnUI::soundOnSprite);
    t.field("soundOffSprite", &SoundBtnUI::soundOffSprite);
}

void SoundBtnUI::OnClick() {
    // Switching first lets the click sound follow the new state: heard when turning on, silent
    // when turning off.
    AudioManager::Switch();
    AudioManager::PlaySFX(0);
}

void SoundBtnUI::BindToService() {
    AudioManager::BindEvent(this, [this](bool on) { UpdateInfo(on); });
}
