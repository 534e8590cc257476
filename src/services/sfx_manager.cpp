/*
 * Plays effects by index through playOnce on the audio source the base class finds, so one effect
 * need not replace another.
 */
#include "services/sfx_manager.h"

ENGINE_REGISTER(SFXManager);

void SFXManager::describe(engine::TypeBuilder<SFXManager>& t) { t.field("clip_list", &SFXManager::clip_list); }

void SFXManager::onCreated() {
    SoundManagerBase::onCreated();
    type = AudioType::SFX;
}

void SFXManager::PlayClip(int index) {
    // An index outside the list, or a missing audio source, is ignored without a log line.
    if (!audiosource || index < 0 || index >= static_cast<int>(clip_list.size())) return;
    const std::string& clip = clip_list[static_cast<size_t>(index)];
    audiosource->playOnce(clip, 1.0f);
    engine::logInfo("AudioManager:PlaySFX" + clip);
}

void SFXManager::Play(int index) {
    if (SFXManager* player = Instance()) player->PlayClip(index);
}
