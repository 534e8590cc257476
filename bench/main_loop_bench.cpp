// Frames per second of the headless main loop on the main scene, templates
// parsed once at boot, with the in-memory and the SQLite store.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "platform/host/headless_host.h"
#include "platform/host/host_services.h"

namespace {

void runMainLoop(benchmark::State& state, const std::string& storePath) {
    std::ostringstream quiet;
    platform::HostServices::Config config;
    config.storePath = storePath;
    config.info = &quiet;
    config.errors = &quiet;
    std::string error;
    auto services = platform::HostServices::open(config, &error);
    if (!services) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::HeadlessHost host(services->platform());
    if (!host.boot(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    host.run(10);  // past the first starts
    for (auto _ : state) host.frame();
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MainLoopMemoryStore(benchmark::State& state) { runMainLoop(state, platform::kMemoryStorePath); }

void BM_MainLoopSqliteStore(benchmark::State& state) {
    auto file = std::filesystem::temp_directory_path() / "rescue-tales-bench.sqlite";
    std::filesystem::remove(file);
    runMainLoop(state, file.string());
    std::filesystem::remove(file);
}

}  // namespace

BENCHMARK(BM_MainLoopMemoryStore);
BENCHMARK(BM_MainLoopSqliteStore);
