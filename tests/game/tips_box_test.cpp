// The tips dialog over the HUD: its tip form and its video form, the
// rewarded video it asks for and the coins that video pays.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/data.h"
#include "core/ui_manager.h"
#include "services/string_class.h"
#include "support/game_harness.h"
#include "ui/game_ui.h"
#include "ui/tips_box.h"

using engine::HapticKind;
using testing_support::GameHarness;

namespace {

constexpr const char* kHud = "Main/UIManager/GameUI";
const std::string kBox = std::string(kHud) + "/TipsBox";

engine::Node* box(GameHarness& h, const std::string& child = "") { return h.node(child.empty() ? kBox : kBox + "/" + child); }

// Boots a returning player's game and shows the HUD over the current level.
void showHud(GameHarness& h) {
    ASSERT_TRUE(h.boot()) << h.error();
    h.step();
    UIManager::Instance()->ShowGameIU();
    h.step();
    // Drops the pulses made on the way here, so tests can compare the list with exactly what their
    // own taps add.
    h.haptics().pulses.clear();
}

// The hidden parts are checked along with the shown ones, so two forms on top of each other do not
// pass. The box itself is included because a child's activeSelf says nothing about its parent.
bool videoFormShown(GameHarness& h) {
    return box(h)->activeSelf() && box(h, "videoBox")->activeSelf() && box(h, "WatchButton")->activeSelf() &&
           !box(h, "tipsBox")->activeSelf();
}
bool tipFormShown(GameHarness& h) {
    return box(h)->activeSelf() && box(h, "tipsBox")->activeSelf() && !box(h, "videoBox")->activeSelf() &&
           !box(h, "WatchButton")->activeSelf();
}
// The mask is judged by its image's enabled flag, which is separate from the box node's active
// flag. Tests that close the dialog therefore check both.
bool maskShown(GameHarness& h) { return box(h, "TipsMask")->image()->enabled(); }

// The video form, opened with the HUD's video button.
void openVideoForm(GameHarness& h) {
    ASSERT_TRUE(h.tap(std::string(kHud) + "/BottomBar/VideoBtn"));
    ASSERT_TRUE(videoFormShown(h));
}

}  // namespace

// One way for the video to end and what must follow: watched through, 5 coins become 25 and the
// dialog closes; broken off, the balance stays 5 and the dialog stays open.
struct TipsBoxVideoCase {
    bool watchedToEnd;
    int coins;
    bool stillOpen;
};

class TipsBoxVideo : public ::testing::TestWithParam<TipsBoxVideoCase> {};

TEST_P(TipsBoxVideo, AVideoWatchedToTheEndPaysOnceAndCloses) {
    const TipsBoxVideoCase& c = GetParam();
    GameHarness h({{"COIN", 5}});
    h.ads().rewardedVideoReady = true;
    ASSERT_NO_FATAL_FAILURE(showHud(h));
    ASSERT_NO_FATAL_FAILURE(openVideoForm(h));
    EXPECT_TRUE(maskShown(h));
    h.haptics().pulses.clear();

    ASSERT_TRUE(h.tap(kBox + "/WatchButton"));
    EXPECT_EQ(h.haptics().pulses, std::vector<HapticKind>{HapticKind::LightImpact});
    EXPECT_TRUE(h.log().has("正在观看视频"));
    EXPECT_EQ(h.ads().count("ShowRewardedVideo(SerchCoin)"), 1);
    // The tap only requests the video; its ending is delivered here, under the same name as the
    // request. Coins are due from this point on.
    h.ads().playRewardedVideo("SerchCoin", c.watchedToEnd);
    // Thirty frames leave room for a second payment to show itself: the balance must still be up
    // by 20 and the log line must appear once.
    h.step(30);
    EXPECT_EQ(Data::GetCoin(), 5 + c.coins);
    EXPECT_EQ(h.log().count("视频播放完毕"), c.coins > 0 ? 1 : 0);
    EXPECT_EQ(box(h)->activeSelf(), c.stillOpen);
    EXPECT_EQ(maskShown(h), c.stillOpen);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(h.log().errors.empty()) << h.log().errors.front();
}

INSTANTIATE_TEST_SUITE_P(Endings, TipsBoxVideo,
                         ::testing::Values(TipsBoxVideoCase{true, 20, false}, TipsBoxVideoCase{false, 0, true}));

TEST(TipsBox, AVideoThatEndsAfterTheDialogClosedStillPays) {
    GameHarness h;
    h.ads().rewardedVideoReady = true;
    ASSERT_NO_FATAL_FAILURE(showHud(h));
    ASSERT_NO_FATAL_FAILURE(openVideoForm(h));
    ASSERT_TRUE(h.tap(kBox + "/WatchButton"));
    // The dialog is closed while the reward is still pending, so the payment must not depend on
    // the box being active.
    ASSERT_TRUE(h.tap(kBox + "/CloseBtn"));
    ASSERT_FALSE(box(h)->activeSelf());
    h.ads().playRewardedVideo("SerchCoin", true);
    h.step(2);
    // No COIN is seeded, so the balance starts at 0 and the reward alone makes 20.
    EXPECT_EQ(Data::GetCoin(), 20);
    EXPECT_FALSE(box(h)->activeSelf());
    EXPECT_TRUE(h.log().errors.empty()) << h.log().errors.front();
}

TEST(TipsBox, WithNoVideoReadyTheDialogStaysOpenAndPaysNothing) {
    GameHarness h;
    // rewardedVideoReady is left unset here, which is what makes the video unavailable.
    ASSERT_NO_FATAL_FAILURE(showHud(h));
    ASSERT_NO_FATAL_FAILURE(openVideoForm(h));
    ASSERT_TRUE(h.tap(kBox + "/WatchButton"));
    EXPECT_TRUE(h.log().has("正在观看视频"));
    // The tap is logged as usual, but the request must not get as far as the ads.
    EXPECT_FALSE(h.ads().has("ShowRewardedVideo(SerchCoin)"));
    h.step(30);
    EXPECT_EQ(Data::GetCoin(), 0);
    EXPECT_TRUE(videoFormShown(h));
}

TEST(TipsBox, TheSecondTipOfUndergroundLevelOneIsTextEightyThree) {
    // The tip keys are made of level number, world and tip number. With the second one stored as
    // 1, the button opens the tip form and not the video form.
    GameHarness h({{"CUR_TYPE", 2}, {"UndergroundCUR_LEVEL", 1}, {"1UndergroundTIPS1", 1}, {"1UndergroundTIPS2", 1}});
    ASSERT_NO_FATAL_FAILURE(showHud(h));
    ASSERT_TRUE(h.tap(std::string(kHud) + "/BottomBar/TwoTipsBtn"));
    ASSERT_TRUE(tipFormShown(h));
    EXPECT_EQ(box(h, "tipsBox/title")->text()->text, "TIP 2");
    // at() throws when id 83 is missing, where operator[] would add an empty text that an empty
    // label could match.
    EXPECT_EQ(box(h, "tipsBox/tipBody")->text()->text, StringClass::stringDict.at(83));
    EXPECT_TRUE(maskShown(h));
}

TEST(TipsBox, AnOpenDialogKeepsItsFormUntilItIsShownAgain) {
    GameHarness h({{"1SaraTIPS1", 1}, {"CUR_TYPE", 1}});
    ASSERT_NO_FATAL_FAILURE(showHud(h));
    ASSERT_TRUE(h.tap(std::string(kHud) + "/BottomBar/OneTipsBtn"));
    ASSERT_TRUE(tipFormShown(h));
    EXPECT_EQ(box(h, "tipsBox/title")->text()->text, "TIP 1");

    // The dialog covers the HUD, so only code can ask for the other form now.
    GameUI* hud = h.node(kHud)->behaviour<GameUI>();
    hud->_OnVedioBtn();
    h.step();
    EXPECT_TRUE(tipFormShown(h));
    // The request is recorded in boxType while the tip form stays on show, so boxType alone does
    // not tell which form is visible. The form follows it only once the box has been closed and
    // shown again.
    EXPECT_EQ(box(h)->behaviour<TipsBox>()->boxType, BoxType::watchvideo);

    ASSERT_TRUE(h.tap(kBox + "/CloseBtn"));
    hud->_OnVedioBtn();
    EXPECT_TRUE(videoFormShown(h));
}

TEST(TipsBox, TheCloseButtonsCloseEitherForm) {
    // GotItBtn sits inside tipsBox and exists only in the tip form, so the video form at the end
    // is closed with CloseBtn alone.
    for (const char* button : {"CloseBtn", "tipsBox/GotItBtn"}) {
        GameHarness h({{"1SaraTIPS1", 1}, {"CUR_TYPE", 1}});
        ASSERT_NO_FATAL_FAILURE(showHud(h));
        ASSERT_TRUE(h.tap(std::string(kHud) + "/BottomBar/OneTipsBtn"));
        h.haptics().pulses.clear();
        ASSERT_TRUE(h.tap(kBox + "/" + button)) << button;
        EXPECT_FALSE(box(h)->activeSelf()) << button;
        EXPECT_FALSE(maskShown(h));
        EXPECT_EQ(h.haptics().pulses, std::vector<HapticKind>{HapticKind::LightImpact});
    }
    GameHarness h;
    ASSERT_NO_FATAL_FAILURE(showHud(h));
    ASSERT_NO_FATAL_FAILURE(openVideoForm(h));
    ASSERT_TRUE(h.tap(kBox + "/CloseBtn"));
    EXPECT_FALSE(box(h)->activeSelf());
}

TEST(TipsBox, TheMaskKeepsTapsFromTheHudBeneath) {
    GameHarness h({{"COIN", 40}});
    ASSERT_NO_FATAL_FAILURE(showHud(h));
    ASSERT_NO_FATAL_FAILURE(openVideoForm(h));
    // The tap is aimed at NextBtn, but the mask lies over it. The balance still at 40 and the open
    // form show that the button did not act.
    ASSERT_TRUE(h.tap(std::string(kHud) + "/BottomBar/NextBtn"));
    EXPECT_EQ(Data::GetCoin(), 40);
    EXPECT_TRUE(videoFormShown(h));
}
