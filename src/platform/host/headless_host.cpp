/*
 * Drives an engine scene frame by frame with a constant time step, filling gaps in the given
 * platform with its own physics and templates.
 */
#include "platform/host/headless_host.h"

#include "platform/host/script.h"

namespace platform {

namespace {
engine::Platform withOwn(engine::Platform p, engine::Physics& physics, engine::Templates* templates) {
    if (!p.physics) p.physics = &physics;
    if (!p.templates) p.templates = templates;
    return p;
}
}  // namespace

// Without shared templates, platform.resources must be set, as it is dereferenced here. withOwn()
// changes a copy, so the caller's platform keeps its gaps.
HeadlessHost::HeadlessHost(const engine::Platform& platform)
    : templates_(platform.templates ? nullptr : std::make_unique<engine::Templates>(*platform.resources, &workers_)),
      scene_(withOwn(platform, physics_, templates_.get())) {
    scene_.setScreenSize(engine::Scene::kCanvas);
}

bool HeadlessHost::boot(std::string* error, const std::string& scenePath) { return scene_.boot(scenePath, error); }

void HeadlessHost::frame() { scene_.frame(kFrameSeconds); }

void HeadlessHost::run(int frames) {
    for (int i = 0; i < frames; ++i) frame();
}

bool HeadlessHost::play(ScriptPlayer& script) {
    while (!script.finished()) {
        script.beforeFrame();
        // Checked before frame(), so a failed step leaves the scene as it was at that moment.
        if (script.failed()) return false;
        frame();
    }
    return true;
}

}  // namespace platform
