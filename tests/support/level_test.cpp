#include "support/level_test.h"

#include <nlohmann/json.hpp>

#include "core/game_state.h"

namespace testing_support {

LevelTest::LevelTest(LevelType world, int level, const std::map<std::string, int32_t>& storeValues)
    : h(storeValues), world_(world), level_(level) {}

void LevelTest::SetUp() {
    ASSERT_TRUE(h.boot()) << h.error();
    h.playLevel(world_, level_);
    ASSERT_EQ(GameState::CurrentState(), GameState::StateList::Start);
    ASSERT_NE(level(), nullptr);
    ASSERT_TRUE(h.log().errors.empty()) << h.log().errors.front();
}

engine::Node* LevelTest::level() {
    engine::Node* read = h.node(kReadLevel);
    for (int i = 0; read && i < read->childCount(); ++i)
        if (!read->child(i)->markedForDestroy()) return read->child(i);
    return nullptr;
}

engine::Node* LevelTest::at(const std::string& path) { return level() ? level()->findPath(path) : nullptr; }

Verdict LevelTest::verdict() {
    engine::Node* dialog = h.node(kVerdict);
    if (!dialog->activeSelf()) return Verdict::None;
    bool yes = dialog->child(0)->image()->enabled(), no = dialog->child(1)->image()->enabled();
    if (yes == no) return Verdict::None;
    return yes ? Verdict::Success : Verdict::Failure;
}

int LevelTest::pulses(engine::HapticKind kind) {
    int n = 0;
    for (engine::HapticKind k : h.haptics().pulses) n += k == kind;
    return n;
}

void LevelTest::stepUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds && !done(); t += kFrame) h.step();
}

std::string LevelTest::walkthroughText() {
    std::string path = "walkthroughs/" + LevelTypeName(world_) + "/" + std::to_string(level_) + ".json";
    return h.resources().readText(path).value_or("");
}

std::string LevelTest::walkthroughScript(const std::string& line, bool withTheFinalWait) {
    nlohmann::json doc = nlohmann::json::parse(walkthroughText());
    nlohmann::json steps = doc[line];
    if (!withTheFinalWait && steps.back().contains("wait")) steps.erase(steps.size() - 1);
    return nlohmann::json{{"timeLimit", doc["timeLimit"]}, {"steps", steps}}.dump();
}

bool LevelTest::walkthroughHas(const std::string& line) { return nlohmann::json::parse(walkthroughText()).contains(line); }

}  // namespace testing_support
