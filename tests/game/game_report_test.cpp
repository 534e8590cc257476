// What the host reports of a running game, in a test scene and from the
// headless command line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/game_report.h"
#include "core/game_state.h"
#include "core/ui_manager.h"
#include "support/game_harness.h"

TEST(GameReport, AFreshGameIsOnTheStartScreen) {
    testing_support::GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    h.step(5);
    GameReport r = reportGame();
    EXPECT_EQ(r.state, "None");
    EXPECT_EQ(r.screen, "StartUI");
    EXPECT_EQ(r.world, "Sara");  // the carousel picks the first world
    EXPECT_EQ(r.level, 1);
    // No balance has been stored yet, so the report falls back to 0.
    EXPECT_EQ(r.coins, 0);
}

TEST(GameReport, FollowsStateScreenWorldAndCoins) {
    // CUR_TYPE holds the world's enum value plus one, so 3 selects UnderSea.
    testing_support::GameHarness h({{"CUR_TYPE", 3}, {"UnderSeaCUR_LEVEL", 4}, {"COIN", 60}});
    ASSERT_TRUE(h.boot()) << h.error();
    UIManager::Instance()->ShowLevelsUI();
    GameState::Idle();
    // Taken without running a frame, so the report must reflect both calls at once.
    GameReport r = reportGame();
    EXPECT_EQ(r.state, "Idle");
    EXPECT_EQ(r.screen, "LevelsUI");
    EXPECT_EQ(r.world, "UnderSea");
    EXPECT_EQ(r.level, 4);
    EXPECT_EQ(r.coins, 60);
}

TEST(GameReport, TheHeadlessDumpOfAFreshRun) {
    // The path to the built program comes from the environment; without it the test is skipped
    // rather than failed.
    const char* app = std::getenv("RT_APP");
    if (!app) GTEST_SKIP() << "RT_APP is not set";
    // The in-memory store makes the run a fresh one, and dropping stderr keeps messages written
    // there out of the text to parse.
    std::string command = std::string(app) + " --headless --store :memory: --frames 5 --dump 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // The output has been read to its end before closing. Zero means the program exited normally
    // with status 0.
    ASSERT_EQ(pclose(pipe), 0) << out;
    // The dump is the last JSON object printed.
    size_t start = out.rfind("\n{");
    // Skips the newline that was matched, or takes the first brace if no line break precedes one.
    start = start == std::string::npos ? out.find('{') : start + 1;
    ASSERT_NE(start, std::string::npos) << out;
    // The last argument turns exceptions off, so malformed text gives a discarded value, checked
    // next.
    auto dump = nlohmann::json::parse(out.substr(start), nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << out;
    EXPECT_EQ(dump["state"], "None");
    EXPECT_EQ(dump["screen"], "StartUI");
    EXPECT_EQ(dump["world"], "Sara");
    EXPECT_EQ(dump["coins"], 0);
    EXPECT_EQ(dump["store"]["SaraMAX_LEVEL"], 20);
    EXPECT_EQ(dump["store"]["UndergroundMAX_LEVEL"], 12);
    EXPECT_EQ(dump["store"]["UnderSeaMAX_LEVEL"], 8);
    EXPECT_EQ(dump["store"]["LOCKSara"], 1);
}
