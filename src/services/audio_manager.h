#pragma once
// The sound service: one stored switch "SoundOn" that mutes or unmutes the
// music and effects players (the music keeps playing while muted).
#include <functional>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "services/bgm_manager.h"
#include "services/sfx_manager.h"

class AudioManager : public engine::Behaviour {
public:
    static constexpr const char* kSoundOnKey = "SoundOn";

    SFXManager* sfxManager = nullptr;  // scene data
    BGMManager* bgmManager = nullptr;

    static AudioManager* Instance() { return instance_.get(); }
    static bool SoundOn() { return _soundon; }
    static void SetSoundOn(bool on);
    static void Switch();
    static void PlaySFX(int index);
    static void PlayBgm(int index);
    static void BindEvent(const engine::Behaviour* owner, std::function<void(bool)> listener);

    static void describe(engine::TypeBuilder<AudioManager>& t);

protected:
    void onCreated() override;

private:
    static void Reset();

    static inline engine::Ref<AudioManager> instance_;
    static inline engine::Event OnSwitch;
    static inline bool _soundon = false;
    // The players as handles, so a player that goes away is never reached.
    engine::Ref<SFXManager> sfx_;
    engine::Ref<BGMManager> bgm_;
    static inline const engine::ResetOnBoot resetHook_{&AudioManager::Reset};
};
