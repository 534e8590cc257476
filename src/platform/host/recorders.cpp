/*
 * Appends a record for each play and returns its index as the channel number; stop and setVolume
 * then edit that record in place.
 */
#include "platform/host/recorders.h"

namespace platform {

int RecordingAudioOut::play(const std::string& clip, bool loop, float volume) {
    channels_.push_back({clip, loop, volume, false});
    return static_cast<int>(channels_.size()) - 1;
}

RecordingAudioOut::Channel* RecordingAudioOut::find(int channel) {
    // Numbers that no play returned give null, so both callers ignore them.
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return nullptr;
    return &channels_[static_cast<size_t>(channel)];
}

void RecordingAudioOut::stop(int channel) {
    if (Channel* c = find(channel)) c->stopped = true;
}

void RecordingAudioOut::setVolume(int channel, float volume) {
    if (Channel* c = find(channel)) c->volume = volume;
}

}  // namespace platform
