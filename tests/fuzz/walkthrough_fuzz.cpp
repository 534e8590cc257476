// Walkthroughs as the autopilot reads them: the file, then each line as the
// input script it becomes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene.h"
#include "levels/level_catalogue.h"
#include "platform/host/script.h"
#include "support/test_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing_support::TestPlatform platform;
    // The player needs a scene to be built on; one serves all inputs, since scripts are only
    // parsed here and no frame is run.
    static engine::Scene scene(platform.platform());
    LevelCatalogue::Walkthrough walkthrough;
    std::string error;
    if (!LevelCatalogue::parseWalkthrough(std::string(reinterpret_cast<const char*>(data), size), &walkthrough, &error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (LevelCatalogue::Line line : {LevelCatalogue::Line::Win, LevelCatalogue::Line::Lose}) {
        const auto& script = walkthrough.script(line);
        // A walkthrough may hold only one of the two lines; an absent one is not an error.
        if (!script) continue;
        platform::ScriptPlayer player(scene);
        // Emptied so that the check below sees only what this parse wrote, not a message left by
        // the line before.
        error.clear();
        if (!player.parse(*script, &error) && error.empty()) __builtin_trap();
    }
    return 0;
}
