/*
 * Keeps a table of named screens, each with a function that drives a newly booted game to it, and
 * supplies the game those functions drive. gameAt() boots a Game and calls the screen's reach
 * function, whose calls to startLevel(), play() and playLine() are joined so that the first
 * failure ends the trip. Input comes from a script player while the headless host runs frames, 60
 * to the second. The reach functions call startLevel() before playLine(), which does not start the
 * level itself.
 */
#include "game_screens.h"

#include <cstdlib>
#include <iostream>

#include "core/game_state.h"
#include "engine/node.h"
#include "levels/level_catalogue.h"
#include "platform/host/script.h"

namespace bench_support {

namespace {

constexpr float kSettle = 1.5f;  // seconds: every slide, bounce and count is over
// Read with the index of LevelCatalogue::kWorlds, so order and length must match it: the first
// world gets screens for levels 1 to 20.
constexpr int kLevels[] = {20, 12, 8};
const std::string kStart = "Main/UIManager/StartUI", kHud = "Main/UIManager/GameUI";

// Walks the path from the root one name at a time and gives null once a name is not found. In
// "Main/UIManager/StartUI" the slashes at 4 and 14 give "Main", then 9 characters from 5, then the
// rest from 15.
engine::Node* node(engine::Scene& scene, const std::string& path) {
    engine::Node* n = &scene.root();
    for (size_t from = 0; n;) {
        size_t slash = path.find('/', from);
        n = n->find(std::string_view(path).substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos) return n;
        from = slash + 1;
    }
    return nullptr;
}

// The path goes into the JSON unescaped, so it must hold no quote or backslash.
std::string tapAndSettle(const std::string& path) {
    return R"([{"tap": ")" + path + R"("}, {"wait": )" + std::to_string(kSettle) + "}]";
}

std::vector<GameScreen> makeScreens() {
    std::vector<GameScreen> out;
    out.push_back({"start", [](Game& g, std::string*) {
                       g.seconds(kSettle);
                       return true;
                   }});
    out.push_back({"settings", [](Game& g, std::string* why) { return g.play(tapAndSettle(kStart + "/SetBtn"), why); }});
    out.push_back({"level select", [](Game& g, std::string* why) {
                       return g.startLevel(LevelType::Sara, 1, why) && g.play(tapAndSettle(kHud + "/TopBar/LevelsBtn"), why);
                   }});
    out.push_back({"tips box", [](Game& g, std::string* why) {
                       return g.startLevel(LevelType::Sara, 1, why) && g.play(tapAndSettle(kHud + "/BottomBar/VideoBtn"), why);
                   }});
    out.push_back({"loss verdict", [](Game& g, std::string* why) {
                       return g.startLevel(LevelType::Sara, 1, why) && g.playLine(LevelType::Sara, 1, false, true, why);
                   }});
    out.push_back({"level passed", [](Game& g, std::string* why) {
                       if (!g.startLevel(LevelType::Sara, 1, why) || !g.playLine(LevelType::Sara, 1, true, false, why))
                           return false;
                       // playLine() returns on the very frame the outcome is reached, so the panel
                       // still needs time to come to rest.
                       g.seconds(kSettle);
                       return true;
                   }});
    for (size_t w = 0; w < std::size(LevelCatalogue::kWorlds); ++w)
        for (int level = 1; level <= kLevels[w]; ++level) {
            LevelType world = LevelCatalogue::kWorlds[w];
            // World and level are captured by value because the function runs long after this loop
            // has ended.
            out.push_back({LevelTypeName(world) + ":" + std::to_string(level),
                           [world, level](Game& g, std::string* why) { return g.startLevel(world, level, why); }});
        }
    return out;
}

}  // namespace

const std::vector<GameScreen>& gameScreens() {
    static const std::vector<GameScreen> screens = makeScreens();
    return screens;
}

Game::Game() {
    platform::HostServices::Config config;
    config.storePath = platform::kMemoryStorePath;
    // log_ is declared before the services and the host, so it is destroyed after them and the
    // pointers stay valid.
    config.info = config.errors = &log_;
    std::string error;
    services_ = platform::HostServices::open(config, &error);
    if (services_) {
        host_ = std::make_unique<platform::HeadlessHost>(services_->platform());
        if (host_->boot(&error)) return;
    }
    std::cerr << "cannot boot the game: " << error << "\n";
    std::abort();
}

bool Game::play(const std::string& steps, std::string* why) {
    platform::ScriptPlayer script(scene(), LevelCatalogue::levelBeingPlayed);
    if (!script.parse(steps, why)) return false;
    if (host_->play(script)) return true;
    *why = script.failure();
    return false;
}

bool Game::startLevel(LevelType world, int level, std::string* why) {
    LevelCatalogue::startLevel(world, level);
    seconds(kSettle);
    // Asked only after the 90 frames of settling: a level that is not up by then counts as not
    // started.
    if (LevelCatalogue::levelBeingPlayed()) return true;
    *why = LevelTypeName(world) + ":" + std::to_string(level) + " did not start";
    return false;
}

bool Game::playLine(LevelType world, int level, bool win, bool stopAtVerdict, std::string* why) {
    LevelCatalogue::Walkthrough walkthrough;
    if (!LevelCatalogue::readWalkthrough(services_->resources(), world, level, &walkthrough, why)) return false;
    const auto& line = walkthrough.script(win ? LevelCatalogue::Line::Win : LevelCatalogue::Line::Lose);
    platform::ScriptPlayer script(scene(), LevelCatalogue::levelBeingPlayed);
    if (!line || !script.parse(*line, why)) return false;
    LevelCatalogue::OutcomeWatch outcome(win ? LevelCatalogue::Line::Win : LevelCatalogue::Line::Lose);
    outcome.reached();
    engine::Node* verdict = node(scene(), kHud + "/YesOrNo");
    // The limit is in seconds: 40 would allow 2400 frames.
    for (int frame = 0; frame < static_cast<int>(walkthrough.timeLimit * 60); ++frame) {
        // Input goes in ahead of the frame that handles it. A failed step leaves the loop at once,
        // so the script's own reason is reported.
        script.beforeFrame();
        if (script.failed()) break;
        frames(1);
        if (stopAtVerdict && verdict && verdict->activeInHierarchy()) return true;
        if (!stopAtVerdict && outcome.reached()) return true;
    }
    *why = script.failed() ? script.failure() : "the line's outcome did not come in time";
    return false;
}

std::unique_ptr<Game> gameAt(const GameScreen& screen) {
    auto game = std::make_unique<Game>();
    std::string why;
    if (!screen.reach(*game, &why)) {
        std::cerr << "cannot reach " << screen.name << ": " << why << "\n";
        std::abort();
    }
    return game;
}

}  // namespace bench_support
