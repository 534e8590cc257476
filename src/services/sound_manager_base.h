#pragma once
// A sound player on a node with an audio source; each player type keeps its
// live instance so callers can reach it statically.
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/scene.h"

enum class AudioType : int32_t { BGM = 0, SFX = 1 };

template <class T>
class SoundManagerBase : public engine::Behaviour {
public:
    AudioType type = AudioType::BGM;
    engine::AudioSource* audiosource = nullptr;  // on this node, so it lives as long as we do

    static T* Instance() {
        static_cast<void>(&resetHook_);  // registers the boot reset for this T
        return instance_.get();
    }

protected:
    void onCreated() override {
        audiosource = node().audio();
        if (!audiosource) engine::logError(node().path() + ": a sound player needs an audio source");
        instance_ = static_cast<T*>(this);
    }

private:
    static void reset() { instance_.reset(); }
    static inline engine::Ref<T> instance_;
    static inline const engine::ResetOnBoot resetHook_{&SoundManagerBase::reset};
};
