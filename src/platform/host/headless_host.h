#pragma once
// The game without a window: the main scene on a fixed clock of exactly
// 1/60 s per frame and a 1080 x 1920 screen, so every run repeats exactly.
// Its scene steps 2D physics on Box2D unless the platform brings its own,
// and compiles its templates on the machine's threads unless the platform
// shares compiled ones.
#include <memory>
#include <string>

#include "engine/scene.h"
#include "platform/host/main_scene.h"
#include "platform/host/worker_threads.h"
#include "platform/physics/box2d_physics.h"

namespace platform {

class ScriptPlayer;

class HeadlessHost {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit HeadlessHost(const engine::Platform& platform);
    bool boot(std::string* error, const std::string& scenePath = kMainScene);
    void frame();
    void run(int frames);
    // Plays every step, a frame per injection; false when a step failed.
    bool play(ScriptPlayer& script);
    engine::Scene& scene() { return scene_; }

private:
    Box2DPhysics physics_;  // outlives the scene's bodies
    WorkerThreads workers_;
    std::unique_ptr<engine::Templates> templates_;  // outlives the scene's copies
    engine::Scene scene_;
};

}  // namespace platform
