// A screen opening: the frames that copy its template (or show it) and the
// first paint that shows it at 1080 x 1920, on a renderer that has not drawn
// it before. Each level opens from the start screen; the level-passed panel,
// the level grid and the tips dialog open over a level already painted.
// "Time" is the wall clock, "CPU" the main thread's.
#include <benchmark/benchmark.h>

#include "core/game_state.h"
#include "game_screens.h"
#include "levels/level_catalogue.h"
#include "platform/sdl/offscreen.h"

namespace {

using bench_support::Game;

struct Opening {
    std::string name;
    bool overLevel;                                  // a level is started (and painted) first
    std::function<bool(Game&, std::string*)> open;   // the frames that open it
};

bool openLevel(Game& g, LevelType world, int level, std::string* why) {
    LevelCatalogue::startLevel(world, level);
    for (int frame = 0; frame < 10; ++frame) {
        g.frames(1);
        if (LevelCatalogue::levelBeingPlayed()) return true;
    }
    *why = "the level did not load";
    return false;
}

std::vector<Opening> openings() {
    std::vector<Opening> out;
    const int counts[] = {20, 12, 8};
    for (size_t w = 0; w < std::size(LevelCatalogue::kWorlds); ++w)
        for (int level = 1; level <= counts[w]; ++level) {
            LevelType world = LevelCatalogue::kWorlds[w];
            out.push_back({LevelTypeName(world) + ":" + std::to_string(level), false,
                           [world, level](Game& g, std::string* why) { return openLevel(g, world, level, why); }});
        }
    out.push_back({"level passed", true, [](Game& g, std::string*) {
                       GameState::GamePass();
                       g.frames(1);
                       return true;
                   }});
    out.push_back({"level select", true, [](Game& g, std::string* why) {
                       return g.play(R"([{"tap": "Main/UIManager/GameUI/TopBar/LevelsBtn"}])", why);
                   }});
    out.push_back({"tips box", true, [](Game& g, std::string* why) {
                       return g.play(R"([{"tap": "Main/UIManager/GameUI/BottomBar/VideoBtn"}])", why);
                   }});
    return out;
}

void openScreen(benchmark::State& state, const Opening& opening) {
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        game.seconds(1);
        if (opening.overLevel && !game.startLevel(LevelType::Sara, 1, &error)) break;
        platform::sdl::Art art;
        if (!art.load(game.services().resources(), &error)) break;
        auto canvas = platform::sdl::Offscreen::create(art, &error);
        if (!canvas) break;
        canvas->paint(game.scene().drawList());
        state.ResumeTiming();
        if (!opening.open(game, &error)) break;
        canvas->paint(game.scene().drawList());
    }
    if (!error.empty()) state.SkipWithError(error.c_str());
}

const int registered = [] {
    static const std::vector<Opening> all = openings();
    for (const Opening& o : all)
        benchmark::RegisterBenchmark(("BM_OpenScreen1080x1920/" + o.name).c_str(),
                                     [&o](benchmark::State& s) { openScreen(s, o); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    return 0;
}();

}  // namespace
