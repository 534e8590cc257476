/*
 * Finds the walkthroughs that exist and plays them one at a time, each in a game of its own.
 * find() fills the list of lines and playNext() works through it in order. Each play builds new
 * services, a memory store and a host, lets the autopilot run, and passes only if the pilot did
 * not fail and nothing was logged as an error.
 */
#include "platform/web/level_check.h"

#include <emscripten.h>

#include <cstdio>

#include "app/autopilot.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/web/web_host.h"
#include "platform/host/recorders.h"
#include "platform/store/memory_store.h"
#include "platform/web/web_services.h"

namespace platform::web {

namespace {

constexpr int kMostLevels = 40;

// Errors are what a line must not make; information is left out.
class ErrorsOnly : public engine::Log {
public:
    void info(const std::string&) override {}
    void error(const std::string& line) override {
        if (first.empty()) first = line;
    }
    std::string first;
};

std::string figures(float gameSeconds, double wallMs) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f game s, %.0f ms", gameSeconds, wallMs);
    return text;
}

}  // namespace

bool LevelCheck::find(std::string* error) {
    lines_.clear();
    next_ = 0;
    WebServices services(std::nullopt);
    for (LevelType world : LevelCatalogue::kWorlds) {
        for (int level = 1; level <= kMostLevels; ++level) {
            // A level without a walkthrough is skipped, not taken as the end, so gaps in the
            // numbering are allowed.
            if (!services.resources.readText(LevelCatalogue::walkthroughPath(world, level))) continue;
            LevelCatalogue::Walkthrough walkthrough;
            if (!LevelCatalogue::readWalkthrough(services.resources, world, level, &walkthrough, error)) return false;
            lines_.push_back({{world, level}, LevelCatalogue::Line::Win});
            if (walkthrough.lose) lines_.push_back({{world, level}, LevelCatalogue::Line::Lose});
        }
    }
    return true;
}

LevelCheck::Result LevelCheck::playNext() {
    // The position moves on before the play, so a line that fails is not played again; at() throws
    // once the list is used up.
    const Line& line = lines_.at(next_++);
    const double start = emscripten_get_now();
    Result result;
    result.text = line.target.name() + " " + LevelCatalogue::lineName(line.line) + ": ";

    AppOptions options;
    options.play = line.target;
    options.autoplay = true;
    options.autoplayLose = line.line == LevelCatalogue::Line::Lose;
    WebServices services(std::nullopt);
    ErrorsOnly log;
    MemoryStore store;
    RecordingAudioOut audio;
    RecordingHapticOut haptics;
    SimulatedAdNetwork ads;  // outlives the scene that holds its overlays
    engine::Platform platform = services.platform(&store, &audio, &haptics, &ads);
    // Replaces the services' own log, so that an error the game logs can fail the line.
    platform.log = &log;
    WebHost host(platform);
    Autopilot pilot(host.scene(), options);
    std::string error;
    if (!pilot.load(services.resources, &error) || !host.boot(&error)) {
        result.text += error;
        return result;
    }
    pilot.start();
    pilot.playThrough([&] { host.frame(); });
    // The pilot's failure is reported ahead of a logged error, and the summary only when there is
    // neither.
    std::string outcome = pilot.failed() ? pilot.failure() : !log.first.empty() ? "logged " + log.first : pilot.summary();
    result.passed = !pilot.failed() && log.first.empty();
    result.text += outcome + ", " + figures(host.scene().unscaledTime(), emscripten_get_now() - start);
    return result;
}

}  // namespace platform::web
