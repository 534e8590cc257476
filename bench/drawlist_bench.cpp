// Building the draw list of a busy screen, as every frame does.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/drawlist.h"
#include "engine/layout.h"
#include "engine/scene.h"
#include "support/test_platform.h"  // the test doubles stand in for the outside world

namespace {

// Ten masked panels of twenty-one nodes each: a grid of cells with a picture
// and a label, some turned, some mirrored, plus a few hidden ones.
void buildScreen(engine::Scene& scene) {
    for (int p = 0; p < 10; ++p) {
        engine::Node& panel = scene.createNode("panel" + std::to_string(p));
        panel.setSize({1000, 1800});
        panel.addImage().sprite = "panel_background";
        panel.addMask();
        auto& grid = panel.addGrid();
        grid.cellSize = {180, 180};
        grid.spacing = {10, 10};
        for (int i = 0; i < 20; ++i) {
            engine::Node& cell = panel.createChild("cell" + std::to_string(i));
            cell.addImage().sprite = i % 2 ? "level_button_open" : "level_button_locked";
            cell.addText().text = std::to_string(i + 1);
            if (i % 5 == 0) cell.setLocalRotation({0, 180, 15});
            if (i % 7 == 0) cell.setActive(false);
            cell.addButton();
        }
    }
}

void BM_BuildDrawList(benchmark::State& state) {
    testing_support::TestPlatform tp;
    engine::Scene scene(tp.platform());
    buildScreen(scene);
    engine::layoutTree(scene.root());
    engine::DrawList list;
    for (auto _ : state) {
        engine::buildDrawList(scene.root(), list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_LayoutTree(benchmark::State& state) {
    testing_support::TestPlatform tp;
    engine::Scene scene(tp.platform());
    buildScreen(scene);
    for (auto _ : state) engine::layoutTree(scene.root());
}
BENCHMARK(BM_LayoutTree)->Unit(benchmark::kMicrosecond);

}  // namespace
