#pragma once
// The real game, booted headless and taken to one of the screens a player
// sees (the start screen, its settings, the level grid, the tips dialog, a
// verdict, the level-passed panel, and each level at its start), for the
// benchmarks that paint or open them.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/data.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_services.h"

namespace bench_support {

struct GameScreen {
    std::string name;  // "start", "settings", ..., "Sara:3"
    // Takes a freshly booted game there; false with the reason.
    std::function<bool(class Game&, std::string*)> reach;
};

// Every screen and every level, in the order a player meets them.
const std::vector<GameScreen>& gameScreens();

class Game {
public:
    // Boots the main scene with an in-memory store and a quiet log; aborts
    // with the reason when it cannot (a benchmark has nothing to measure).
    Game();
    engine::Scene& scene() { return host_->scene(); }
    platform::HostServices& services() { return *services_; }
    void frames(int n) { host_->run(n); }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    // Plays input steps (the script format); false with the failing step.
    bool play(const std::string& steps, std::string* why);
    // Starts a level as the level grid does and lets its opening settle.
    bool startLevel(LevelType world, int level, std::string* why);
    // Plays a level's line until its verdict shows (stopAtVerdict) or until
    // its outcome; false when neither comes within its time limit.
    bool playLine(LevelType world, int level, bool win, bool stopAtVerdict, std::string* why);

private:
    std::ostringstream log_;
    std::unique_ptr<platform::HostServices> services_;
    std::unique_ptr<platform::HeadlessHost> host_;
};

// A fresh game at the screen; aborts when the screen cannot be reached.
std::unique_ptr<Game> gameAt(const GameScreen& screen);

}  // namespace bench_support
