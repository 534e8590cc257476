// The synthesiser: each of the game's clips made from nothing.
#include <benchmark/benchmark.h>

#include "platform/audio/synth.h"

namespace {

// Makes the clip afresh in each pass, so the measured time holds the whole synthesis and the
// release of its buffer.
void synthesiseClip(benchmark::State& state, const std::string& clip) {
    size_t samples = 0;
    for (auto _ : state) {
        platform::audio::Pcm pcm = platform::audio::synthesise(clip);
        samples = pcm.samples.size();
        // Marks the samples as used, so that the compiler cannot drop the synthesis as work
        // without a result.
        benchmark::DoNotOptimize(pcm.samples.data());
    }
    state.counters["samples"] = static_cast<double>(samples);
}

// Initialised before main() runs, which puts the benchmarks on the library's list in time.
const int registered = [] {
    for (const std::string& clip : platform::audio::clipNames())
        benchmark::RegisterBenchmark(("BM_Synthesise/" + clip).c_str(),
                                     [&clip](benchmark::State& s) { synthesiseClip(s, clip); })
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace
