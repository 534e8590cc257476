/*
 * Plays the game through a small phase machine. load() parses the script and the walkthrough
 * before the boot, start() asks for the level and picks the first phase, and frame() or
 * playThrough() then put beforeFrame(), which plays the steps, and afterFrame(), which judges the
 * outcome, around a scene frame. The phases run Starting, Walking, Scripting, Done, leaving out
 * what the options do not ask for. stop() records a failure and goes to Done, which ends the play.
 */
#include "app/autopilot.h"

#include "core/game_state.h"
#include "engine/scene.h"

namespace {

bool levelStarted() {
    return GameState::CurrentState() == GameState::StateList::Start && LevelCatalogue::levelBeingPlayed();
}

// Drops the fraction: 7.5 reads "7 s".
std::string seconds(float s) { return std::to_string(static_cast<int>(s)) + " s"; }

}  // namespace

Autopilot::Autopilot(engine::Scene& scene, const AppOptions& options)
    : scene_(scene),
      options_(options),
      walk_(scene, LevelCatalogue::levelBeingPlayed),
      script_(scene, LevelCatalogue::levelBeingPlayed),
      line_(options.autoplayLose ? LevelCatalogue::Line::Lose : LevelCatalogue::Line::Win) {}

bool Autopilot::load(engine::Resources& resources, std::string* error) {
    // Set up front so that the early returns below all end with it; success puts kDone back.
    exitCode_ = kBadOption;
    if (!options_.scriptFile.empty() && !script_.load(options_.scriptFile, error)) return false;
    if (options_.autoplay && options_.play) {
        const PlayTarget& target = *options_.play;
        LevelCatalogue::Walkthrough walkthrough;
        if (!LevelCatalogue::readWalkthrough(resources, target.world, target.level, &walkthrough, error)) return false;
        const std::optional<std::string>& line = walkthrough.script(line_);
        if (!line) {
            *error = target.name() + " cannot be lost";
            return false;
        }
        std::string why;
        if (!walk_.parse(*line, &why)) {
            *error = LevelCatalogue::walkthroughPath(target.world, target.level) + ": " + why;
            return false;
        }
        timeLimit_ = walkthrough.timeLimit;
    }
    exitCode_ = kDone;
    return true;
}

bool Autopilot::start() {
    phaseStart_ = scene_.unscaledTime();
    bool scripted = !options_.scriptFile.empty();
    if (!options_.play) {
        phase_ = scripted ? Phase::Scripting : Phase::Done;
        return true;
    }
    // The loader has stored each world's count by now; a level past it would be stored and never load.
    const PlayTarget& target = *options_.play;
    // With a count of 12, level 13 is turned away here and level 12 goes on.
    if (int count = Data::GetMaxLevel(target.world); target.level > count) {
        stop(kBadOption, "--play " + target.name() + ": " + Data::GetTypeTitle(target.world) + " has " +
                             std::to_string(count) + " levels (" + LevelTypeName(target.world) + ":1 to " +
                             LevelTypeName(target.world) + ":" + std::to_string(count) + ")");
        return false;
    }
    LevelCatalogue::startLevel(target.world, target.level);
    // The monkey waits in Starting too: beginAfterStart() then goes straight to Done,
    // playThrough() returns, and the monkey takes over with the level running.
    phase_ = options_.autoplay || scripted || options_.monkey ? Phase::Starting : Phase::Done;
    return true;
}

// The scene frame runs even with nothing left to play or after a step has just failed, so a host
// can keep calling this. playThrough() leaves before that frame instead.
void Autopilot::frame(const std::function<void()>& sceneFrame) {
    if (running()) beforeFrame();
    sceneFrame();
    if (running()) afterFrame();
}

void Autopilot::playThrough(const std::function<void()>& sceneFrame) {
    while (running()) {
        beforeFrame();
        if (!running()) break;
        sceneFrame();
        afterFrame();
    }
}

void Autopilot::beginAfterStart() {
    // Restarts the clock, so the walkthrough's time limit does not include the wait for the level.
    phaseStart_ = scene_.unscaledTime();
    if (options_.autoplay) {
        phase_ = Phase::Walking;
        // Walking is entered here and nowhere else, so afterFrame() can rely on outcome_ being
        // set.
        outcome_.emplace(line_);
    } else {
        phase_ = options_.scriptFile.empty() ? Phase::Done : Phase::Scripting;
    }
}

void Autopilot::beforeFrame() {
    if (phase_ == Phase::Starting) {
        if (levelStarted()) beginAfterStart();
        else if (scene_.unscaledTime() - phaseStart_ > kStartSeconds)
            stop(kCannotRun, options_.play->name() + " did not start within " + seconds(kStartSeconds));
    }
    // Not an "else" of the check above: a level found started plays its first step in this same
    // frame. Once its steps run out the walk stays in Walking, idle, until afterFrame() sees the
    // outcome or the limit passes.
    if (phase_ == Phase::Walking && !walk_.finished()) {
        walk_.beforeFrame();
        if (walk_.failed()) stop(kStepFailed, "walkthrough: " + walk_.failure());
    }
    if (phase_ == Phase::Scripting && script_.finished()) phase_ = Phase::Done;  // nothing in it takes a frame
    if (phase_ == Phase::Scripting) {
        script_.beforeFrame();
        if (script_.failed()) stop(kStepFailed, "script " + options_.scriptFile + ": " + script_.failure());
    }
}

void Autopilot::afterFrame() {
    if (phase_ == Phase::Walking) {
        // Asked before the time limit, so an outcome reached in the very frame that passes the
        // limit still counts.
        if (outcome_->reached()) {
            phase_ = options_.scriptFile.empty() ? Phase::Done : Phase::Scripting;
        } else if (scene_.unscaledTime() - phaseStart_ > timeLimit_) {
            const char* missed = line_ == LevelCatalogue::Line::Lose ? "the level was not reloaded after a failure"
                                                                     : "the level-passed panel was not shown";
            stop(kTimedOut, std::string("walkthrough: ") + missed + " within " + seconds(timeLimit_));
        }
    } else if (phase_ == Phase::Scripting && script_.finished()) {
        phase_ = Phase::Done;
    }
}

void Autopilot::stop(int exitCode, const std::string& why) {
    phase_ = Phase::Done;
    exitCode_ = exitCode;
    failure_ = why;
}

std::string Autopilot::summary() const {
    if (failed()) return failure_;
    bool walked = options_.autoplay, scripted = !options_.scriptFile.empty();
    if (walked && scripted) return "walkthrough and script done";
    return walked ? "walkthrough done" : scripted ? "script done" : "nothing to play";
}
