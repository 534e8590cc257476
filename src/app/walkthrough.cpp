/*
 * Replays one recorded line of a level and decides when it has reached its outcome. The order is
 * load, then start, then beforeFrame and afterFrame around each scene frame until the latter stops
 * returning Running. Input is held back until the level is really being played. A winning line is
 * done when the passed panel is the current screen, a losing one when the level has been replaced
 * by a new copy.
 */
#include "app/walkthrough.h"

#include <nlohmann/json.hpp>

#include "core/data.h"
#include "core/game_report.h"
#include "core/game_state.h"
#include "engine/scene.h"
#include "platform/host/script.h"

namespace {

// Depth first, a node before its children, so of several nodes with the same name the first on
// that path wins.
engine::Node* findNamed(engine::Node& n, const std::string& name) {
    if (n.name() == name) return &n;
    for (int i = 0; i < n.childCount(); ++i)
        if (engine::Node* hit = findNamed(*n.child(i), name)) return hit;
    return nullptr;
}

// Names must match exactly. *world is left alone when none does, so check the result before using
// it.
bool worldOf(const std::string& name, LevelType* world) {
    for (LevelType w : {LevelType::Sara, LevelType::Underground, LevelType::UnderSea})
        if (LevelTypeName(w) == name) {
            *world = w;
            return true;
        }
    return false;
}

}  // namespace

Walkthrough::Walkthrough(engine::Scene& scene, PlayTarget target)
    : scene_(scene), script_(std::make_unique<platform::ScriptPlayer>(scene)), target_(std::move(target)) {}

// Defined here, where ScriptPlayer is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
Walkthrough::~Walkthrough() = default;

bool Walkthrough::load(bool lose, std::string* error, int* exitCode) {
    const PlayTarget& target = target_;
    lose_ = lose;
    *exitCode = kCannotLose;
    LevelType world;
    if (!worldOf(target.world, &world)) {
        *error = "no world named " + target.world + " (Sara, Underground or UnderSea)";
        return false;
    }
    std::string path = "walkthroughs/" + target.world + "/" + std::to_string(target.level) + ".json";
    auto text = scene_.platform().resources->readText(path);
    if (!text) {
        *error = "no walkthrough for " + target.world + ":" + std::to_string(target.level) + " (" + path + ")";
        return false;
    }
    // The false turns off exceptions: bad JSON comes back as a discarded value, reported below as
    // a reason.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        *error = path + ": not a JSON object";
        return false;
    }
    const char* line = lose ? "lose" : "win";
    if (!doc.contains(line)) {
        *error = target.world + ":" + std::to_string(target.level) + (lose ? " cannot be lost" : " has no winning line");
        return false;
    }
    // A file without a timeLimit gets 60 seconds.
    timeLimit_ = doc.value("timeLimit", 60.0f);
    // The script player reads an object with "steps", so the chosen line is wrapped as one.
    nlohmann::json script{{"steps", doc[line]}};
    if (!script_->parse(script.dump(), error)) {
        *error = path + ": " + *error;
        return false;
    }
    *exitCode = kDone;
    return true;
}

void Walkthrough::start() {
    LevelType world;
    if (!worldOf(target_.world, &world)) return;
    Data::SetCurType(world);
    // World and level must be chosen before GameLoad, which starts what is selected. The clock is
    // read after it, so the limit runs from this point, including the wait until play begins.
    Data::SetCurLevel(target_.level, world);
    GameState::GameLoad();
    startTime_ = scene_.unscaledTime();
}

void Walkthrough::beforeFrame() {
    // The line begins once the level is being played.
    if (!playing_) playing_ = GameState::CurrentState() == GameState::StateList::Start && playedLevel();
    if (playing_ && !script_->finished()) script_->beforeFrame();
}

// The first child of "readLevel" that is not about to be destroyed; on a reload the outgoing copy
// may still hang there and must be skipped. Null while no level is loaded.
engine::Node* Walkthrough::playedLevel() const {
    engine::Node* readLevel = findNamed(const_cast<engine::Scene&>(scene_).root(), "readLevel");
    if (!readLevel) return nullptr;
    for (int i = 0; i < readLevel->childCount(); ++i)
        if (!readLevel->child(i)->markedForDestroy()) return readLevel->child(i);
    return nullptr;
}

Walkthrough::Outcome Walkthrough::afterFrame() {
    // A failed step is reported ahead of any outcome. The time limit is checked last, so a line
    // that gets there in the very frame the time runs out still counts as done.
    if (script_->failed()) return Outcome::StepFailed;
    if (lose_) {
        engine::Node* level = playedLevel();
        // The flag, not the pointer, tells whether a first copy was seen, so a null firstInstance_
        // cannot make the reloaded level pass for the first.
        if (!sawFirst_ && level) {
            firstInstance_ = level;
            sawFirst_ = true;
        }
        // Reloaded: only the failure verdict replaces the level by a fresh copy
        // of itself while the line plays.
        if (sawFirst_ && level && firstInstance_.get() != level) return Outcome::Done;
    } else if (reportGame().screen == "NextUI") {
        return Outcome::Done;
    }
    // Still checked after the last step: with a start at 2.5 s and a limit of 60, the first frame
    // past 62.5 s times out.
    if (scene_.unscaledTime() - startTime_ > timeLimit_) return Outcome::TimedOut;
    return Outcome::Running;
}

// Meant for after StepFailed or TimedOut; without a failed step it words the result as a timeout.
// The limit is cut to whole seconds, so 12.5 reads "12 s".
std::string Walkthrough::failure() const {
    if (script_->failed()) return script_->failure();
    return std::string(lose_ ? "the level was not reloaded after a failure" : "the level-passed panel was not shown") +
           " within " + std::to_string(static_cast<int>(timeLimit_)) + " s";
}
