// The synthesiser on its own, for the page's sound worker (web/synth-worker.js):
// the clips are made off the main thread, the same samples as on the desktop.
#include <emscripten.h>

#include "platform/audio/synth.h"

namespace {

platform::audio::Pcm made;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int rt_clip_count() { return static_cast<int>(platform::audio::clipNames().size()); }
EMSCRIPTEN_KEEPALIVE const char* rt_clip_name(int i) { return platform::audio::clipNames().at(static_cast<size_t>(i)).c_str(); }

// Makes a clip; its samples stay readable until the next call.
EMSCRIPTEN_KEEPALIVE const int16_t* rt_clip_make(int i) {
    made = platform::audio::synthesise(platform::audio::clipNames().at(static_cast<size_t>(i)));
    return made.samples.data();
}
EMSCRIPTEN_KEEPALIVE int rt_clip_samples() { return static_cast<int>(made.samples.size()); }
EMSCRIPTEN_KEEPALIVE int rt_clip_rate() { return made.sampleRate; }
EMSCRIPTEN_KEEPALIVE int rt_clip_channels() { return made.channels; }

}  // extern "C"
