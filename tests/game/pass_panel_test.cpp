// The level-passed panel: opened by the main loop in state Pass, it shows
// the closing line, ends the Pass state, asks for an interstitial after the
// first levels and offers the next level and a coin video.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/data.h"
#include "core/game_state.h"
#include "engine/platform.h"
#include "platform/ads/scripted_ad_network.h"
#include "support/game_harness.h"

using GS = GameState::StateList;
using testing_support::GameHarness;

namespace {

constexpr const char* kPanel = "Main/UIManager/NextUI/GamePassPanel";

// Gives a std::string, so the store keys below can be joined with +.
std::string worldName(LevelType world) { return LevelTypeName(world); }

// A returning player in `world` at `level`, with the levels before it passed.
std::map<std::string, int32_t> progress(LevelType world, int level) {
    // The world is stored as its enum value plus one. Level 5 gives a current level of 5 and a
    // highest passed of 4; level 1 gives 1 and 0, a player who has passed nothing.
    return {{"CUR_TYPE", static_cast<int32_t>(world) + 1},
            {worldName(world) + "CUR_LEVEL", level},
            {worldName(world) + "MAXPASS_LEVEL", level - 1}};
}

// Boots, lets the start screen settle, then wins the current level as the
// pass sequence does: the main loop opens the panel on the next frame.
void passLevel(GameHarness& h) {
    ASSERT_TRUE(h.boot()) << h.error();
    h.step();
    GameState::GamePass();
    h.step();
}

// The child is a path below the panel; it must exist and carry a text, as neither is checked here.
std::string text(GameHarness& h, const std::string& child) {
    return h.node(std::string(kPanel) + "/" + child)->text()->text;
}

// Reads the node's own active flag and not its parents'. A missing node counts as not shown.
bool isShown(GameHarness& h, const char* screen) {
    engine::Node* n = h.node(std::string("Main/UIManager/") + screen);
    return n && n->activeSelf();
}

}  // namespace

TEST(PassPanel, OpensOnPassWithTheClosingLineAndEndsThePassState) {
    GameHarness h(progress(LevelType::Sara, 5));
    passLevel(h);
    EXPECT_TRUE(isShown(h, "NextUI"));
    EXPECT_FALSE(isShown(h, "GameUI"));
    EXPECT_FALSE(h.node("Main/readLevel")->activeSelf());
    EXPECT_EQ(GameState::CurrentState(), GS::None);
    EXPECT_EQ(text(h, "EndTxt"), Data::GetTipBody(LevelType::Sara, 5, TipsType::endTxt));
    // If the lookup itself fell back to this text, the comparison above would hold with no real
    // line shown.
    EXPECT_NE(text(h, "EndTxt"), "no tips");
    EXPECT_EQ(text(h, "CongratulationsTxt"), "Well done!");

    // None stops the main loop from showing the screen again.
    h.step(10);
    // Counted after ten more frames: a main loop that still saw Pass would have logged the line
    // again.
    EXPECT_EQ(h.log().count("None当前状态"), 1);
    EXPECT_TRUE(isShown(h, "NextUI"));
    EXPECT_TRUE(h.log().errors.empty()) << h.log().errors.front();
}

// The world's text table is replaced by one of four strings, too short to hold the closing line of
// level 2. The file is put in place before passLevel, since that is where the game boots.
TEST(PassPanel, AClosingLineBeyondTheTextTableReadsNoTips) {
    GameHarness h(progress(LevelType::Sara, 2));
    h.resources().files["Xml/TessivarA.xml"] =
        R"(<?xml version="1.0" encoding="utf-8"?><Strings>)"
        R"(<String id="1" text_en="a" text_cn="甲" /><String id="2" text_en="b" text_cn="乙" />)"
        R"(<String id="3" text_en="c" text_cn="丙" /><String id="4" text_en="d" text_cn="丁" /></Strings>)";
    passLevel(h);
    EXPECT_EQ(text(h, "EndTxt"), "no tips");
}

// Goes through two passes in one run, level 5 and then level 6 reached by the next button, so the
// panel is shown a second time without a new boot.
TEST(PassPanel, EveryShowingTakesTheLineOfTheLevelJustPassed) {
    GameHarness h(progress(LevelType::Sara, 5));
    passLevel(h);
    ASSERT_TRUE(h.tap(std::string(kPanel) + "/NextBtn"));
    h.step(2);  // level 6 loads and starts
    GameState::GamePass();
    h.step();
    EXPECT_TRUE(isShown(h, "NextUI"));
    EXPECT_EQ(text(h, "EndTxt"), Data::GetTipBody(LevelType::Sara, 6, TipsType::endTxt));
    // The lines of levels 5 and 6 have to differ, or a panel still showing the old one would pass
    // the check above.
    EXPECT_NE(text(h, "EndTxt"), Data::GetTipBody(LevelType::Sara, 5, TipsType::endTxt));
    EXPECT_EQ(h.log().count("None当前状态"), 2);
    EXPECT_EQ(GameState::CurrentState(), GS::None);
}

// One pass of a level and the number of interstitial requests it should lead to, 0 or 1.
struct InterCase {
    LevelType world;
    int level;
    int requests;
};

class PassPanelInterstitial : public ::testing::TestWithParam<InterCase> {};

// An interstitial is marked ready in each case, so a count of 0 comes from the level rule and not
// from a lack of ads. The request and its log line have to agree in number.
TEST_P(PassPanelInterstitial, IsAskedForOnlyAfterTheFirstTwoDesertIslandLevels) {
    const InterCase& c = GetParam();
    GameHarness h(progress(c.world, c.level));
    h.ads().interstitialReady = true;
    passLevel(h);
    EXPECT_EQ(h.ads().count("ShowInterstitial(wheel)"), c.requests);
    EXPECT_EQ(h.log().count("播放插页！"), c.requests);
}

// Sara 2 and 3 are the two sides of the limit, and 20 shows that it holds further on. Levels 1 and
// 2 of Underground and level 1 of UnderSea ask at once, so the level number alone does not decide.
INSTANTIATE_TEST_SUITE_P(Levels, PassPanelInterstitial,
                         ::testing::Values(InterCase{LevelType::Sara, 1, 0}, InterCase{LevelType::Sara, 2, 0},
                                           InterCase{LevelType::Sara, 3, 1}, InterCase{LevelType::Sara, 20, 1},
                                           InterCase{LevelType::Underground, 1, 1},
                                           InterCase{LevelType::Underground, 2, 1},
                                           InterCase{LevelType::UnderSea, 1, 1}));

// The store starts with current level 5 and highest passed 4. The pass and the tap together move
// these to 6 and 5.
TEST(PassPanel, NextLevelCountsTheLevelPassedAndLoadsTheNextOne) {
    GameHarness h(progress(LevelType::Sara, 5));
    passLevel(h);
    // Drops pulses from the boot and the pass, so the list compared below holds those of the tap
    // alone.
    h.haptics().pulses.clear();
    ASSERT_TRUE(h.tap(std::string(kPanel) + "/NextBtn"));
    EXPECT_EQ(h.haptics().pulses, std::vector<engine::HapticKind>{engine::HapticKind::LightImpact});
    EXPECT_EQ(Data::GetCurLevel(LevelType::Sara), 6);
    EXPECT_EQ(Data::GetMaxPassLevel(LevelType::Sara), 5);
    EXPECT_TRUE(h.log().has("这是当前最大解锁关卡5这是当前关卡6"));
    // The main loop ran Load in the same frame: the next level and the HUD.
    EXPECT_TRUE(h.log().has("加载Sara类型的level6"));
    EXPECT_TRUE(isShown(h, "GameUI"));
    EXPECT_FALSE(isShown(h, "NextUI"));
    // Passing pays nothing; coins come from videos only.
    EXPECT_EQ(Data::GetCoin(), 0);
}

// How the video ends and the balance expected afterwards, starting from a store with no coins.
struct PassPanelVideoCase {
    bool watchedToEnd;
    int coins;
};

class PassPanelVideo : public ::testing::TestWithParam<PassPanelVideoCase> {};

// The tap asks for the video once; the payment waits for the network to report how it ended.
// Watched to the end the balance goes from 0 to 20, and broken off it stays at 0.
TEST_P(PassPanelVideo, PaysTwentyOnceForAVideoWatchedToTheEnd) {
    const PassPanelVideoCase& c = GetParam();
    GameHarness h(progress(LevelType::Sara, 4));
    h.ads().rewardedVideoReady = true;
    passLevel(h);
    h.haptics().pulses.clear();
    ASSERT_TRUE(h.tap(std::string(kPanel) + "/VideoBtn"));
    EXPECT_EQ(h.haptics().pulses, std::vector<engine::HapticKind>{engine::HapticKind::LightImpact});
    EXPECT_EQ(h.ads().count("ShowRewardedVideo(SerchCoin)"), 1);
    EXPECT_TRUE(h.log().has("播放视频"));

    h.ads().playRewardedVideo("SerchCoin", c.watchedToEnd);
    // Thirty frames leave room for a payment made twice to show up as 40.
    h.step(30);
    EXPECT_EQ(Data::GetCoin(), c.coins);
    EXPECT_EQ(h.log().count("视频播放完毕"), c.coins > 0 ? 1 : 0);
    // The panel stays open for another video.
    EXPECT_TRUE(isShown(h, "NextUI"));
    EXPECT_EQ(GameState::CurrentState(), GS::None);
}

INSTANTIATE_TEST_SUITE_P(Endings, PassPanelVideo,
                         ::testing::Values(PassPanelVideoCase{true, 20}, PassPanelVideoCase{false, 0}));

// Both log lines appear although no video is requested, so the log alone does not tell whether one
// was shown. The request count and the balance do.
TEST(PassPanel, AVideoButtonWithNoVideoReadyOnlyLogs) {
    GameHarness h(progress(LevelType::Sara, 4));
    h.ads().rewardedVideoReady = false;
    passLevel(h);
    ASSERT_TRUE(h.tap(std::string(kPanel) + "/VideoBtn"));
    EXPECT_TRUE(h.log().has("正在播放"));
    EXPECT_TRUE(h.log().has("播放视频"));
    EXPECT_EQ(h.ads().count("ShowRewardedVideo(SerchCoin)"), 0);
    h.step(30);
    EXPECT_EQ(Data::GetCoin(), 0);
    EXPECT_TRUE(isShown(h, "NextUI"));
}

// Two rounds of 20 coins make 40. The second tap needs the panel still open and the button working
// after the first payment.
TEST(PassPanel, EachVideoWatchedToTheEndPaysAgain) {
    GameHarness h(progress(LevelType::Sara, 4));
    h.ads().rewardedVideoReady = true;
    passLevel(h);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(h.tap(std::string(kPanel) + "/VideoBtn"));
        h.ads().playRewardedVideo("SerchCoin", true);
        // Lets the finished video be handled before the button is tapped again.
        h.step(2);
    }
    EXPECT_EQ(Data::GetCoin(), 40);
}
