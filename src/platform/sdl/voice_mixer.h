#pragma once
// The voices that play at once: each plays a sound (already in the device's
// format) once or looped, at its own volume, and they are added together
// into the device's buffer with SDL's clipping mix. Not locked: the device's
// callback and whoever starts or stops voices take the device's lock.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace platform::sdl {

class VoiceMixer {
public:
    static constexpr int kVoices = 16;
    static constexpr int kMaxVolume = SDL_MIX_MAXVOLUME;

    explicit VoiceMixer(SDL_AudioFormat format) : format_(format) {}

    // The first free voice, now playing `sound` from its start; -1 when all
    // are busy. The sound must outlive the voice.
    int start(const std::vector<uint8_t>& sound, bool loop, int volume);
    void stop(int voice);
    void setVolume(int voice, int volume);
    bool playing(int voice) const;

    // Adds every playing voice's next `bytes` into `out`, which holds
    // silence or what was mixed before; a one-shot that ends is free again.
    void mixInto(uint8_t* out, int bytes);

private:
    struct Voice {
        const std::vector<uint8_t>* sound = nullptr;  // null: free
        size_t at = 0;
        bool loop = false;
        int volume = kMaxVolume;
    };
    bool valid(int voice) const { return voice >= 0 && voice < kVoices; }

    SDL_AudioFormat format_;
    std::array<Voice, kVoices> voices_{};
};

}  // namespace platform::sdl
