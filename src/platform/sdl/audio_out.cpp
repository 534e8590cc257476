/*
 * Turns each known clip into samples in the device's format on a thread of its own, and mixes the
 * playing ones in SDL's audio callback. open() starts both; a finished thread raises its done
 * flag, update() moves the samples into sounds_, and startVoice() hands them to the mixer. The
 * callback runs on SDL's thread, so once the device plays, voices_ is used under the device's
 * lock. Channel ids and mixer voices are separate numbers, tied together by voiceOwner_.
 */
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

constexpr int kRate = 44100, kChannels = 2, kBufferFrames = 1024;

// Volumes outside 0 to 1 are clamped: 1.5 gives kMaxVolume, and 0.5 gives half of it.
int voiceVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * VoiceMixer::kMaxVolume)); }

// Holds the device's lock: its callback mixes the voices.
class Locked {
public:
    explicit Locked(SDL_AudioDeviceID device) : device_(device) {
        // The id is 0 while no device is open, and then there is no callback to keep out.
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~Locked() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SDL_AudioDeviceID device_;
};

// The clip's samples as the device plays them; empty where SDL cannot convert them.
std::vector<uint8_t> inDeviceFormat(const audio::Pcm& pcm, const SDL_AudioSpec& device) {
    const auto* samples = reinterpret_cast<const uint8_t*>(pcm.samples.data());
    std::vector<uint8_t> bytes(samples, samples + pcm.samples.size() * sizeof(int16_t));
    SDL_AudioCVT cvt;
    int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.sampleRate, device.format,
                                   device.channels, device.freq);
    if (needed < 0 || bytes.empty()) return {};
    if (needed == 0) return bytes;
    // SDL converts in place, so the buffer first grows to the largest size the conversion needs
    // and is then cut to the result. 100 mono frames of 16 bits at 22050 Hz are 200 bytes, and
    // about 800 as stereo at 44100 Hz.
    cvt.len = static_cast<int>(bytes.size());
    bytes.resize(bytes.size() * static_cast<size_t>(cvt.len_mult));
    cvt.buf = bytes.data();
    if (SDL_ConvertAudio(&cvt) != 0) return {};
    bytes.resize(static_cast<size_t>(cvt.len_cvt));
    return bytes;
}

// SDL's last resort, ALSA, prints a screenful of probe errors on a machine
// without sound; where there is neither a sound card nor a sound server we
// do not ask. A driver asked for by name in SDL_AUDIODRIVER is tried as it is.
bool soundMayExist() {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    std::error_code ec;
    // is_empty() also returns false when the folder cannot be read, so ec must be checked to tell
    // that from a folder with entries.
    if (!std::filesystem::is_empty("/dev/snd", ec) && !ec) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime) return false;
    std::string dir = runtime;
    return std::filesystem::exists(dir + "/pulse/native", ec) || std::filesystem::exists(dir + "/pipewire-0", ec);
}

}  // namespace

MixerAudio::~MixerAudio() {
    // The threads write into the Making entries, so they must end before those are freed; quitting
    // waits for clips still being made.
    for (auto& m : making_) m->thread.join();
    if (!open_) return;
    SDL_CloseAudioDevice(device_);  // its callback has run for the last time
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
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &MixerAudio::fill;
    want.userdata = this;
    // No changes allowed: SDL converts to what the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &output_, 0);
    if (!device_) {
        *why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    // Must come before the device is unpaused, because fill() uses voices_ without checking it.
    voices_.emplace(output_.format);
    SDL_PauseAudioDevice(device_, 0);
    for (const std::string& name : audio::clipNames()) {
        // Each entry is allocated by itself, so the reference its thread holds stays valid while
        // making_ grows.
        auto& m = *making_.emplace_back(std::make_unique<Making>());
        m.clip = name;
        m.thread = std::thread([&m, folder = cacheFolder_, output = output_] {
            m.sound = inDeviceFormat(audio::cachedClip(folder, m.clip), output);
            // Set last: update() reads the sound only after seeing this flag, so it never meets a
            // half-written one.
            m.done = true;
        });
    }
    return true;
}

// Called by SDL with the device's lock held. The buffer arrives uninitialised, so it is filled
// with silence before the voices are added.
void MixerAudio::fill(void* self, Uint8* stream, int bytes) {
    auto& audio = *static_cast<MixerAudio*>(self);
    SDL_memset(stream, audio.output_.silence, static_cast<size_t>(bytes));
    audio.voices_->mixInto(stream, bytes);
}

void MixerAudio::update() {
    bool arrived = false;
    for (auto& m : making_) {
        // Clips already taken are skipped, so later frames do not count them as new arrivals.
        if (!m->done || sounds_.count(m->clip)) continue;
        sounds_.emplace(m->clip, std::move(m->sound));  // empty when it could not be made: stays silent
        arrived = true;
    }
    if (!arrived) return;
    for (auto& [id, c] : channels_)
        if (c.waiting && clipReady(c.clip)) startVoice(id, c);
}

void MixerAudio::waitForClips() {
    // Returns at once if the device was never opened, as making_ is then empty.
    for (auto& m : making_)
        while (!m->done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    update();
}

// A clip that could not be made is present but empty, so it never counts as ready and a loop of it
// goes on waiting in silence.
bool MixerAudio::clipReady(const std::string& clip) const {
    auto it = sounds_.find(clip);
    return it != sounds_.end() && !it->second.empty();
}

void MixerAudio::startVoice(int id, Channel& c) {
    c.waiting = false;
    Locked lock(device_);
    c.voice = voices_->start(sounds_.at(c.clip), c.loop, voiceVolume(c.volume));
    if (c.voice >= 0) voiceOwner_[c.voice] = id;
}

bool MixerAudio::voicePlaying(int voice) const {
    Locked lock(device_);
    return voices_ && voices_->playing(voice);
}

// Loops stay until stopped. A one-shot with a voice goes when that voice ends or belongs to
// another channel; one without a voice goes when its clip's length has passed.
void MixerAudio::forgetFinished() {
    auto now = Clock::now();
    std::erase_if(channels_, [&](const auto& entry) {
        const Channel& c = entry.second;
        if (c.loop) return false;
        if (c.voice >= 0) return voiceOwner_[c.voice] != entry.first || !voicePlaying(c.voice);
        return now >= c.ends;
    });
}

int MixerAudio::play(const std::string& clip, bool loop, float volume) {
    float length = audio::clipSeconds(clip);
    if (length <= 0) return -1;
    // Takes in clips finished since the last frame, so that this call can already be heard.
    update();
    forgetFinished();
    Channel c{clip, loop, volume, -1, false, Clock::now() + std::chrono::milliseconds(static_cast<long>(length * 1000))};
    int id = next_++;
    // With the clip ready, a channel needs a voice or the call fails with -1. Otherwise an id is
    // still handed out: a loop waits for its clip if the device is open, and a one-shot runs its
    // time unheard.
    if (open_ && clipReady(clip)) {
        startVoice(id, c);
        if (c.voice < 0) return -1;
    } else if (open_ && loop) {
        c.waiting = true;
    }
    channels_[id] = c;
    return id;
}

void MixerAudio::stop(int channel) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    int voice = it->second.voice;
    // A voice can pass to a later channel once its sound ends. If channel 3 had voice 0 and
    // channel 7 has it now, stopping 3 must not silence 7.
    if (voice >= 0 && voiceOwner_[voice] == channel) {
        Locked lock(device_);
        voices_->stop(voice);
    }
    channels_.erase(it);
}

void MixerAudio::setVolume(int channel, float volume) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    // Kept even without a voice, so a waiting loop starts at the latest volume asked for.
    it->second.volume = volume;
    int voice = it->second.voice;
    if (voice >= 0 && voiceOwner_[voice] == channel) {
        Locked lock(device_);
        voices_->setVolume(voice, voiceVolume(volume));
    }
}

std::optional<float> MixerAudio::volume(int channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return std::nullopt;
    return it->second.volume;
}

bool MixerAudio::playing(int channel) const { return channels_.count(channel) > 0; }

// Asks the mixer itself, so a silent or waiting channel is not heard although playing() counts it.
bool MixerAudio::heard(int channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end() || it->second.voice < 0) return false;
    auto owner = voiceOwner_.find(it->second.voice);
    return owner != voiceOwner_.end() && owner->second == channel && voicePlaying(it->second.voice);
}

}  // namespace platform::sdl
