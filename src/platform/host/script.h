#pragma once
// Input scripts: a list of steps played into a scene through the same input
// path as a real pointer, keyboard and accelerometer, one frame at a time.
// The headless host, the window and the level walkthroughs all use it.
//
// File: {"timeLimit": seconds, "steps": [...]} or a bare array of steps.
// A TARGET is a node path from the scene's root, a path "level/..." from
// the level being played (as the player's owner finds it), or a canvas point
// {"at": [x, y]} (units, y up, origin at the canvas centre). A touch goes to
// the centre of the node's rectangle. Steps ("note" is free text on any):
//   {"tap": TARGET, "times": n, "every": s}  n taps (1), presses s apart (0.2); "times" may
//       be {"today": "month" | "day", "plus": k}: as many taps as that part of the
//       device's date, plus k, read when the step starts (none is allowed)
//   {"press": TARGET} {"move": TARGET} {"release": TARGET}  the first finger
//   {"drag": TARGET, "to": TARGET, "seconds": s}  press, move there in s (0.5), release
//   {"swipe": TARGET, "direction": "Up", "distance": d, "seconds": s}  (200 units, 0.2 s)
//   {"pinch": TARGET, "delta": pixels, "seconds": s}  two fingers spread (> 0) or close (0.3 s)
//   {"hold": TARGET, "to": TARGET, "seconds": s}  another finger goes down and
//       stays; with "to" it moves there in s (0.5) and stays
//   {"lift": TARGET}  lifts the finger held by the hold written with this TARGET
//   {"key": "k", "seconds": s}  a key held for s (one frame): "k", "space",
//       "escape", in any case; an arrow key ("Left" ...) tilts the device
//       while held, as in the window
//   {"tilt": [x, y, z]} the device's acceleration in g   {"focus": false}   {"wait": s}
//
// A step whose node is missing or cannot take the touch (inactive, or the
// touch at its centre lands on something else) stops the script; failure()
// then names the step (counted from 1), its JSON and the reason.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "platform/host/arrow_tilt.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace platform {

class ScriptPlayer {
public:
    // Where "level/" paths start: the level being played, or nullptr when
    // none is. Without a lookup such paths fail.
    using LevelLookup = std::function<engine::Node*()>;

    explicit ScriptPlayer(engine::Scene& scene, LevelLookup level = {});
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
    bool countToday(Step& step);
    bool plan(const Step& step);
    void planTap(const Step& step, engine::Vec2 at);
    void inject(const Frame& frame);
    void skipIdleSteps();
    void fail(const std::string& why);
    engine::Node* resolve(const std::string& path, std::string* why);
    bool touchPoint(const Step& step, size_t which, bool mustTakeTouch, engine::Vec2* screen);
    int freeHoldFinger() const;

    engine::Scene& scene_;
    LevelLookup level_;
    std::vector<Step> steps_;
    float timeLimit_ = 0;
    size_t index_ = 0;
    int repeat_ = 0;  // taps of the current step already played
    bool planned_ = false;
    std::vector<Frame> plan_;
    size_t frame_ = 0;
    bool started_ = false;
    float startTime_ = 0;
    std::string failure_;
    std::map<std::string, int> holds_;       // a hold's target as written -> its finger
    std::map<int, engine::Vec2> fingerAt_;   // where each finger was last put, screen pixels
    ArrowTilt arrows_;
};

}  // namespace platform
