#include "support/game_harness.h"

#include <cmath>

#include "platform/host/folder_resources.h"

namespace testing_support {

OverlayResources::OverlayResources(std::string assetsFolder) : folder_(std::move(assetsFolder)) {}

std::optional<std::string> OverlayResources::readText(const std::string& path) {
    if (auto it = files.find(path); it != files.end()) return it->second;
    return platform::FolderResources(folder_).readText(path);
}

GameHarness::GameHarness(const std::map<std::string, int32_t>& storeValues) : resources_(RT_SOURCE_DIR "/assets") {
    for (const auto& [key, value] : storeValues) store_.set(key, value);
    engine::Platform p;
    p.resources = &resources_;
    p.store = &store_;
    p.log = &log_;
    p.audio = &audio_;
    p.haptics = &haptics_;
    p.system = &system_;
    p.xml = &xml_;
    scene_ = std::make_unique<engine::Scene>(p);
}

bool GameHarness::boot() { return scene_->boot(kMainScene, &error_); }

void GameHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) scene_->frame(kFrameSeconds);
}

void GameHarness::stepSeconds(float seconds) { step(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

engine::Node* GameHarness::node(const std::string& path) const { return scene_->root().findPath(path); }

bool GameHarness::tap(const std::string& path) {
    engine::Node* n = node(path);
    if (!n || !n->activeInHierarchy()) return false;
    engine::Vec2 centre = n->localToScreen(n->rectMin() + n->size() / 2);
    scene_->input().pointerDown(0, centre);
    step();
    scene_->input().pointerUp(0, centre);
    step();
    return true;
}

}  // namespace testing_support
