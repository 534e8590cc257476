// One frame's tween phase with many tweens moving nodes at once.
#include <benchmark/benchmark.h>

#include "engine/scene.h"
#include "engine/tween.h"
#include "platform/host/folder_resources.h"

namespace {

void BM_TweensUpdateAnchoredPositions(benchmark::State& state) {
    platform::FolderResources resources(RT_ASSETS_DIR);
    engine::Platform p;
    p.resources = &resources;
    engine::Scene scene(p);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::Node& n = scene.createNode("n");
        // Forever back and forth, so every tween stays live for the whole run.
        engine::tween::anchoredPos(n, {static_cast<float>(i % 100), static_cast<float>(i / 100)}, 1)
            .loops(-1, engine::LoopMode::Yoyo);
    }
    for (auto _ : state) scene.tweens().update(1 / 60.f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweensUpdateAnchoredPositions)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
