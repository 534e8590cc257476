/*
 * Runs the real game scene without a window for tests: the constructor wires a platform from the
 * harness's own members, boot loads the main scene, and time then moves only when a step is taken.
 * Taps and scripts feed the scene input and go through the same step, so a test decides exactly
 * how many frames pass.
 */
#include "support/game_harness.h"

#include <cmath>

#include "levels/level_catalogue.h"
#include "platform/host/folder_resources.h"
#include "platform/host/script.h"

namespace testing_support {

OverlayResources::OverlayResources(std::string assetsFolder) : folder_(std::move(assetsFolder)) {}

// An entry in files hides the file of the same path on disk, even when the entry is empty.
std::optional<std::string> OverlayResources::readText(const std::string& path) {
    if (auto it = files.find(path); it != files.end()) return it->second;
    return platform::FolderResources(folder_).readText(path);
}

GameHarness::GameHarness(const std::map<std::string, int32_t>& storeValues) : resources_(RT_SOURCE_DIR "/assets") {
    // The store is filled before the scene exists, so the game finds these values from its first
    // read.
    for (const auto& [key, value] : storeValues) store_.set(key, value);
    engine::Platform p;
    p.resources = &resources_;
    p.store = &store_;
    p.log = &log_;
    p.audio = &audio_;
    p.haptics = &haptics_;
    p.system = &system_;
    p.clock = &clock_;
    p.xml = &xml_;
    p.ads = &ads_;
    p.physics = &physics_;
    scene_ = std::make_unique<engine::Scene>(p);
}

bool GameHarness::boot() { return scene_->boot(kMainScene, &error_); }

void GameHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) scene_->frame(kFrameSeconds);
}

// Rounds to the nearest whole frame, so a quotient just below a whole number does not lose one.
void GameHarness::stepSeconds(float seconds) { step(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

engine::Node* GameHarness::node(const std::string& path) const { return scene_->root().findPath(path); }

bool GameHarness::tap(const std::string& path) {
    engine::Node* n = node(path);
    if (!n || !n->activeInHierarchy()) return false;
    engine::Vec2 centre = n->localToScreen(n->rectMin() + n->size() / 2);
    scene_->input().pointerDown(0, centre);
    // Press and release each get a frame of their own, so the scene sees the pointer down before
    // it goes up.
    step();
    scene_->input().pointerUp(0, centre);
    step();
    return true;
}

bool GameHarness::play(const std::string& scriptJson, std::string* failure) {
    platform::ScriptPlayer script(*scene_, LevelCatalogue::levelBeingPlayed);
    if (!script.parse(scriptJson, failure)) return false;
    while (!script.finished()) {
        script.beforeFrame();
        // A script that fails in beforeFrame stops at once, without running another frame.
        if (script.failed()) break;
        step();
    }
    if (script.failed()) *failure = script.failure();
    return !script.failed();
}

bool GameHarness::playWalkthrough(LevelType world, int level, LevelCatalogue::Line line, std::string* failure) {
    LevelCatalogue::Walkthrough w;
    if (!LevelCatalogue::readWalkthrough(resources_, world, level, &w, failure)) return false;
    if (!w.script(line)) {
        *failure = LevelCatalogue::walkthroughPath(world, level) + " has no line \"" + LevelCatalogue::lineName(line) + "\"";
        return false;
    }
    return play(*w.script(line), failure);
}

void GameHarness::playLevel(LevelType world, int level) {
    LevelCatalogue::startLevel(world, level);
    step(2);
}

}  // namespace testing_support
