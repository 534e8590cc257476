#pragma once
// Sound and haptic outputs for a host without devices: they play nothing
// and keep what the game asked for, so a run can be inspected afterwards.
#include <vector>

#include "engine/platform.h"

namespace platform {

class RecordingAudioOut : public engine::AudioOut {
public:
    struct Channel {
        std::string clip;
        bool loop = false;
        float volume = 1;
        bool stopped = false;
    };
    int play(const std::string& clip, bool loop, float volume) override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;
    // Every clip started, in order; a channel number indexes this list.
    const std::vector<Channel>& channels() const { return channels_; }

private:
    Channel* find(int channel);
    std::vector<Channel> channels_;
};

class RecordingHapticOut : public engine::HapticOut {
public:
    void pulse(engine::HapticKind kind) override { pulses_.push_back(kind); }
    const std::vector<engine::HapticKind>& pulses() const { return pulses_; }

private:
    std::vector<engine::HapticKind> pulses_;
};

}  // namespace platform
