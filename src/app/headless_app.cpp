#include "app/headless_app.h"

#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/gallery.h"
#include "app/timings.h"
#include "core/game_report.h"

namespace {

std::string isoDate(engine::LocalDate d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// What the run ended on, and what it ran with (seed, date), so two runs can
// be compared as a whole.
void printDump(engine::Scene& scene, engine::KeyValueStore& store, bool gallery) {
    GameReport r = reportGame();
    nlohmann::json dump{{"state", r.state},
                        {"screen", r.screen},
                        {"world", r.world},
                        {"level", r.level},
                        {"coins", r.coins},
                        {"seed", scene.randomSeed()},
                        {"date", isoDate(scene.platform().clock->today())},
                        {"store", nlohmann::json::object()}};
    for (auto& [key, value] : store.all()) dump["store"][key] = value;
    if (gallery) dump["gallery"] = galleryReport(scene);
    std::cout << dump.dump() << std::endl;
}

}  // namespace

int HeadlessGame::open(const AppOptions& options, const platform::HostServices::Config& config, std::string* error,
                       engine::Templates* sharedTemplates) {
    services = platform::HostServices::open(config, error);
    if (!services) return options.storePath.empty() ? Autopilot::kCannotRun : Autopilot::kBadOption;
    ads = std::make_unique<platform::SimulatedAdNetwork>(options.noAds);
    services->setAds(ads.get());
    engine::Platform p = services->platform();
    p.templates = sharedTemplates;
    host = std::make_unique<platform::HeadlessHost>(p);
    if (options.seed) host->scene().setRandomSeed(*options.seed);  // else the scene's fixed seed: runs repeat
    pilot = std::make_unique<Autopilot>(host->scene(), options);
    if (!pilot->load(services->resources(), error)) return pilot->exitCode();
    if (!host->boot(error, options.scene())) return Autopilot::kCannotRun;
    timings().booted();
    pilot->start();
    return Autopilot::kDone;
}

int runHeadless(const AppOptions& options) {
    platform::HostServices::Config config;
    config.storePath = options.storePath;
    config.today = options.today;
    // With --dump, stdout carries only the JSON object.
    if (options.dump) config.info = &std::cerr;
    HeadlessGame game;
    std::string error;
    if (int code = game.open(options, config, &error)) {
        std::cerr << "rescue-tales: " << error << "\n";
        return code;
    }
    Autopilot& pilot = *game.pilot;
    auto frame = [&] { timings().frame([&] { game.host->frame(); }); };
    pilot.playThrough(frame);
    if (pilot.failed()) std::cerr << "rescue-tales: " << pilot.failure() << "\n";
    // A walkthrough ends the run at its outcome unless --frames asks for more.
    else
        for (int i = 0, n = options.framesOr(options.autoplay ? 0 : kHeadlessFrames); i < n; ++i) frame();
    if (options.dump) printDump(game.host->scene(), game.services->store(), options.gallery);
    return pilot.exitCode();
}
