#include "platform/sdl/audio_out.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/clip_cache.h"
#include "platform/audio/synth.h"

namespace platform::sdl {

namespace {

int mixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// SDL's last resort, ALSA, prints a screenful of probe errors on a machine
// without sound; where there is neither a sound card nor a sound server we
// do not ask. A driver asked for by name in SDL_AUDIODRIVER is tried as it is.
bool soundMayExist() {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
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
    for (auto& m : making_) m->thread.join();
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& m : making_)
        if (Mix_Chunk* c = m->chunk.load()) chunks_.emplace(m->clip, c);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::open(std::string* why) {
    if (open_) return true;
    if (!soundMayExist()) {
        *why = "no sound card and no sound server";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        *why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(16);
    // The mixer converts each clip to the device's format as it loads, on the clip's thread too.
    for (const std::string& name : audio::clipNames()) {
        auto& m = *making_.emplace_back(std::make_unique<Making>());
        m.clip = name;
        m.thread = std::thread([&m, folder = cacheFolder_] {
            std::vector<uint8_t> wav = audio::wavBytes(audio::cachedClip(folder, m.clip));
            m.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
            m.done = true;
        });
    }
    return true;
}

void MixerAudio::update() {
    bool arrived = false;
    for (auto& m : making_) {
        if (!m->done || chunks_.count(m->clip)) continue;
        if (Mix_Chunk* c = m->chunk.exchange(nullptr)) chunks_.emplace(m->clip, c);
        else chunks_.emplace(m->clip, nullptr);  // could not load: stays silent
        arrived = true;
    }
    if (!arrived) return;
    for (auto& [id, c] : channels_)
        if (c.waiting && clipReady(c.clip)) startMixer(id, c);
}

void MixerAudio::waitForClips() {
    for (auto& m : making_)
        while (!m->done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    update();
}

bool MixerAudio::clipReady(const std::string& clip) const {
    auto it = chunks_.find(clip);
    return it != chunks_.end() && it->second;
}

void MixerAudio::startMixer(int id, Channel& c) {
    c.waiting = false;
    c.mixer = Mix_PlayChannel(-1, chunks_.at(c.clip), c.loop ? -1 : 0);
    if (c.mixer < 0) return;
    Mix_Volume(c.mixer, mixerVolume(c.volume));
    mixerOwner_[c.mixer] = id;
}

void MixerAudio::forgetFinished() {
    auto now = Clock::now();
    std::erase_if(channels_, [&](const auto& entry) {
        const Channel& c = entry.second;
        if (c.loop) return false;
        if (c.mixer >= 0) return mixerOwner_[c.mixer] != entry.first || !Mix_Playing(c.mixer);
        return now >= c.ends;
    });
}

int MixerAudio::play(const std::string& clip, bool loop, float volume) {
    float length = audio::clipSeconds(clip);
    if (length <= 0) return -1;
    update();
    forgetFinished();
    Channel c{clip, loop, volume, -1, false, Clock::now() + std::chrono::milliseconds(static_cast<long>(length * 1000))};
    int id = next_++;
    if (open_ && clipReady(clip)) {
        startMixer(id, c);
        if (c.mixer < 0) return -1;
    } else if (open_ && loop) {
        c.waiting = true;
    }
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

bool MixerAudio::heard(int channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end() || it->second.mixer < 0) return false;
    auto owner = mixerOwner_.find(it->second.mixer);
    return owner != mixerOwner_.end() && owner->second == channel && Mix_Playing(it->second.mixer);
}

}  // namespace platform::sdl
