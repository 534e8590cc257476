#include "platform/sdl/audio_out.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/synth.h"

namespace platform::sdl {

namespace {

int mixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// SDL's last resort, ALSA, prints a screenful of probe errors on a machine
// without sound; where there is neither a sound card nor a sound server we
// do not ask.
bool soundMayExist() {
    std::error_code ec;
    if (!std::filesystem::is_empty("/dev/snd", ec) && !ec) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime) return false;
    std::string dir = runtime;
    return std::filesystem::exists(dir + "/pulse/native", ec) || std::filesystem::exists(dir + "/pipewire-0", ec);
}

}  // namespace

MixerAudio::~MixerAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::open(std::string* why) {
    if (!soundMayExist()) {
        *why = "no sound card and no sound server";
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = SDL_GetError();
    } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        *why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        open_ = true;
        Mix_AllocateChannels(16);
    }
    prepareClips();
    return open_;
}

void MixerAudio::prepareClips() {
    if (!lengths_.empty()) return;
    for (const std::string& name : audio::clipNames()) {
        audio::Pcm pcm = audio::synthesise(name);
        lengths_[name] = pcm.seconds();
        if (!open_) continue;
        std::vector<uint8_t> wav = audio::wavBytes(pcm);
        // The mixer converts the clip to the device's format as it loads.
        if (Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1))
            chunks_[name] = chunk;
    }
}

void MixerAudio::forgetFinished() {
    auto now = Clock::now();
    std::erase_if(channels_, [&](const auto& entry) {
        const Channel& c = entry.second;
        if (c.loop) return false;
        if (open_) return c.mixer < 0 || mixerOwner_[c.mixer] != entry.first || !Mix_Playing(c.mixer);
        return now >= c.ends;
    });
}

int MixerAudio::play(const std::string& clip, bool loop, float volume) {
    prepareClips();
    auto length = lengths_.find(clip);
    if (length == lengths_.end()) return -1;
    forgetFinished();
    Channel c{clip, loop, volume, -1, Clock::now() + std::chrono::milliseconds(static_cast<long>(length->second * 1000))};
    if (open_) {
        auto chunk = chunks_.find(clip);
        if (chunk == chunks_.end()) return -1;
        c.mixer = Mix_PlayChannel(-1, chunk->second, loop ? -1 : 0);
        if (c.mixer < 0) return -1;
        Mix_Volume(c.mixer, mixerVolume(volume));
    }
    int id = next_++;
    if (c.mixer >= 0) mixerOwner_[c.mixer] = id;
    channels_[id] = c;
    return id;
}

void MixerAudio::stop(int channel) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    int mixer = it->second.mixer;
    if (mixer >= 0 && mixerOwner_[mixer] == channel) Mix_HaltChannel(mixer);
    channels_.erase(it);
}

void MixerAudio::setVolume(int channel, float volume) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    it->second.volume = volume;
    int mixer = it->second.mixer;
    if (mixer >= 0 && mixerOwner_[mixer] == channel) Mix_Volume(mixer, mixerVolume(volume));
}

std::optional<float> MixerAudio::volume(int channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return std::nullopt;
    return it->second.volume;
}

bool MixerAudio::playing(int channel) const { return channels_.count(channel) > 0; }

}  // namespace platform::sdl
