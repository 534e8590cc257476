#include "app/headless_app.h"

#include <iostream>

#include <nlohmann/json.hpp>

#include "core/game_report.h"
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
    platform::HeadlessHost host(services->platform());
    if (!host.boot(&error)) {
        std::cerr << "rescue-tales: " << error << "\n";
        return 1;
    }
    platform::ScriptPlayer script(host.scene());
    if (!options.scriptFile.empty() && !script.load(options.scriptFile, &error)) {
        std::cerr << "rescue-tales: " << error << "\n";
        return 2;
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
