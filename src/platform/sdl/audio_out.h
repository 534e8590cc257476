#pragma once
// Sound through SDL's audio device, with the game's synthesised clips mixed
// here: a channel mixer is all the game needs, and a mixing library's
// decoders would be dozens of libraries to load at every start. Without an
// audio device the game runs silent: channels are still handed out and
// their volumes kept, only nothing is heard.
//
// The clips are made (or read from the data folder's cache) on threads of
// their own once the device is open, so nothing waits for them: a loop asked
// for before its clip is ready starts when it is; a one-shot asked for
// before then is not heard.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform.h"
#include "platform/sdl/voice_mixer.h"

namespace platform::sdl {

class MixerAudio : public engine::AudioOut {
public:
    // cacheFolder: the data folder that keeps made clips; empty keeps none.
    explicit MixerAudio(std::string cacheFolder = "") : cacheFolder_(std::move(cacheFolder)) {}
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the device and starts making the clips; false (and silent from
    // then on) when there is no device, with the reason in *why. A
    // MixerAudio that is never opened is silent and makes no clips.
    bool open(std::string* why);
    bool audible() const { return open_; }
    // Once a frame: takes the clips made since and starts the loops waiting for them.
    void update();
    // Blocks until every clip is made (tests; a quitting host need not).
    void waitForClips();
    bool clipReady(const std::string& clip) const;

    int play(const std::string& clip, bool loop, float volume) override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;

    // What a channel is doing, for the host and its tests.
    std::optional<float> volume(int channel) const;
    bool playing(int channel) const;
    bool heard(int channel) const;  // a voice is playing it now

private:
    using Clock = std::chrono::steady_clock;
    struct Channel {
        std::string clip;
        bool loop = false;
        float volume = 1;
        int voice = -1;          // the voice playing it while audible
        bool waiting = false;    // a loop whose clip is still being made
        Clock::time_point ends;  // a one-shot's end, when not heard
    };
    // One clip being made, in the device's format, on its own thread.
    struct Making {
        std::string clip;
        std::thread thread;
        std::vector<uint8_t> sound;  // empty: could not be made
        std::atomic<bool> done{false};
    };
    static void fill(void* self, Uint8* stream, int bytes);
    void startVoice(int id, Channel& c);
    bool voicePlaying(int voice) const;
    void forgetFinished();

    std::string cacheFolder_;
    bool open_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec output_{};  // what the device plays: rate, format, channels
    std::optional<VoiceMixer> voices_;
    std::vector<std::unique_ptr<Making>> making_;
    std::map<std::string, std::vector<uint8_t>> sounds_;  // made clips; empty: silent
    std::map<int, Channel> channels_;
    std::map<int, int> voiceOwner_;  // voice -> our channel id
    int next_ = 0;
};

}  // namespace platform::sdl
