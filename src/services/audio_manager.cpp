/*
 * Keeps one on/off sound state in step across the stored setting, the volume of both players and
 * the bound listeners. Start-up and Switch both go through SetSoundOn, which updates them in that
 * order. The play calls go through the live instance to its players, so without an instance or a
 * player they do nothing.
 */
#include "services/audio_manager.h"

#include "engine/scene.h"
#include "services/switch_setting.h"

ENGINE_REGISTER(AudioManager);

void AudioManager::describe(engine::TypeBuilder<AudioManager>& t) {
    t.field("sfxManager", &AudioManager::sfxManager);
    t.field("bgmManager", &AudioManager::bgmManager);
}

void AudioManager::Reset() {
    instance_.reset();
    OnSwitch.removeAll();
    _soundon = false;
}

void AudioManager::onCreated() {
    // Set before SetSoundOn below, which reaches the two players through Instance().
    instance_ = this;
    sfx_ = sfxManager;
    bgm_ = bgmManager;
    SetSoundOn(switch_setting::read(kSoundOnKey));
}

void AudioManager::SetSoundOn(bool on) {
    _soundon = on;
    switch_setting::store(kSoundOnKey, on);
    if (AudioManager* self = Instance()) {
        float volume = on ? 1.0f : 0.0f;
        if (SFXManager* sfx = self->sfx_.get(); sfx && sfx->audiosource) sfx->audiosource->setVolume(volume);
        if (BGMManager* bgm = self->bgm_.get(); bgm && bgm->audiosource) bgm->audiosource->setVolume(volume);
    }
    switch_setting::notify(OnSwitch, on);
}

void AudioManager::Switch() { SetSoundOn(!SoundOn()); }

void AudioManager::PlaySFX(int index) {
    if (AudioManager* self = Instance())
        if (SFXManager* sfx = self->sfx_.get()) sfx->PlayClip(index);
}

void AudioManager::PlayBgm(int index) {
    if (AudioManager* self = Instance())
        if (BGMManager* bgm = self->bgm_.get()) bgm->PlayBgm(index);
}

void AudioManager::BindEvent(const engine::Behaviour* owner, std::function<void(bool)> listener) {
    // The listener is also called at once with the present state, so it needs no separate first
    // query.
    switch_setting::bind(OnSwitch, owner, std::move(listener), SoundOn());
}
