/*
 * Plays the walkthrough lines of each level in turn and reports how they went. A first game is
 * booted just to count the levels per world; then each line gets a new headless game with an
 * in-memory store, so no progress carries over through the store from one line to the next. The
 * compiled templates are the one thing handed to all these games. A failed line does not stop the
 * run: it is counted, and the first failure decides the exit code.
 */
#include "app/verify_levels.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/headless_app.h"
#include "core/data.h"
#include "engine/platform.h"
#include "engine/template.h"
#include "levels/level_catalogue.h"

namespace {

using LevelCatalogue::Line;
using Clock = std::chrono::steady_clock;

// The outcome of one line. failure is the reason shown after the figures, and stays empty when
// there is none.
struct Played {
    Line line = Line::Win;
    int code = Autopilot::kDone;
    std::string failure;
    double gameSeconds = 0, wallMs = 0;
};

// The game's own log is not the check's output; its errors still show.
std::ostream& quiet() {
    // A stream without a buffer drops what is written to it. It is static because the config keeps
    // its address after this function returns.
    static std::ostream none(nullptr);
    return none;
}

// The date is passed on, so lines played with --date see that day.
platform::HostServices::Config freshStore(const AppOptions& options) {
    platform::HostServices::Config config;
    config.storePath = platform::kMemoryStorePath;
    config.today = options.today;
    config.info = &quiet();
    return config;
}

// Starts from the user's options, so --seed and --no-ads still apply, and overrides what makes the
// run this line: its store, level and outcome to play for.
AppOptions lineOptions(const AppOptions& options, PlayTarget level, Line line) {
    AppOptions o = options;
    o.storePath = platform::kMemoryStorePath;
    o.play = level;
    o.autoplay = true;
    o.autoplayLose = line == Line::Lose;
    return o;
}

Played play(const AppOptions& options, PlayTarget level, Line line, engine::Templates& templates) {
    Played p;
    p.line = line;
    auto start = Clock::now();
    {
        // Lives in its own block so that the game is torn down before the clock is read below:
        // wallMs covers boot, play and shutdown.
        HeadlessGame game;
        p.code = game.open(lineOptions(options, level, line), freshStore(options), &p.failure, &templates);
        // When open fails, its code and the reason it wrote to p.failure stand as the result, and
        // nothing is played.
        if (p.code == Autopilot::kDone) {
            game.pilot->playThrough([&] { game.host->frame(); });
            p.code = game.pilot->exitCode();
            p.failure = game.pilot->failure();
        }
        // The host can be missing after a failed open, and then the game time stays 0. It must be
        // read here, before the game goes.
        if (game.host) p.gameSeconds = game.host->scene().unscaledTime();
    }
    p.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return p;
}

// The levels each world holds, as the booted game counts them.
bool countLevels(const AppOptions& options, engine::Templates& templates, int counts[], std::string* error) {
    AppOptions o = options;
    o.storePath = platform::kMemoryStorePath;
    HeadlessGame game;
    if (game.open(o, freshStore(options), error, &templates) != Autopilot::kDone) return false;
    // Data is asked while the booted game is still alive. counts needs a slot for each entry of
    // kWorlds, in the same order.
    for (size_t i = 0; i < std::size(LevelCatalogue::kWorlds); ++i) counts[i] = Data::GetMaxLevel(LevelCatalogue::kWorlds[i]);
    return true;
}

// The lines a level has: a winning one, and a losing one unless it cannot be lost.
std::vector<Line> linesOf(engine::Resources& resources, PlayTarget level) {
    LevelCatalogue::Walkthrough walkthrough;
    std::string unused;  // a missing or broken walkthrough fails its winning line, with the reason
    // An unreadable walkthrough also gets both lines, so a level whose file is missing shows up as
    // failed instead of being passed over.
    if (!LevelCatalogue::readWalkthrough(resources, level.world, level.level, &walkthrough, &unused) || walkthrough.lose)
        return {Line::Win, Line::Lose};
    return {Line::Win};
}

std::string describe(const Played& p) {
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.2f s, %.0f ms", p.gameSeconds, p.wallMs);
    std::string out = std::string(LevelCatalogue::lineName(p.line)) + " ";
    return out + (p.code == Autopilot::kDone ? "ok" : "FAILED") + " (" + figures + ")" +
           (p.failure.empty() ? "" : ": " + p.failure);
}

}  // namespace

// Returns kCannotRun when the counting game does not open, else kDone or the code of the first
// failed line.
int runVerifyLevels(const AppOptions& options) {
    // Every game compiles the same templates: once is enough.
    platform::FolderResources resources(platform::assetsFolder());
    engine::Templates templates(resources);
    int counts[std::size(LevelCatalogue::kWorlds)] = {};
    std::string error;
    if (!countLevels(options, templates, counts, &error)) {
        std::cerr << "rescue-tales: " << error << "\n";
        return Autopilot::kCannotRun;
    }
    int exitCode = Autopilot::kDone, levels = 0, lines = 0, failed = 0;
    double gameSeconds = 0;
    auto start = Clock::now();
    for (size_t w = 0; w < std::size(LevelCatalogue::kWorlds); ++w) {
        // Levels are numbered from 1, so a world with a count of 0 adds no rows.
        for (int n = 1; n <= counts[w]; ++n) {
            PlayTarget level{LevelCatalogue::kWorlds[w], n};
            std::string row = level.name() + ":";
            for (Line line : linesOf(resources, level)) {
                Played p = play(options, level, line, templates);
                row += " " + describe(p) + ";";
                ++lines;
                gameSeconds += p.gameSeconds;
                if (p.code != Autopilot::kDone) {
                    ++failed;
                    // Later failures do not replace the code: if lines end with 0, 4 and 3, the
                    // result is 4, with failed at 2.
                    if (exitCode == Autopilot::kDone) exitCode = p.code;
                }
            }
            // Takes off the ";" after the last line; linesOf returns at least one line, so there
            // is one to remove.
            row.pop_back();
            // endl flushes, so a level's row is visible as soon as it is done, even in a pipe.
            std::cout << row << std::endl;
            ++levels;
        }
    }
    double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    char total[160];
    // The factor is game time over wall time: 120 game s in 4000 ms gives 30x. A wall time of 0
    // prints 0 rather than dividing by it.
    std::snprintf(total, sizeof total, "%d levels, %d lines, %d failed: %.1f game s in %.0f ms (%.0fx real time)", levels,
                  lines, failed, gameSeconds, wallMs, wallMs > 0 ? gameSeconds * 1000 / wallMs : 0);
    std::cout << total << std::endl;
    return exitCode;
}
