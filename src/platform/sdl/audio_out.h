#pragma once
// Sound through SDL_mixer, with the game's synthesised clips. Without an
// audio device the game runs silent: channels are still handed out and
// their volumes kept, only nothing is heard.
#include <SDL_mixer.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "engine/platform.h"

namespace platform::sdl {

class MixerAudio : public engine::AudioOut {
public:
    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the device and makes the clips; false (and silent from then on)
    // when there is no device, with the reason in *why. A MixerAudio that is
    // never opened is silent.
    bool open(std::string* why);
    bool audible() const { return open_; }

    int play(const std::string& clip, bool loop, float volume) override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;

    // What a channel is doing, for the host and its tests.
    std::optional<float> volume(int channel) const;
    bool playing(int channel) const;

private:
    using Clock = std::chrono::steady_clock;
    struct Channel {
        std::string clip;
        bool loop = false;
        float volume = 1;
        int mixer = -1;          // SDL_mixer's channel while audible
        Clock::time_point ends;  // a one-shot's end, when silent
    };
    void prepareClips();
    void forgetFinished();

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, float> lengths_;  // seconds, for silent one-shots
    std::map<int, Channel> channels_;
    std::map<int, int> mixerOwner_;  // SDL_mixer channel -> our channel id
    int next_ = 0;
};

}  // namespace platform::sdl
