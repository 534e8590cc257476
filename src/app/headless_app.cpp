#include "app/headless_app.h"

#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "app/gallery.h"
#include "core/game_report.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_services.h"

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

int runHeadless(const AppOptions& options) {
    platform::HostServices::Config config;
    config.storePath = options.storePath;
    config.today = options.today;
    // With --dump, stdout carries only the JSON object.
    if (options.dump) config.info = &std::cerr;
    std::string error;
    auto services = platform::HostServices::open(config, &error);
    if (!services) {
        std::cerr << "rescue-tales: " << error << "\n";
        return options.storePath.empty() ? Autopilot::kCannotRun : Autopilot::kBadOption;
    }
    // The network outlives the scene that holds its overlays.
    platform::SimulatedAdNetwork ads(options.noAds);
    services->setAds(&ads);
    platform::HeadlessHost host(services->platform());
    if (options.seed) host.scene().setRandomSeed(*options.seed);  // else the scene's fixed seed: runs repeat
    // Scripts and walkthroughs are checked before the game boots.
    Autopilot pilot(host.scene(), options);
    if (!pilot.load(services->resources(), &error)) {
        std::cerr << "rescue-tales: " << error << "\n";
        return pilot.exitCode();
    }
    if (!host.boot(&error, options.scene())) {
        std::cerr << "rescue-tales: " << error << "\n";
        return Autopilot::kCannotRun;
    }
    pilot.start();
    pilot.playThrough([&] { host.frame(); });
    if (pilot.failed()) std::cerr << "rescue-tales: " << pilot.failure() << "\n";
    // A walkthrough ends the run at its outcome unless --frames asks for more.
    else host.run(options.framesOr(options.autoplay ? 0 : kHeadlessFrames));
    if (options.dump) printDump(host.scene(), services->store(), options.gallery);
    return pilot.exitCode();
}
