/*
 * Drives one level inside the full game and turns a wrong path or an unplayable step into a test
 * failure that names it. SetUp() boots the game and starts the level; after it the input methods
 * build JSON steps, put "level/" before node paths and pass them through play() to the harness,
 * which runs the frames. The checks then read the live node tree, so they see the state after the
 * last played frame. playLine() takes its steps from the level's stored walkthrough instead.
 */
#include "support/level_test.h"

#include <nlohmann/json.hpp>

#include "core/game_state.h"

namespace testing_support {

namespace {

using json = nlohmann::json;

std::string levelPath(const std::string& path) { return "level/" + path; }

json canvasPoint(engine::Vec2 p) { return json{{"at", {p.x, p.y}}}; }

}  // namespace

const char* verdictName(Verdict v) {
    switch (v) {
        case Verdict::None: return "none";
        case Verdict::Success: return "success";
        case Verdict::Failure: return "failure";
    }
    return "?";
}

LevelTest::LevelTest(LevelType world, int level, const std::map<std::string, int32_t>& storeValues)
    : h(storeValues), world_(world), level_(level) {}

LevelTest::~LevelTest() = default;

void LevelTest::SetUp() {
    ASSERT_TRUE(h.boot()) << h.error();
    h.playLevel(world_, level_);
    ASSERT_EQ(GameState::CurrentState(), GameState::StateList::Start);
    ASSERT_NE(level(), nullptr);
    ASSERT_TRUE(h.log().errors.empty()) << h.log().errors.front();
}

engine::Node& LevelTest::at(const std::string& path) {
    engine::Node* n = level() ? level()->findPath(path) : nullptr;
    if (n) return *n;
    ADD_FAILURE() << "no node level/" << path;
    standIn_ = std::make_unique<engine::Node>(h.scene(), "stand-in for " + path);
    return *standIn_;
}

bool LevelTest::shows(const std::string& path) {
    engine::Node& n = at(path);
    if (n.image()) return n.image()->enabled();
    if (n.name().rfind("stand-in", 0) != 0) ADD_FAILURE() << "level/" << path << " has no image";
    return false;
}

bool LevelTest::play(const std::string& steps) {
    std::string why;
    if (h.play(steps, &why)) return true;
    ADD_FAILURE() << why;
    return false;
}

bool LevelTest::tap(const std::string& path, int times, float every) {
    json steps = json::array();
    for (int i = 0; i < times; ++i) {
        // Waits go between taps, not before the first: three taps at 0.2 give tap, wait, tap,
        // wait, tap.
        if (i > 0 && every > 0) steps.push_back({{"wait", every}});
        steps.push_back({{"tap", levelPath(path)}});
    }
    return play(steps.dump());
}

bool LevelTest::drag(const std::string& path, const std::string& toPath, float seconds) {
    return play(json::array({{{"drag", levelPath(path)}, {"to", levelPath(toPath)}, {"seconds", seconds}}}).dump());
}

bool LevelTest::dragTo(const std::string& path, engine::Vec2 p, float seconds) {
    return play(json::array({{{"drag", levelPath(path)}, {"to", canvasPoint(p)}, {"seconds", seconds}}}).dump());
}

bool LevelTest::swipe(const std::string& path, const std::string& direction, float distance, float seconds) {
    json step{{"swipe", levelPath(path)}, {"direction", direction}, {"distance", distance}, {"seconds", seconds}};
    return play(json::array({step}).dump());
}

bool LevelTest::pinch(const std::string& path, float delta, float seconds) {
    return play(json::array({{{"pinch", levelPath(path)}, {"delta", delta}, {"seconds", seconds}}}).dump());
}

bool LevelTest::press(const std::string& path) { return play(json::array({{{"press", levelPath(path)}}}).dump()); }

engine::Vec2 LevelTest::finger() { return h.scene().screenToWorld(h.scene().input().pointerPosition()); }

bool LevelTest::moveTo(engine::Vec2 p, int frames) {
    engine::Vec2 from = finger();
    json steps = json::array();
    // Each point is measured from the start, so rounding does not add up: from x 0 to 100 in 4
    // frames gives 25, 50, 75, 100.
    for (int i = 1; i <= frames; ++i) steps.push_back({{"move", canvasPoint(from + (p - from) * (float(i) / frames))}});
    return play(steps.dump());
}

bool LevelTest::lift() { return play(json::array({{{"release", canvasPoint(finger())}}}).dump()); }

const LevelCatalogue::Walkthrough& LevelTest::walkthrough() {
    if (!walkthrough_) {
        LevelCatalogue::Walkthrough w;
        std::string why;
        if (!LevelCatalogue::readWalkthrough(h.resources(), world_, level_, &w, &why)) ADD_FAILURE() << why;
        // Kept even when reading failed, so later calls neither read again nor repeat the failure.
        walkthrough_ = std::move(w);
    }
    return *walkthrough_;
}

bool LevelTest::playLine(LevelCatalogue::Line line, bool withTheFinalWait) {
    const auto& script = walkthrough().script(line);
    if (!script) {
        ADD_FAILURE() << "the walkthrough has no line \"" << LevelCatalogue::lineName(line) << "\"";
        return false;
    }
    json doc = json::parse(*script);
    json& steps = doc["steps"];
    // Drops one wait, and only when it is the last step.
    if (!withTheFinalWait && !steps.empty() && steps.back().contains("wait")) steps.erase(steps.size() - 1);
    return play(doc.dump());
}

bool LevelTest::stepUntil(const std::function<bool()>& done, float seconds) {
    // done() is asked before the first frame, so a condition that already holds costs none.
    for (float t = 0; t < seconds && !done(); t += kFrame) h.step();
    return done();
}

Verdict LevelTest::verdict() {
    engine::Node* dialog = h.node(kVerdict);
    if (!dialog->activeSelf()) return Verdict::None;
    bool yes = dialog->child(0)->image()->enabled(), no = dialog->child(1)->image()->enabled();
    // With both images on or both off the dialog gives no answer.
    if (yes == no) return Verdict::None;
    return yes ? Verdict::Success : Verdict::Failure;
}

int LevelTest::pulses(engine::HapticKind kind) {
    int n = 0;
    for (engine::HapticKind k : h.haptics().pulses) n += k == kind;
    return n;
}

}  // namespace testing_support
