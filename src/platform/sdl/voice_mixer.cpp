/*
 * Mixes sounds into an audio buffer from a fixed array of slots. start fills a slot whose sound
 * pointer is null and returns its index for stop, setVolume and playing. mixInto advances each
 * busy slot and clears it when a one-shot ends, after which the index can be given out again.
 */
#include "platform/sdl/voice_mixer.h"

#include <algorithm>

namespace platform::sdl {

int VoiceMixer::start(const std::vector<uint8_t>& sound, bool loop, int volume) {
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[static_cast<size_t>(i)];
        if (v.sound) continue;
        v = {&sound, 0, loop, std::clamp(volume, 0, kMaxVolume)};
        return i;
    }
    return -1;
}

void VoiceMixer::stop(int voice) {
    if (valid(voice)) voices_[static_cast<size_t>(voice)] = {};
}

void VoiceMixer::setVolume(int voice, int volume) {
    if (valid(voice)) voices_[static_cast<size_t>(voice)].volume = std::clamp(volume, 0, kMaxVolume);
}

bool VoiceMixer::playing(int voice) const { return valid(voice) && voices_[static_cast<size_t>(voice)].sound; }

void VoiceMixer::mixInto(uint8_t* out, int bytes) {
    const size_t wanted = static_cast<size_t>(std::max(0, bytes));
    for (Voice& v : voices_) {
        for (size_t done = 0; v.sound && done < wanted;) {
            const std::vector<uint8_t>& sound = *v.sound;
            // A loop may take several pieces: at byte 80 of 100 with 50 wanted, it mixes 20, wraps
            // to 0 and mixes 30.
            const size_t n = std::min(wanted - done, sound.size() - v.at);
            SDL_MixAudioFormat(out + done, sound.data() + v.at, format_, static_cast<Uint32>(n), v.volume);
            done += n;
            v.at += n;
            if (v.at < sound.size()) continue;
            // An empty looped sound would add nothing and spin here for ever, so it is freed
            // instead.
            if (v.loop && !sound.empty()) v.at = 0;
            else v = {};
        }
    }
}

}  // namespace platform::sdl
