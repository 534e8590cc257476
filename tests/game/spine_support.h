#pragma once
// Shared pieces of the spine's tests: the booted main scene's well-known
// nodes and a tiny level that behaves like every level on its first start.
#include <string>

#include "core/level_manger.h"
#include "engine/node.h"
#include "support/game_harness.h"

namespace spine_test {

inline constexpr const char* kTinyLevel = "levels/test/tiny_level.json";

// Sets the state to Start when first started, as every level does.
class SpineTestLevel : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<SpineTestLevel>&) {}

protected:
    void onStarted() override;
};

// A template reference to the tiny level, loaded through the scene.
engine::TemplateRef tinyLevel(testing_support::GameHarness& h);

inline engine::Node* screen(testing_support::GameHarness& h, const std::string& name) {
    return h.node("Main/UIManager/" + name);
}
inline engine::Node* readLevel(testing_support::GameHarness& h) { return h.node("Main/readLevel"); }
inline LevelManger* loader(testing_support::GameHarness& h) {
    engine::Node* n = h.node("Main/LevelManger");
    return n ? n->behaviour<LevelManger>() : nullptr;
}
// The one screen that is active, "" when none or several are.
std::string shownScreen(testing_support::GameHarness& h);

}  // namespace spine_test
