#pragma once
// The page's own services, as the game's platform interfaces: the console
// for the log, the browser's language, WebAudio and vibration. Each call
// goes to the page's front end (web/*.js), which Module.rtHost holds.
#include <string>

#include "engine/platform.h"
#include "platform/host/pulse_rings.h"

namespace engine {
class Scene;
}

namespace platform::web {

// Information on console.log, errors (prefixed "ERROR ", as on the desktop)
// on console.error; each call is one console line.
class ConsoleLog : public engine::Log {
public:
    void info(const std::string& line) override;
    void error(const std::string& line) override;
};

class BrowserSystem : public engine::SystemInfo {
public:
    // The page's language (navigator.language), as the desktop reads a locale.
    std::string language() override;
    // A folder in the page's memory: nothing the game keeps goes there.
    std::string dataFolder() override;
};

// Channels are handed out whether or not sound has started: browsers allow
// it only after the first tap, and the clips are made off the main thread.
// Until then a looping clip waits and starts when it can; a one-shot that
// cannot play at once is not played late.
class WebAudioOut : public engine::AudioOut {
public:
    int play(const std::string& clip, bool loop, float volume) override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;

private:
    int next_ = 0;
};

// navigator.vibrate where the phone has it; otherwise, as on the desktop, a
// ring where the finger last was.
class WebHaptics : public engine::HapticOut {
public:
    // The scene whose primary pointer places the rings; the clock is the
    // page's, in seconds, set each frame.
    void setScene(engine::Scene* scene) { scene_ = scene; }
    void setNow(double seconds) { now_ = seconds; }
    void pulse(engine::HapticKind kind) override;
    PulseRings& rings() { return rings_; }

private:
    engine::Scene* scene_ = nullptr;
    double now_ = 0;
    PulseRings rings_;
};

}  // namespace platform::web
