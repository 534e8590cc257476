#pragma once
// A scene as the page runs it (the main scene unless told), on the page's physics. (The headless
// host's header brings the desktop's Box2D, which em++ cannot link.)
#include <string>

#include "engine/scene.h"
#include "platform/host/main_scene.h"
#include "platform/web/browser_physics.h"

namespace platform::web {

class WebHost {
public:
    // The headless host's fixed frame, for the walkthrough check.
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit WebHost(engine::Platform platform);
    bool boot(std::string* error, const std::string& scenePath = kMainScene) { return scene_.boot(scenePath, error); }
    void frame() { scene_.frame(kFrameSeconds); }
    engine::Scene& scene() { return scene_; }

private:
    BrowserPhysics physics_;  // outlives the scene's bodies
    engine::Scene scene_;
};

}  // namespace platform::web
