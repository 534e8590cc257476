#pragma once
// What plays the game in place of a player, the same in every host. --play
// starts its level as the level-select grid does; once that level has
// started, --autoplay plays a line of the level's walkthrough until the
// line's outcome (assets/walkthroughs, see levels/level_catalogue.h), and
// then --script plays its steps. Without --play the script starts at once.
#include <functional>
#include <optional>
#include <string>

#include "app/options.h"
#include "levels/level_catalogue.h"
#include "platform/host/script.h"

namespace engine {
class Resources;
class Scene;
}  // namespace engine

class Autopilot {
public:
    // Exit codes, as every host ends with them.
    static constexpr int kDone = 0, kCannotRun = 1, kBadOption = 2, kStepFailed = 3, kTimedOut = 4,
                         kInvariantBroken = 5, kStoreUnusable = 6;
    // A --play level that has not started by then (one not built yet) will not.
    static constexpr float kStartSeconds = 5;

    Autopilot(engine::Scene& scene, const AppOptions& options);
    // Before boot: reads and checks the script and the walkthrough. False
    // with a one-line reason; exitCode() then says how to end.
    bool load(engine::Resources& resources, std::string* error);
    // After boot: starts the --play level. False, with failure() and
    // exitCode() set and nothing stored, for a level outside its world.
    bool start();

    // One frame of the scene, `sceneFrame`, with what it plays around it.
    void frame(const std::function<void()>& sceneFrame);
    // Frames until nothing is left to play; no frame after a failed step.
    void playThrough(const std::function<void()>& sceneFrame);

    // Steps still to play, or an outcome still to wait for.
    bool running() const { return phase_ != Phase::Done; }
    bool failed() const { return !failure_.empty(); }
    int exitCode() const { return exitCode_; }
    // What failed, in one line: "walkthrough: ...", "script FILE: ...".
    const std::string& failure() const { return failure_; }
    // What was played, for a log line once it is over: "walkthrough done".
    std::string summary() const;

private:
    enum class Phase { Starting, Walking, Scripting, Done };
    void beforeFrame();
    void afterFrame();
    void beginAfterStart();
    void stop(int exitCode, const std::string& why);

    engine::Scene& scene_;
    AppOptions options_;
    platform::ScriptPlayer walk_, script_;
    LevelCatalogue::Line line_;
    std::optional<LevelCatalogue::OutcomeWatch> outcome_;
    float timeLimit_ = LevelCatalogue::kDefaultTimeLimit;
    Phase phase_ = Phase::Done;
    float phaseStart_ = 0;
    int exitCode_ = kDone;
    std::string failure_;
};
