/*
 * Feeds the spine's tests a level fixture read from disk into the harness's in-memory resources,
 * and reports which of four screens is active.
 */
#include "spine_support.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "engine/registry.h"

namespace spine_test {

void SpineTestLevel::onStarted() { GameState::GameStart(); }

engine::TemplateRef tinyLevel(testing_support::GameHarness& h) {
    std::ifstream in(RT_SOURCE_DIR "/tests/game/fixtures/tiny_level.json");
    std::ostringstream text;
    text << in.rdbuf();
    h.resources().files[kTinyLevel] = text.str();
    std::string error;
    engine::TemplateRef ref{kTinyLevel, h.scene().templates().load(kTinyLevel, &error)};
    if (!ref) ADD_FAILURE() << error;
    return ref;
}

std::string shownScreen(testing_support::GameHarness& h) {
    std::string shown;
    for (const char* name : {"StartUI", "GameUI", "LevelsUI", "NextUI"}) {
        engine::Node* n = screen(h, name);
        if (!n || !n->activeSelf()) continue;
        // A second active screen makes the answer empty, so a test that expects one name fails on
        // an overlap as well as on a blank display.
        if (!shown.empty()) return "";
        shown = name;
    }
    return shown;
}

}  // namespace spine_test

using spine_test::SpineTestLevel;
ENGINE_REGISTER(SpineTestLevel);
