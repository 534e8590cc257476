#pragma once
// A level started in the real main scene, as the level-select grid starts it,
// with the readers every level test needs: the live level instance and its
// nodes, the verdict dialog, haptic pulses and the level's walkthrough.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "core/data.h"
#include "engine/node.h"
#include "support/game_harness.h"

namespace testing_support {

enum class Verdict { None, Success, Failure };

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

    // Boots, starts the level and checks it started cleanly.
    void SetUp() override;

    // The live level instance (a replaced one lingers until the frame ends).
    engine::Node* level();
    engine::Node* at(const std::string& path);
    bool shows(const std::string& path) { return at(path)->image()->enabled(); }

    Verdict verdict();
    bool passedScreenShown() { return h.node(kPassedScreen)->activeSelf(); }
    int pulses(engine::HapticKind kind);

    // Frames until `done`, at most `seconds`.
    void stepUntil(const std::function<bool()>& done, float seconds);

    // A line of this level's walkthrough as a script with its time limit;
    // without its closing wait a test can watch what follows the last move.
    std::string walkthroughScript(const std::string& line, bool withTheFinalWait = true);
    // Whether the walkthrough has the line at all.
    bool walkthroughHas(const std::string& line);

    GameHarness h;

private:
    std::string walkthroughText();

    LevelType world_;
    int level_;
};

}  // namespace testing_support
