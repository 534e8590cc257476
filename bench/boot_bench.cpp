// The boot of the headless game: compiling every template the main scene
// names (the levels, the screens, their includes) from the shipped assets,
// and the whole boot around it (services, host with its worker threads, the
// main scene copied and laid out). "Time" is the wall clock, "CPU" the main
// thread's.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "engine/template.h"
#include "platform/host/folder_resources.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_services.h"
#include "platform/host/worker_threads.h"

namespace {

// On as many threads as the argument says (1: the caller's alone).
void BM_CompileEveryTemplate(benchmark::State& state) {
    platform::FolderResources assets(platform::assetsFolder());
    platform::WorkerThreads workers(static_cast<int>(state.range(0)));
    std::string error;
    std::unique_ptr<engine::Templates> templates;
    for (auto _ : state) {
        state.PauseTiming();  // freeing the last ones is no part of the compile
        templates.reset();
        state.ResumeTiming();
        templates = std::make_unique<engine::Templates>(assets, workers.threads() > 1 ? &workers : nullptr);
        if (!templates->load(platform::kMainScene, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}
BENCHMARK(BM_CompileEveryTemplate)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BootHeadless(benchmark::State& state) {
    std::ostringstream log;
    platform::HostServices::Config config;
    config.storePath = platform::kMemoryStorePath;
    config.info = config.errors = &log;
    std::string error;
    std::unique_ptr<platform::HostServices> services;
    std::unique_ptr<platform::HeadlessHost> host;
    for (auto _ : state) {
        state.PauseTiming();  // tearing the last boot down is no part of the next
        host.reset();
        services.reset();
        log.str("");
        state.ResumeTiming();
        services = platform::HostServices::open(config, &error);
        host = std::make_unique<platform::HeadlessHost>(services->platform());
        if (!host->boot(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}
BENCHMARK(BM_BootHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
