#pragma once
// A level's recorded solution, or its losing line, replayed through real
// input as a player would: assets/walkthroughs/<World>/<N>.json holds
// {"timeLimit": seconds, "win": [steps], "lose": [steps]}.
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/object.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
namespace platform {
class ScriptPlayer;
}

class Walkthrough {
public:
    enum class Outcome { Running, Done, TimedOut, StepFailed };
    // Exit codes of an autoplay run.
    static constexpr int kDone = 0, kCannotLose = 2, kStepFailed = 3, kTimedOut = 4;

    Walkthrough(engine::Scene& scene, PlayTarget target);
    ~Walkthrough();
    // False with a one-line reason and the exit code to end with.
    bool load(bool lose, std::string* error, int* exitCode);
    // Starts the level as the level-select grid would: its world, its number, Load.
    void start();
    void beforeFrame();
    Outcome afterFrame();
    std::string failure() const;
    float timeLimit() const { return timeLimit_; }

private:
    engine::Node* playedLevel() const;

    engine::Scene& scene_;
    std::unique_ptr<platform::ScriptPlayer> script_;
    PlayTarget target_;
    bool lose_ = false;
    float timeLimit_ = 0;
    float startTime_ = 0;
    engine::Ref<engine::Node> firstInstance_;
    bool playing_ = false;
    bool sawFirst_ = false;
};
