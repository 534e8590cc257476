/*
 * Implements the log, system, audio and haptic interfaces by calling small JavaScript functions in
 * the page. Strings go out as pointers that JavaScript decodes during the call; the language comes
 * back as a malloc'ed copy, which taken frees. Channels are numbers chosen here and passed to the
 * page's sound object, and a pulse the page cannot vibrate becomes a ring.
 */
#include "platform/web/browser.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/scene.h"
#include "platform/audio/synth.h"
#include "platform/host/desktop_system.h"

namespace {

constexpr const char* kDataFolder = "/data";

// JS strings handed to C++ are malloc'ed UTF-8; the caller frees them.
std::string taken(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

}  // namespace

// clang-format off
EM_JS(void, rt_console_log, (const char* line), { console.log(UTF8ToString(line)); });
EM_JS(void, rt_console_error, (const char* line), { console.error(UTF8ToString(line)); });
// The first preferred language wins, then navigator.language, then an empty string. The extra byte
// in the size is for the terminating zero, which lengthBytesUTF8 leaves out.
EM_JS(char*, rt_page_language, (), {
    const lang = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    const size = lengthBytesUTF8(lang) + 1;
    const out = _malloc(size);
    stringToUTF8(lang, out, size);
    return out;
});
EM_JS(void, rt_audio_play, (int channel, const char* clip, int loop, float volume), {
    Module.rtHost.sound.play(channel, UTF8ToString(clip), !!loop, volume);
});
EM_JS(void, rt_audio_stop, (int channel), { Module.rtHost.sound.stop(channel); });
EM_JS(void, rt_audio_volume, (int channel, float volume), { Module.rtHost.sound.setVolume(channel, volume); });
EM_JS(int, rt_vibrate, (int milliseconds), { return Module.rtHost.vibrate(milliseconds) ? 1 : 0; });
// clang-format on

namespace platform::web {

void ConsoleLog::info(const std::string& line) { rt_console_log(line.c_str()); }

void ConsoleLog::error(const std::string& line) { rt_console_error(("ERROR " + line).c_str()); }

std::string BrowserSystem::language() { return languageOfLocale(taken(rt_page_language())); }

std::string BrowserSystem::dataFolder() {
    std::error_code ec;
    std::filesystem::create_directories(kDataFolder, ec);
    return kDataFolder;
}

int WebAudioOut::play(const std::string& clip, bool loop, float volume) {
    const auto& names = audio::clipNames();
    // An unknown clip gets -1 and uses up no number; stop and setVolume ignore -1 and numbers not
    // yet given out.
    if (std::find(names.begin(), names.end(), clip) == names.end()) return -1;
    int channel = next_++;
    rt_audio_play(channel, clip.c_str(), loop ? 1 : 0, volume);
    return channel;
}

void WebAudioOut::stop(int channel) {
    if (channel >= 0 && channel < next_) rt_audio_stop(channel);
}

void WebAudioOut::setVolume(int channel, float volume) {
    if (channel >= 0 && channel < next_) rt_audio_volume(channel, volume);
}

// A strength of 0.5 gives 30 + 45 = 75 milliseconds.
void WebHaptics::pulse(engine::HapticKind kind) {
    // As long as the desktop's rumble for the same pulse.
    int milliseconds = static_cast<int>(30 + 90 * hapticStrength(kind));
    // The page's answer decides: 1 ends here, 0 falls through to a ring at the pointer's world
    // position, or at a default Vec2 without a scene.
    if (rt_vibrate(milliseconds)) return;
    engine::Vec2 at = scene_ ? scene_->screenToWorld(scene_->input().pointerPosition()) : engine::Vec2{};
    rings_.add(at, kind, now_);
}

}  // namespace platform::web
