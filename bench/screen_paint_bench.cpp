// Software paint of every screen and every level at 1080 x 1920, as the
// screenshot mode and machines without a GPU draw it: a frame with warm
// caches once the screen has settled.
#include <benchmark/benchmark.h>

#include "game_screens.h"
#include "platform/sdl/offscreen.h"

namespace {

using bench_support::GameScreen;

void paintScreen(benchmark::State& state, const GameScreen& screen) {
    auto game = bench_support::gameAt(screen);
    platform::sdl::Art art;
    std::string error;
    if (!art.load(game->services().resources(), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto canvas = platform::sdl::Offscreen::create(art, &error);
    if (!canvas) {
        state.SkipWithError(error.c_str());
        return;
    }
    const engine::DrawList& list = game->scene().drawList();
    canvas->paint(list);
    for (auto _ : state) canvas->paint(list);
    state.counters["items"] = static_cast<double>(list.items.size());
}

const int registered = [] {
    for (const GameScreen& screen : bench_support::gameScreens())
        benchmark::RegisterBenchmark(("BM_PaintScreen1080x1920/" + screen.name).c_str(),
                                     [&screen](benchmark::State& s) { paintScreen(s, screen); })
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace
