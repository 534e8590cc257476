// A busy screen: a grid of emoji, shapes and labels, as the draw list is
// built from it and as the software renderer paints it at 1080 x 1920.
#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>

#include "engine/drawlist.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/host/host_services.h"
#include "platform/sdl/offscreen.h"

namespace {

using platform::sdl::SpriteDef;

// The scene is declared after the services and the log, so it is destroyed before them.
struct BusyScreen {
    std::ostringstream log;
    std::unique_ptr<platform::HostServices> services;
    std::unique_ptr<engine::Scene> scene;
    platform::sdl::Art art;
    int nodes = 0;

    BusyScreen() {
        platform::HostServices::Config config;
        config.storePath = platform::kMemoryStorePath;
        config.info = config.errors = &log;
        std::string error;
        services = platform::HostServices::open(config, &error);
        if (!services || !art.load(services->resources(), &error)) {
            std::cerr << error << "\n";
            std::abort();
        }
        scene = std::make_unique<engine::Scene>(services->platform());
        std::vector<std::string> emoji, shapes;
        for (const auto& [name, def] : art.sprites.all()) (def.kind == SpriteDef::Kind::Emoji ? emoji : shapes).push_back(name);
        // The cells pick names by remainder of the list size, so an empty list would mean a
        // division by zero.
        if (emoji.empty() || shapes.empty()) {
            std::cerr << "the catalogue needs emoji and shapes\n";
            std::abort();
        }
        // 12 x 20 cells of 90 units; every third has a label over its picture.
        engine::Node& grid = scene->createNode("grid");
        grid.setSize(engine::Scene::kCanvas);
        for (int i = 0; i < 240; ++i) {
            engine::Node& cell = grid.createChild("cell" + std::to_string(i));
            cell.setSize({84, 84});
            // Centred on the grid: cell 0 lies at (-495, -855) and cell 239, in column 11 of row
            // 19, at (495, 855).
            cell.setAnchoredPosition({-495.0f + 90 * (i % 12), -855.0f + 90 * (i / 12)});
            // Angles from 0 to 29 in steps of 7: 0, 7, 14, 21, 28, 5 and so on. 7 and 30 share no
            // factor, so 30 cells in a row have 30 different angles.
            cell.setLocalRotation({0, 0, static_cast<float>((i * 7) % 30)});
            const auto& names = i % 2 ? emoji : shapes;
            // i / 2 moves each list on by one entry for every pair of cells, since shapes take the
            // even cells and emoji the odd ones.
            cell.addImage().sprite = names[static_cast<size_t>(i / 2) % names.size()];
            ++nodes;
            if (i % 3 == 0) {
                engine::Node& label = cell.createChild("label");
                label.setSize({84, 40});
                engine::Text& t = label.addText();
                t.text = "Lv " + std::to_string(i + 1);
                t.fontSize = 28;
                // Labels sit on cells 0, 3, 6, 9 and so on, odd and even in turn, so 40 of the 80
                // are outlined.
                t.outlineWidth = i % 2 ? 2 : 0;
                ++nodes;
            }
        }
        scene->frame(1.0f / 60);  // layout and the first list
    }
};

// One screen serves both benchmarks; neither changes its nodes, so their order does not matter.
BusyScreen& screen() {
    static BusyScreen s;
    return s;
}

void BM_BusyScreenDrawList(benchmark::State& state) {
    BusyScreen& s = screen();
    engine::DrawList list;
    for (auto _ : state) {
        engine::buildDrawList(s.scene->root(), list);
        benchmark::DoNotOptimize(list.items.data());
    }
    // 240 cells and 80 labels make 320; the grid node itself is not counted.
    state.counters["nodes"] = s.nodes;
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_BusyScreenDrawList)->Unit(benchmark::kMicrosecond);

// Caches are warm after the first frame, as in a running game.
void BM_BusyScreenPaint1080x1920(benchmark::State& state) {
    BusyScreen& s = screen();
    std::string error;
    auto canvas = platform::sdl::Offscreen::create(s.art, &error);
    if (!canvas) {
        state.SkipWithError(error.c_str());
        return;
    }
    // An untimed paint fills the caches. No scene frame runs in the loop, so layout and list
    // building stay out of the paint time.
    canvas->paint(s.scene->drawList());
    for (auto _ : state) canvas->paint(s.scene->drawList());
    state.counters["items"] = static_cast<double>(s.scene->drawList().items.size());
}
BENCHMARK(BM_BusyScreenPaint1080x1920)->Unit(benchmark::kMillisecond);

}  // namespace
