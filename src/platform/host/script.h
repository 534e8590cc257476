#pragma once
// Input scripts: a list of steps (tap, press, move, release, drag, swipe,
// pinch, tilt, focus, wait) played into a scene through the same input path
// as a real pointer, one frame at a time. The headless host, the window and
// the level walkthroughs all use it.
//
// File: {"timeLimit": seconds, "steps": [...]} or a bare array of steps.
// Node paths start at the scene's root; "level/..." starts at the level
// being played (the first child of the node "readLevel").
//
// A step whose node is missing or cannot take the touch (inactive, or the
// touch at its centre lands on something else) stops the script; failure()
// then names the step (counted from 1), its JSON and the reason.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace platform {

class ScriptPlayer {
public:
    explicit ScriptPlayer(engine::Scene& scene);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Reads and checks a script; false with a one-line reason.
    bool load(const std::string& file, std::string* error);
    bool parse(const std::string& json, std::string* error);

    // Injects what this frame of the current step needs; call before each frame.
    void beforeFrame();
    // Nothing left to play: every step done, or one failed.
    bool finished() const;
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    // Seconds the whole script may take (0: no limit); past it the script fails.
    float timeLimit() const { return timeLimit_; }
    size_t stepCount() const;

private:
    struct Step;
    struct Action;
    using Frame = std::vector<Action>;
    bool plan(const Step& step);
    void inject(const Frame& frame);
    void skipIdleSteps();
    void fail(const std::string& why);
    engine::Node* resolve(const std::string& path, std::string* why);
    bool touchPoint(const Step& step, size_t which, bool mustTakeTouch, engine::Vec2* screen);

    engine::Scene& scene_;
    std::vector<Step> steps_;
    float timeLimit_ = 0;
    size_t index_ = 0;
    bool planned_ = false;
    std::vector<Frame> plan_;
    size_t frame_ = 0;
    bool started_ = false;
    float startTime_ = 0;
    std::string failure_;
};

}  // namespace platform
