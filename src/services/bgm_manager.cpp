/*
 * Starts clip 0 as soon as the component is created and swaps clips on request, through the audio
 * source the base class finds.
 */
#include "services/bgm_manager.h"

ENGINE_REGISTER(BGMManager);

void BGMManager::describe(engine::TypeBuilder<BGMManager>& t) { t.field("bgm_clip_list", &BGMManager::bgm_clip_list); }

void BGMManager::onCreated() {
    // Goes first: it sets audiosource, which the lines below use.
    SoundManagerBase::onCreated();
    type = AudioType::BGM;
    if (audiosource) audiosource->loop = true;
    PlayBgm(0);
}

void BGMManager::PlayBgm(int index) {
    // With two clips, index 2 returns here and the current music plays on.
    if (!audiosource || index < 0 || index >= static_cast<int>(bgm_clip_list.size())) return;
    const std::string& clip = bgm_clip_list[static_cast<size_t>(index)];
    audiosource->clip = clip;
    audiosource->play();
    engine::logInfo("AudioManager:PlayBgm" + clip);
}

void BGMManager::PlayBgmClip(int index) {
    if (BGMManager* player = Instance()) player->PlayBgm(index);
}
