// Software paint of every screen and every level at 1080 x 1920, as the
// screenshot mode and machines without a GPU draw it, once the screen has
// settled: a frame after the game's next frame (what moves, moves), drawn
// as a window without a GPU draws it ("frame"), and drawn whole ("whole").
#include <benchmark/benchmark.h>

#include "game_screens.h"
#include "platform/sdl/offscreen.h"

namespace {

using bench_support::GameScreen;

void paintScreen(benchmark::State& state, const GameScreen& screen, bool whole) {
    auto game = bench_support::gameAt(screen);
    platform::sdl::Art art;
    std::string error;
    if (!art.load(game->services().resources(), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto canvas = platform::sdl::Offscreen::create(art, &error, platform::sdl::Renderer::Pictures::Smoothly);
    if (!canvas) {
        state.SkipWithError(error.c_str());
        return;
    }
    const engine::DrawList& list = game->scene().drawList();
    canvas->paint(list);
    double drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game->frames(1);
        if (whole) canvas->renderer().redrawAll();
        state.ResumeTiming();
        canvas->paint(list);
        drawn += static_cast<double>(canvas->renderer().drawnArea());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
    state.counters["drawn"] = drawn / static_cast<double>(state.iterations()) / (1080.0 * 1920.0);
}

const int registered = [] {
    for (bool whole : {false, true})
        for (const GameScreen& screen : bench_support::gameScreens())
            benchmark::RegisterBenchmark(("BM_PaintScreen1080x1920/" + std::string(whole ? "whole/" : "frame/") + screen.name).c_str(),
                                         [&screen, whole](benchmark::State& s) { paintScreen(s, screen, whole); })
                ->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace
