#pragma once
// The real game in a test: boots assets/scenes/main.json in a scene with an
// in-memory store, recorders for log, sound and haptic pulses, and a device
// whose language and data folder the test picks. Frames are 1/60 s; input
// goes through the scene's input like a real pointer.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/data.h"
#include "engine/scene.h"
#include "levels/level_catalogue.h"
#include "platform/ads/scripted_ad_network.h"
#include "platform/host/fixed_date_clock.h"
#include "platform/physics/box2d_physics.h"
#include "platform/store/memory_store.h"
#include "platform/xml/pugi_xml.h"
#include "support/test_platform.h"

namespace testing_support {

class TestSystem : public engine::SystemInfo {
public:
    std::string languageName = "English";
    std::string folder = "/nonexistent";
    std::string language() override { return languageName; }
    std::string dataFolder() override { return folder; }
};

// The project's assets, with files a test adds or replaces by path.
class OverlayResources : public engine::Resources {
public:
    explicit OverlayResources(std::string assetsFolder);
    std::map<std::string, std::string> files;
    std::optional<std::string> readText(const std::string& path) override;

private:
    std::string folder_;
};

class GameHarness {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    static constexpr const char* kMainScene = "scenes/main.json";

    // The store starts with these values (a returning player's progress).
    explicit GameHarness(const std::map<std::string, int32_t>& storeValues = {});

    // Set up before boot().
    platform::MemoryStore& store() { return store_; }
    TestSystem& system() { return system_; }
    // The device's local date (a fixed day unless a test sets another).
    platform::FixedDateClock& clock() { return clock_; }
    OverlayResources& resources() { return resources_; }

    // Frame 0 of the main scene; false with error() when it cannot load.
    bool boot();
    const std::string& error() const { return error_; }

    engine::Scene& scene() { return *scene_; }
    RecordingLog& log() { return log_; }
    RecordingAudio& audio() { return audio_; }
    RecordingHaptics& haptics() { return haptics_; }
    // The ad network the game talks to: nothing is ready until a test says so.
    platform::ScriptedAdNetwork& ads() { return ads_; }

    void step(int frames = 1);
    void stepSeconds(float seconds);  // whole frames, rounded to the nearest

    // A node by its path from the scene root ("Main/UIManager/StartUI").
    engine::Node* node(const std::string& path) const;
    // Press and release at the centre of the node's rectangle (two frames).
    // False, with nothing injected, when the node is missing or inactive.
    bool tap(const std::string& path);
    // Plays input steps in the headless host's script format, a frame per
    // injection; false with `failure` naming the step that could not be played.
    bool play(const std::string& scriptJson, std::string* failure);
    // Plays one line of a level's walkthrough, as play() does.
    bool playWalkthrough(LevelType world, int level, LevelCatalogue::Line line, std::string* failure);

    // Starts a level as the level-select grid does; two frames later it is
    // loaded (first frame) and started (second).
    void playLevel(LevelType world, int level);

private:
    OverlayResources resources_;
    platform::MemoryStore store_;
    RecordingLog log_;
    RecordingAudio audio_;
    RecordingHaptics haptics_;
    TestSystem system_;
    platform::FixedDateClock clock_{{2025, 6, 15}};
    platform::PugiXmlFactory xml_;
    platform::ScriptedAdNetwork ads_;
    platform::Box2DPhysics physics_;  // outlives the scene's bodies
    std::unique_ptr<engine::Scene> scene_;
    std::string error_;
};

}  // namespace testing_support
