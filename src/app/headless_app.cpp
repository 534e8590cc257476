/*
 * Runs the game without a window, from the options to an exit code. HeadlessGame::open() builds
 * the services, the ads, the host and the pilot in that order, as the later ones use the earlier.
 * runHeadless() then lets the pilot play, hands over to the monkey if one is asked for, runs the
 * remaining frames and prints the dump last, so that it shows the state the run ended on. Failures
 * and progress go to stderr.
 */
#include "app/headless_app.h"

#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/gallery.h"
#include "app/monkey.h"
#include "app/timings.h"
#include "core/game_report.h"

namespace {

std::string isoDate(engine::LocalDate d) {
    // Padded with zeros, so 7 March 2024 reads 2024-03-07; that takes 11 of the 16 bytes with its
    // terminator, and snprintf would cut a longer text short.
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

// The monkey's run, after the --play level (if any) has started.
int runMonkey(platform::HeadlessHost& host, const AppOptions& options) {
    // The monkey draws from the scene's own seed, so the one number printed below stands for both.
    uint64_t seed = host.scene().randomSeed();
    Monkey monkey(host.scene(), seed);
    std::string broken;
    // A long run says how far it got now and then.
    constexpr long kProgressEvents = 10000;
    long reported = 0;
    auto frame = [&] {
        host.frame();
        const Monkey::Figures& so = monkey.figures();
        // An event is counted before its frames run, so a 30-frame event shows the same count 30
        // times; `reported` keeps that to one progress line.
        if (so.events % kProgressEvents != 0 || so.events == reported) return;
        reported = so.events;
        std::cerr << "monkey: " << so.events << " events, " << so.frames << " frames so far\n";
    };
    bool held = monkey.run(*options.monkey, frame, &broken);
    const Monkey::Figures& f = monkey.figures();
    std::string rerun = "rescue-tales --headless --monkey " + std::to_string(*options.monkey) + " --seed " +
                        std::to_string(seed) + (options.play ? " --play " + options.play->name() : "");
    if (!held) {
        std::cerr << "rescue-tales: monkey, seed " << seed << ": " << broken << " (again: " << rerun << ")\n";
        return Autopilot::kInvariantBroken;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f", f.gameSeconds);
    std::cerr << "monkey: " << f.events << " events, " << f.frames << " frames (" << seconds << " s of game), "
              << f.levelsStarted << " levels started, " << f.levelsPassed << " passed, seed " << seed
              << ": no invariant broken\n";
    return Autopilot::kDone;
}

}  // namespace

int HeadlessGame::open(const AppOptions& options, const platform::HostServices::Config& config, std::string* error,
                       engine::Templates* sharedTemplates) {
    bool storeInUse = false;
    services = platform::HostServices::open(config, error, &storeInUse);
    // storeInUse tells the two failures apart: a store that is in use ends with kCannotRun, any
    // other failure to open with kStoreUnusable.
    if (!services) return storeInUse ? Autopilot::kCannotRun : Autopilot::kStoreUnusable;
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
    if (!pilot->start()) {
        *error = pilot->failure();
        return pilot->exitCode();
    }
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
    // kDone is 0, so a code here means that open() gave up and left its reason in `error`. The run
    // then ends without a dump.
    if (int code = game.open(options, config, &error)) {
        std::cerr << "rescue-tales: " << error << "\n";
        return code;
    }
    Autopilot& pilot = *game.pilot;
    // The pilot's frames and the --frames ones go through timings(); the monkey's call the host
    // directly and are left out.
    auto frame = [&] { timings().frame([&] { game.host->frame(); }); };
    pilot.playThrough(frame);
    int code = pilot.exitCode();
    // A failed script or walkthrough keeps the monkey from starting, and the pilot's code stays
    // the result of the run.
    if (pilot.failed()) std::cerr << "rescue-tales: " << pilot.failure() << "\n";
    else if (options.monkey) code = runMonkey(*game.host, options);
    // A walkthrough or the monkey ends the run unless --frames asks for more.
    if (!pilot.failed() && code == Autopilot::kDone)
        for (int i = 0, n = options.framesOr(options.autoplay || options.monkey ? 0 : kHeadlessFrames); i < n; ++i) frame();
    // Reached after a failed step or a broken invariant as well, so the dump shows where the game
    // stood then.
    if (options.dump) printDump(game.host->scene(), game.services->store(), options.gallery);
    return code;
}
