/*
 * Runs a scene: boots a node tree from a template, then advances it a frame at a time. frame()
 * delivers posted reports, runs starts, input, callbacks, timers, tweens, animations and physics,
 * and ends with destruction, layout and the draw list. The activation hooks create and enable
 * behaviours and queue their starts for runStarts(). Destroyed nodes are only marked until the
 * sweep, so walks can hold raw pointers meanwhile. Logging goes to the current scene, which
 * construction, boot() and frame() each set.
 */
#include "engine/scene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/layout.h"
#include "engine/registry.h"

namespace engine {

namespace {
Scene* g_current = nullptr;

// Scenes alive now, so the current one never dangles whatever order they die in.
std::vector<Scene*>& liveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}

// A function-local static, so ResetOnBoot objects in any source file can register before main
// whatever their order.
std::vector<void (*)()>& resetFunctions() {
    static std::vector<void (*)()> fns;
    return fns;
}
}  // namespace

ResetOnBoot::ResetOnBoot(void (*fn)()) { resetFunctions().push_back(fn); }

void ResetOnBoot::runAll() {
    for (auto fn : resetFunctions()) fn();
}

Scene::Scene(Platform platform)
    : platform_(platform), templates_(*platform.resources), physics2d_(platform.physics) {
    root_ = std::make_unique<Node>(*this, "Canvas");
    root_->setSize(kCanvas);
    liveScenes().push_back(this);
    g_current = this;
}

Scene::~Scene() {
    // Nothing may run while the tree goes away.
    tweens_.clear();
    timers_.clear();
    reports_.clear();
    // Freed by hand so that the tree's destructors run while the scene's other members still exist
    // and it is still listed as live.
    root_.reset();
    auto& live = liveScenes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Falls back to the newest scene still alive; with none left, log lines are dropped.
    if (g_current == this) g_current = live.empty() ? nullptr : live.back();
}

Scene* Scene::current() { return g_current; }

// Resets and reseeding come before the load, so whatever instantiation draws comes from the fresh
// sequence. A failed load returns before anything is instantiated, but after the resets. Queued
// starts wait for the first frame(), as runStarts() is not called here.
bool Scene::boot(const std::string& templatePath, std::string* error) {
    g_current = this;
    ResetOnBoot::runAll();
    random_.reseed(randomSeed_);
    const Template* t = templates_.load(templatePath, error);
    if (!t) return false;
    frameCount_ = 0;
    instantiate(*t, *root_);
    runDestruction();
    runLayout();
    buildDrawList(*root_, drawList_);
    return true;
}

void Scene::post(std::function<void()> report) { reports_.push_back(std::move(report)); }

void Scene::reportFocus(bool focused) {
    post([this, focused] {
        eachLiveBehaviour([&](Behaviour& b) { b.onFocus(focused); });
    });
}

template <class F> void Scene::eachLiveBehaviour(F&& f) {
    // Snapshot in tree order; frees only happen at end of frame, so the
    // pointers stay valid while the callbacks run.
    std::vector<Behaviour*> list;
    auto collect = [&](auto& self, Node& n) -> void {
        // An inactive or doomed node cuts off its whole subtree.
        if (!n.activeSelf() || n.markedForDestroy()) return;
        for (auto& b : n.behaviours())
            if (b->enabledState_ && b->started_) list.push_back(b.get());
        for (int i = 0; i < n.childCount(); ++i) self(self, *n.child(i));
    };
    collect(collect, *root_);
    // Checked again because an earlier callback may have disabled or destroyed a later entry.
    // Behaviours that become live during the pass are not in the list and wait for the next pass.
    for (Behaviour* b : list)
        if (b->enabledState_ && !b->node().markedForDestroy()) f(*b);
}

void Scene::frame(float unscaledSeconds) {
    g_current = this;
    ++frameCount_;
    unscaledTime_ += unscaledSeconds;
    if (platform_.ads) platform_.ads->tick(unscaledSeconds);

    // Moved out first, so a report posted by a report waits for the next frame instead of growing
    // the vector being walked.
    auto reports = std::move(reports_);
    reports_.clear();
    for (auto& r : reports) r();

    // Ads and unscaledTime_ use real seconds, the rest scaled ones: at timeScale_ 0.5 a 0.02 s
    // frame adds 0.01 to time_. At 0, time_ stands still but onFrame() is still called.
    deltaTime_ = unscaledSeconds * timeScale_;
    time_ += deltaTime_;

    // Must precede the callbacks below, since eachLiveBehaviour() skips whatever has not started.
    runStarts();
    input_.process(*this);
    eachLiveBehaviour([](Behaviour& b) { b.onFrame(); });
    timers_.update(time_);
    tweens_.update(deltaTime_);
    advanceAnimations(*root_, deltaTime_);
    eachLiveBehaviour([](Behaviour& b) { b.onLateFrame(); });
    physicsAccumulator_ += deltaTime_;
    // Fixed steps: a long frame runs several, a short one perhaps none, and the remainder carries
    // over. If the step were 0.02, an accumulated 0.05 would run two and keep 0.01.
    while (physicsAccumulator_ >= kPhysicsStep) {
        physicsAccumulator_ -= kPhysicsStep;
        eachLiveBehaviour([](Behaviour& b) { b.onPhysicsStep(); });
        physics2d_.step(kPhysicsStep);
    }
    // Sweeping first keeps doomed nodes out of both the layout and the draw list.
    runDestruction();
    runLayout();
    buildDrawList(*root_, drawList_);
}

void Scene::runStarts() {
    // Starts queued by an onStarted() land in the emptied queue and run next frame.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
        Behaviour* b = ref.get();
        if (!b) continue;
        // Cleared even when the start is skipped below, so a behaviour disabled before its start
        // can be queued again when re-enabled.
        b->startQueued_ = false;
        if (b->started_ || !b->enabledState_ || b->node().markedForDestroy()) continue;
        b->started_ = true;
        b->onStarted();
    }
}

// Takes a behaviour through creation, once, and enabling, each time it comes back. enabled_ is the
// wanted setting, enabledState_ what the callbacks have been told. Each flag is set before its
// callback, so a nested activation cannot repeat the step.
void Scene::activateBehaviour(Behaviour& b) {
    if (b.node().markedForDestroy() || !b.node().activeInHierarchy()) return;
    if (!b.created_) {
        b.created_ = true;
        b.onCreated();
        // onCreated() may have destroyed its node or switched it off.
        if (b.node().markedForDestroy() || !b.node().activeInHierarchy()) return;
    }
    if (b.enabled_ && !b.enabledState_) {
        b.enabledState_ = true;
        // Queued before its enable runs, so it starts before anything that
        // its enable creates.
        if (!b.started_ && !b.startQueued_) {
            b.startQueued_ = true;
            startQueue_.emplace_back(&b);
        }
        b.onEnabled();
    }
}

// Only a behaviour that was enabled gets onDisabled(). created_ and started_ stay set, so coming
// back repeats neither of those steps.
void Scene::deactivateBehaviour(Behaviour& b) {
    if (!b.enabledState_ || b.node().markedForDestroy()) return;
    b.enabledState_ = false;
    b.onDisabled();
}

// Goes from parent to children, the node's audio before its behaviours. The loops use indices and
// read the size afresh, because callbacks may add behaviours or children.
void Scene::nodeActivated(Node& n) {
    if (!n.activeInHierarchy() || n.markedForDestroy()) return;
    if (AudioSource* a = n.audio(); a && !a->created_) {
        a->created_ = true;
        if (a->playOnCreate && a->enabled()) a->play();
    }
    for (size_t i = 0; i < n.behaviours().size(); ++i) {
        activateBehaviour(*n.behaviours()[i]);
        // A behaviour may have switched its own node off; the rest of the subtree must then stay
        // inactive.
        if (!n.activeInHierarchy()) return;
    }
    for (int i = 0; i < n.childCount(); ++i) {
        Node* c = n.child(i);
        if (c->activeSelf()) nodeActivated(*c);
    }
}

void Scene::nodeDeactivated(Node& n) {
    for (size_t i = 0; i < n.behaviours().size(); ++i) deactivateBehaviour(*n.behaviours()[i]);
    // Every child: a disable step may have switched one off already, and its
    // behaviours are still enabled. Those of a child that was off stay untouched.
    for (int i = 0; i < n.childCount(); ++i) nodeDeactivated(*n.child(i));
}

void Scene::behaviourAttached(Behaviour& b) {
    if (b.node().activeInHierarchy()) activateBehaviour(b);
}

void Scene::behaviourEnableChanged(Behaviour& b) {
    // Before creation, or under an inactive node, nothing runs here; activateBehaviour() reads
    // enabled_ when the node comes on.
    if (!b.node().activeInHierarchy() || !b.created_) return;
    if (b.enabled_) activateBehaviour(b);
    else deactivateBehaviour(b);
}

// Only notes that a sweep is due; runDestruction() finds the nodes by their own destroyMark_.
void Scene::markDestroyed(Node&) { pendingDestroy_ = true; }

void Scene::runDestruction() {
    if (!pendingDestroy_) return;
    // Cleared before the sweep, so a mark made while nodes are being freed is kept for the next
    // one.
    pendingDestroy_ = false;
    auto sweep = [](auto& self, Node& n) -> void {
        auto& kids = n.children_;
        kids.erase(std::remove_if(kids.begin(), kids.end(), [](auto& c) { return c->destroyMark_; }), kids.end());
        for (auto& c : kids) self(self, *c);
    };
    sweep(sweep, *root_);
}

void Scene::runLayout() { layoutTree(*root_); }

// Depth first, a node before its children, and the first match wins. Only node activity is
// checked, so a disabled behaviour can be found.
Behaviour* Scene::findActive(std::type_index, bool (*is)(Behaviour*)) {
    Behaviour* found = nullptr;
    auto walk = [&](auto& self, Node& n) -> bool {
        if (!n.activeSelf() || n.markedForDestroy()) return false;
        for (auto& b : n.behaviours())
            if (is(b.get())) {
                found = b.get();
                return true;
            }
        for (int i = 0; i < n.childCount(); ++i)
            if (self(self, *n.child(i))) return true;
        return false;
    };
    walk(walk, *root_);
    return found;
}

Node& Scene::createNode(std::string name) { return root_->createChild(std::move(name)); }

// The smaller ratio lets the whole canvas fit: a 1000 by 500 canvas on a 1000 by 1000 screen would
// give min(1, 2) = 1.
float Scene::canvasScale() const { return std::min(screenSize_.x / kCanvas.x, screenSize_.y / kCanvas.y); }

Vec2 Scene::screenToWorld(Vec2 screen) const {
    float s = canvasScale();
    // Half the space left over on each axis, which centres the canvas. World coordinates start at
    // the canvas centre, so the middle of the screen maps to (0, 0).
    Vec2 offset{(screenSize_.x - kCanvas.x * s) / 2, (screenSize_.y - kCanvas.y * s) / 2};
    return (screen - offset) / s - kCanvas / 2;
}

// The exact inverse of screenToWorld(), so both must change together.
Vec2 Scene::worldToScreen(Vec2 world) const {
    float s = canvasScale();
    Vec2 offset{(screenSize_.x - kCanvas.x * s) / 2, (screenSize_.y - kCanvas.y * s) / 2};
    return (world + kCanvas / 2) * s + offset;
}

void logInfo(const std::string& line) {
    if (Scene* s = Scene::current()) s->log().info(line);
}

void logError(const std::string& line) {
    if (Scene* s = Scene::current()) s->log().error(line);
}

std::string logNumber(float v) {
    char text[32];  // the longest float is 15 characters
#if defined(__cpp_lib_to_chars)
    // to_chars writes no terminating zero; its ptr marks the end of the text.
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
#else
    // A library without floating-point to_chars (the browser's): the fewest
    // digits that read back as v, fixed or with an exponent, whichever is shorter.
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
    // Nine significant digits identify any float, so the loop ends there without a test.
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(v));
    std::string scientific = text;
    int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    // Decimals needed for the same digits: 1500 is 1.5e+03, two digits with exponent 3, so none,
    // giving "1500". For 0.1 it is one, and "0.1" beats "1e-01"; for 1e10 the exponent form is
    // shorter.
    std::snprintf(text, sizeof text, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(v));
    std::string fixed = text;
    return fixed.size() <= scientific.size() ? fixed : scientific;
#endif
}

}  // namespace engine
