#pragma once
// A level started in the real main scene, as the level-select grid starts it,
// with what every level test needs: its nodes by path, input through the
// real input path, the verdict dialog, haptic pulses and its walkthrough.
//
// Node paths are below the level's root ("boat/Sail"). A missing node or an
// input step that cannot be played fails the test with its path and goes on
// harmlessly, so one wrong path never crashes the test binary.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/data.h"
#include "engine/math.h"
#include "engine/node.h"
#include "levels/level_catalogue.h"
#include "support/game_harness.h"

namespace testing_support {

enum class Verdict { None, Success, Failure };
const char* verdictName(Verdict v);

class LevelTest : public ::testing::Test {
public:
    static constexpr const char* kReadLevel = "Main/readLevel";
    static constexpr const char* kVerdict = "Main/UIManager/GameUI/YesOrNo";
    static constexpr const char* kPassedScreen = "Main/UIManager/NextUI";
    static constexpr const char* kNextLevelBtn = "Main/UIManager/NextUI/GamePassPanel/NextBtn";
    static constexpr const char* kHudBackBtn = "Main/UIManager/GameUI/TopBar/BackBtn";
    static constexpr const char* kHudNextBtn = "Main/UIManager/GameUI/BottomBar/NextBtn";
    static constexpr float kFrame = GameHarness::kFrameSeconds;

protected:
    // The store starts with `storeValues` (a returning player's progress).
    LevelTest(LevelType world, int level, const std::map<std::string, int32_t>& storeValues = {});
    ~LevelTest() override;

    // Boots, starts the level and checks it started cleanly.
    void SetUp() override;

    // The live level instance (a replaced one lingers until the frame ends).
    engine::Node* level() { return LevelCatalogue::levelBeingPlayed(); }
    // A node of the level; a missing one fails the test and gives a stand-in.
    engine::Node& at(const std::string& path);
    // Whether the node's image is enabled (its picture shows).
    bool shows(const std::string& path);
    engine::Vec2 pos(const std::string& path) { return at(path).anchoredPosition(); }

    // Input, a finger at a time, with the frames it takes. Each returns
    // false, after failing the test with the step, when it cannot be played.
    bool tap(const std::string& path, int times = 1, float every = 0.2f);
    bool drag(const std::string& path, const std::string& toPath, float seconds = 0.5f);
    bool dragTo(const std::string& path, engine::Vec2 canvasPoint, float seconds = 0.5f);
    bool swipe(const std::string& path, const std::string& direction, float distance = 200, float seconds = 0.2f);
    bool pinch(const std::string& path, float delta, float seconds = 0.3f);
    // One finger pressed on a node, moved in `frames` even steps of a frame
    // each from where it is to a canvas point, and lifted where it is.
    bool press(const std::string& path);
    bool moveTo(engine::Vec2 canvasPoint, int frames = 1);
    bool lift();
    // Any steps of the input-script format (README), `level/` paths included.
    bool play(const std::string& steps);
    // A line of this level's walkthrough; without its closing wait a test
    // can watch what follows the last move.
    bool playLine(LevelCatalogue::Line line, bool withTheFinalWait = true);

    void wait(float seconds) { h.stepSeconds(seconds); }
    // Frames until `done`, at most `seconds`; whether it came.
    bool stepUntil(const std::function<bool()>& done, float seconds);
    bool stepUntilVerdict(float seconds = 3) { return stepUntil([this] { return verdict() != Verdict::None; }, seconds); }

    Verdict verdict();
    bool passedScreenShown() { return h.node(kPassedScreen)->activeSelf(); }
    int pulses(engine::HapticKind kind);
    const LevelCatalogue::Walkthrough& walkthrough();

    GameHarness h;

private:
    engine::Vec2 finger();  // the primary finger's canvas point

    LevelType world_;
    int level_;
    std::unique_ptr<engine::Node> standIn_;
    std::optional<LevelCatalogue::Walkthrough> walkthrough_;
};

}  // namespace testing_support
