#pragma once
// The running game world: the node tree, time, input, tweens, delayed calls
// and the frame in its fixed order:
//   platform reports -> first-start calls -> input and gestures -> per-frame
//   -> delayed calls and tweens -> after-per-frame -> physics steps
//   -> end-of-frame destruction -> layout -> draw list
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/drawlist.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/physics2d.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/template.h"
#include "engine/timers.h"
#include "engine/tween.h"

namespace engine {

class Scene {
public:
    static constexpr Vec2 kCanvas{1080, 1920};
    static constexpr float kPhysicsStep = 0.02f;

    explicit Scene(Platform platform);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene being run; game statics reach the world through it.
    static Scene* current();

    const Platform& platform() const { return platform_; }
    Log& log() const { return *platform_.log; }
    KeyValueStore& store() const { return *platform_.store; }
    Templates& templates() { return templates_; }
    Node& root() { return *root_; }
    const Node& root() const { return *root_; }

    // Frame 0: resets the game's statics, copies the template under the
    // root, runs creation, layout and the first draw list.
    bool boot(const std::string& templatePath, std::string* error);
    // One frame of `unscaledSeconds` of host time.
    void frame(float unscaledSeconds);
    int frameCount() const { return frameCount_; }
    // Queue a platform report (ad callback, ...) for the next frame's first phase.
    void post(std::function<void()> report);
    void reportFocus(bool focused);

    // Time (scaled unless named otherwise).
    float deltaTime() const { return deltaTime_; }
    float time() const { return static_cast<float>(time_); }
    double preciseTime() const { return time_; }
    float unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Screen in pixels; the canvas is scaled to fit it, centred.
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }
    float canvasScale() const;
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;

    // Game code's random numbers; every boot restarts them from the seed.
    Random& random() { return random_; }
    uint64_t randomSeed() const { return randomSeed_; }
    void setRandomSeed(uint64_t seed) { randomSeed_ = seed; }

    Input& input() { return input_; }
    Tweens& tweens() { return tweens_; }
    Timers& timers() { return timers_; }
    const DrawList& drawList() const { return drawList_; }
    Physics2D& physics2d() { return physics2d_; }

    // The first behaviour of a type, in tree order, whose node is active in
    // the hierarchy and not marked for destruction.
    template <class T> T* findActive() { return static_cast<T*>(findActive(typeid(T), [](Behaviour* b) { return dynamic_cast<T*>(b) != nullptr; })); }
    // A new node under the root.
    Node& createNode(std::string name);

    // Used by nodes and behaviours.
    void nodeActivated(Node& n);   // create/enable newly active behaviours below n
    void nodeDeactivated(Node& n); // disable behaviours below n that were enabled
    void behaviourAttached(Behaviour& b);
    void behaviourEnableChanged(Behaviour& b);
    void markDestroyed(Node& n);

private:
    Behaviour* findActive(std::type_index type, bool (*is)(Behaviour*));
    void activateBehaviour(Behaviour& b);
    void deactivateBehaviour(Behaviour& b);
    void runStarts();
    template <class F> void eachLiveBehaviour(F&& f);
    void runDestruction();
    void runLayout();

    Platform platform_;
    Templates templates_;
    std::unique_ptr<Node> root_;
    Input input_;
    Tweens tweens_;
    Timers timers_;
    DrawList drawList_;
    Physics2D physics2d_;
    Random random_;
    uint64_t randomSeed_ = 1;
    std::vector<std::function<void()>> reports_;
    std::vector<Ref<Behaviour>> startQueue_;
    bool pendingDestroy_ = false;
    double time_ = 0;
    float deltaTime_ = 0, unscaledTime_ = 0, timeScale_ = 1, physicsAccumulator_ = 0;
    int targetFrameRate_ = 60;
    int frameCount_ = 0;
    Vec2 screenSize_ = kCanvas;
};

// Logging and statics reset, for game code.
void logInfo(const std::string& line);
void logError(const std::string& line);
// A number as log lines print it: the shortest text that reads back as the
// same float ("12.5", "100", "0.1", "-3").
std::string logNumber(float v);

// Registers a function run at every scene boot, before the scene is made,
// so statics never leak from one boot into the next.
struct ResetOnBoot {
    explicit ResetOnBoot(void (*fn)());
    static void runAll();
};
#define ENGINE_CONCAT2(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT2(a, b)
#define ENGINE_RESET_ON_BOOT(fn) static const ::engine::ResetOnBoot ENGINE_CONCAT(engineReset_, __LINE__)(fn)

}  // namespace engine
