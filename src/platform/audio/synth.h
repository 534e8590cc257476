#pragma once
// The game's sounds, made on the player's machine instead of shipped: a
// music loop and three effects, as 16-bit PCM.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::audio {

struct Pcm {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved when channels > 1
    float seconds() const {
        return samples.empty() ? 0.0f : static_cast<float>(samples.size()) / static_cast<float>(sampleRate * channels);
    }
};

// Raised whenever any clip comes out different, so that clips kept from an
// earlier version are made again.
inline constexpr int kSynthVersion = 1;

// "music_loop", "tap", "success" and "failure".
const std::vector<std::string>& clipNames();
// The clip's length, without making it; 0 for a name not in clipNames().
float clipSeconds(const std::string& clip);
// The clip's samples; empty for a name that is not one of clipNames().
Pcm synthesise(const std::string& clip);
// A RIFF/WAVE file of the samples, as the data folder keeps them.
std::vector<uint8_t> wavBytes(const Pcm& pcm);

}  // namespace platform::audio
