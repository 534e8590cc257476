#include "app/headless_app.h"

#include <iostream>

#include <nlohmann/json.hpp>

#include "app/walkthrough.h"
#include "core/game_report.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_services.h"
#include "platform/host/script.h"

namespace {

void printDump(engine::KeyValueStore& store) {
    GameReport r = reportGame();
    nlohmann::json dump{{"state", r.state}, {"screen", r.screen}, {"world", r.world},
                        {"level", r.level}, {"coins", r.coins}, {"store", nlohmann::json::object()}};
    for (auto& [key, value] : store.all()) dump["store"][key] = value;
    std::cout << dump.dump() << std::endl;
}

// --play: the level starts as the level-select grid would start it; with
// --autoplay its walkthrough plays until it is won (or lost and reloaded).
int playLevel(platform::HeadlessHost& host, Walkthrough& walk, const AppOptions& options) {
    walk.start();
    if (!options.autoplay) {
        host.run(options.framesOr(kHeadlessFrames));
        return 0;
    }
    for (;;) {
        walk.beforeFrame();
        host.frame();
        switch (walk.afterFrame()) {
            case Walkthrough::Outcome::Running: continue;
            case Walkthrough::Outcome::Done: return Walkthrough::kDone;
            case Walkthrough::Outcome::StepFailed:
                std::cerr << "rescue-tales: walkthrough: " << walk.failure() << "\n";
                return Walkthrough::kStepFailed;
            case Walkthrough::Outcome::TimedOut:
                std::cerr << "rescue-tales: walkthrough: " << walk.failure() << "\n";
                return Walkthrough::kTimedOut;
        }
    }
}

}  // namespace

int runHeadless(const AppOptions& options) {
    platform::HostServices::Config config;
    config.storePath = options.storePath;
    // With --dump, stdout carries only the JSON object.
    if (options.dump) config.info = &std::cerr;
    std::string error;
    auto services = platform::HostServices::open(config, &error);
    if (!services) {
        std::cerr << "rescue-tales: " << error << "\n";
        return options.storePath.empty() ? 1 : 2;
    }
    // The network outlives the scene that holds its overlays.
    platform::SimulatedAdNetwork ads(options.noAds);
    services->setAds(&ads);
    platform::HeadlessHost host(services->platform());
    platform::ScriptPlayer script(host.scene());
    if (!options.scriptFile.empty() && !script.load(options.scriptFile, &error)) {
        std::cerr << "rescue-tales: " << error << "\n";
        return 2;
    }
    // A walkthrough is checked before the game boots.
    Walkthrough walk(host.scene(), options.play.value_or(PlayTarget{}));
    if (int code = 0; options.autoplay && !walk.load(options.autoplayLose, &error, &code)) {
        std::cerr << "rescue-tales: " << error << "\n";
        return code;
    }
    if (!host.boot(&error)) {
        std::cerr << "rescue-tales: " << error << "\n";
        return 1;
    }
    if (options.play) {
        int code = playLevel(host, walk, options);
        if (options.dump) printDump(services->store());
        return code;
    }
    int code = 0;
    if (host.play(script)) {
        host.run(options.framesOr(kHeadlessFrames));
    } else {
        std::cerr << "rescue-tales: script " << options.scriptFile << ": " << script.failure() << "\n";
        code = 3;
    }
    if (options.dump) printDump(services->store());
    return code;
}
