// The HUD's buttons and verdict dialog, pressed through real taps on the
// real template while a level is played.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/data.h"
#include "core/game_state.h"
#include "engine/tween.h"
#include "spine_support.h"
#include "ui/game_ui.h"

using engine::HapticKind;
using GS = GameState::StateList;
using testing_support::GameHarness;

namespace {

constexpr const char* kHud = "Main/UIManager/GameUI";
// These strings build on one another. Within one source file they are initialised in the order
// written, so kBar must stay above the button paths.
const std::string kBar = std::string(kHud) + "/BottomBar/";
const std::string kOneTip = kBar + "OneTipsBtn";
const std::string kTwoTip = kBar + "TwoTipsBtn";
const std::string kNext = kBar + "NextBtn";
const engine::Color kGrey = engine::Color::rgba8(153, 153, 153, 150);

engine::Node* hudNode(GameHarness& h, const std::string& path) { return h.node(std::string(kHud) + "/" + path); }
// Dereferences without a check, so the game must be booted first.
GameUI& hud(GameHarness& h) { return *h.node(kHud)->behaviour<GameUI>(); }

// Boots with the store's values, puts a level that starts like every level
// into every slot, and plays `level` of `world` as the level grid starts it.
void play(GameHarness& h, LevelType world, int level) {
    // Fatal failures end only this helper, so tests call it inside ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(h.boot()) << h.error();
    // One small level fills the slots of the three worlds, so a test may play or skip to whatever
    // level it likes without depending on that level's own content.
    engine::TemplateRef tiny = spine_test::tinyLevel(h);
    LevelManger* loader = spine_test::loader(h);
    for (auto* list : {&loader->Saralevels, &loader->UndergroundLevels, &loader->UnderseaLevels})
        for (auto& slot : *list) slot = tiny;
    h.step();
    h.playLevel(world, level);
    ASSERT_EQ(GameState::CurrentState(), GS::Start);
    // Pulses from starting the level are dropped, because the tests compare the whole list and not
    // just its end.
    h.haptics().pulses.clear();
}

// Builds the store key of a bought tip: level 3, Sara and "TIPS1" give "3SaraTIPS1".
std::string key(int level, LevelType world, const char* tip) { return std::to_string(level) + LevelTypeName(world) + tip; }

// The dialog's form, as the player sees it.
enum class Form { Closed, Tip, Video };
Form shownForm(GameHarness& h) {
    engine::Node* box = hudNode(h, "TipsBox");
    if (!box->activeSelf()) return Form::Closed;
    // The video form needs both its box and its button. If just one of them is active, this is
    // false, and with the tip box also hidden the check below reports a half-shown dialog.
    bool video = hudNode(h, "TipsBox/videoBox")->activeSelf() && hudNode(h, "TipsBox/WatchButton")->activeSelf();
    bool tip = hudNode(h, "TipsBox/tipsBox")->activeSelf();
    EXPECT_NE(video, tip) << "exactly one form is shown";
    return video ? Form::Video : Form::Tip;
}
std::string tipTitle(GameHarness& h) { return hudNode(h, "TipsBox/tipsBox/title")->text()->text; }

}  // namespace

TEST(Hud, TheFirstTipWithTooFewCoinsOffersTheVideoAndChargesNothing) {
    // One coin short of the first tip's price of 20.
    GameHarness h({{"COIN", 19}});
    ASSERT_NO_FATAL_FAILURE(play(h, LevelType::Sara, 3));
    ASSERT_TRUE(h.tap(kOneTip));
    EXPECT_TRUE(h.log().has("金币不足"));
    EXPECT_FALSE(h.log().has("显示提示1"));
    // The list is compared in order. The medium pulse between the two light ones belongs to the
    // low balance; the second tip and the skip below give different sequences for the same
    // shortage.
    EXPECT_EQ(h.haptics().pulses,
              (std::vector<HapticKind>{HapticKind::LightImpact, HapticKind::MediumImpact, HapticKind::LightImpact}));
    EXPECT_EQ(shownForm(h), Form::Video);
    EXPECT_EQ(Data::GetCoin(), 19);
    EXPECT_FALSE(Data::isOpenTips(TipsType::tip1));
    EXPECT_TRUE(hud(h).OneTipsTxt->activeSelf());
}

TEST(Hud, BuyingTheFirstTipOpensItAndTheSecondTipButton) {
    GameHarness h({{"COIN", 25}});
    ASSERT_NO_FATAL_FAILURE(play(h, LevelType::Sara, 3));
    ASSERT_TRUE(h.tap(kOneTip));
    // The price is 20: 25 - 20 = 5.
    EXPECT_EQ(Data::GetCoin(), 5);
    EXPECT_EQ(h.store().get(key(3, LevelType::Sara, "TIPS1")), 1);
    EXPECT_TRUE(h.log().has("显示提示1"));
    EXPECT_EQ(h.haptics().pulses, std::vector<HapticKind>{HapticKind::LightImpact});
    EXPECT_FALSE(hud(h).OneTipsTxt->activeSelf());
    EXPECT_EQ(shownForm(h), Form::Tip);
    EXPECT_EQ(tipTitle(h), "TIP 1");
    EXPECT_EQ(hudNode(h, "TipsBox/tipsBox/tipBody")->text()->text, Data::GetTipBody(LevelType::Sara, 3, TipsType::tip1));

    // The playing level's refresh, every frame, opens the second tip.
    h.step();
    engine::Node* two = hud(h).TwoTipsTxt->parent();
    EXPECT_TRUE(two->button()->enabled());
    EXPECT_EQ(two->image()->color, engine::Color::white());
    EXPECT_TRUE(hud(h).TwoTipsTxt->activeSelf());
    // Another level's first tip is not bought.
    EXPECT_FALSE(h.store().get(key(3, LevelType::Underground, "TIPS1")).has_value());
}

TEST(Hud, TheSecondTipCanOnlyBeBoughtAfterTheFirst) {
    GameHarness h({{"COIN", 100}});
    ASSERT_NO_FATAL_FAILURE(play(h, LevelType::Sara, 7));
    engine::Node* two = hud(h).TwoTipsTxt->parent();
    EXPECT_FALSE(two->button()->enabled());
    EXPECT_EQ(two->image()->color, kGrey);
    // The tap itself succeeds although the button is disabled, so what counts is what follows: no
    // charge, no dialog and no pulse.
    ASSERT_TRUE(h.tap(kTwoTip));
    EXPECT_EQ(Data::GetCoin(), 100);
    EXPECT_EQ(shownForm(h), Form::Closed);
    EXPECT_TRUE(h.haptics().pulses.empty());

    ASSERT_TRUE(h.tap(kOneTip));
    // Closed before the second purchase, so the dialog found open afterwards must have been opened
    // by the second tip.
    ASSERT_TRUE(h.tap(std::string(kHud) + "/TipsBox/CloseBtn"));
    ASSERT_TRUE(h.tap(kTwoTip));
    // Both purchases show in the balance: 100 - 20 for the first tip, then 80 - 30 for the second.
    EXPECT_EQ(Data::GetCoin(), 50);
    EXPECT_EQ(h.store().get(key(7, LevelType::Sara, "TIPS2")), 1);
    EXPECT_EQ(h.log().count("显示提示2"), 1);
    EXPECT_FALSE(hud(h).TwoTipsTxt->activeSelf());
    EXPECT_EQ(shownForm(h), Form::Tip);
    EXPECT_EQ(tipTitle(h), "TIP 2");
}

TEST(Hud, AGreyedSecondTipAnswersWithAShakeAndANoteButNoPulse) {
    GameHarness h({{"COIN", 100}});
    ASSERT_NO_FATAL_FAILURE(play(h, LevelType::Sara, 7));
    engine::Node* two = h.node(kTwoTip);
    // Taken before the tap, since the shake must end exactly here and not merely near it.
    engine::Vec2 rest = two->anchoredPosition();
    ASSERT_TRUE(h.tap(kTwoTip));
    EXPECT_NE(two->anchoredPosition(), rest);
    engine::Node* note = hudNode(h, "Note");
    EXPECT_TRUE(note->activeSelf());
    EXPECT_EQ(note->child(0)->text()->text, "Buy tip 1 first");
    EXPECT_TRUE(h.haptics().pulses.empty());
    EXPECT_EQ(Data::GetCoin(), 100);
    // The shake is over after half a second, while the note gets longer: it is checked again after
    // 0.5 + 2.5 = 3 seconds in total.
    h.stepSeconds(0.5f);
    EXPECT_EQ(two->anchoredPosition(), rest);
    h.stepSeconds(2.5f);
    EXPECT_FALSE(note->activeSelf());

    // Once the first tip is bought the button opens, and only the button answers.
    ASSERT_TRUE(h.tap(kOneTip));
    ASSERT_TRUE(h.tap(std::string(kHud) + "/TipsBox/CloseBtn"));
    ASSERT_TRUE(h.tap(kTwoTip));
    EXPECT_EQ(shownForm(h), Form::Tip);
    EXPECT_FALSE(note->activeSelf());
}

TEST(Hud, TooFewCoinsShakeTheCoinPill) {
    for (const std::string& button : {kOneTip, kTwoTip, kNext}) {
        // 10 coins are below all three prices: 20, 30 and 40. The second tip also needs the first
        // one bought; otherwise its greyed button would answer with its own shake and the coin
        // pill would stay still.
        GameHarness h({{"COIN", 10}, {"3SaraTIPS1", button == kTwoTip ? 1 : 0}});
        ASSERT_NO_FATAL_FAILURE(play(h, LevelType::Sara, 3));
        engine::Node* pill = hudNode(h, "TopBar/Coins");
        engine::Vec2 rest = pill->anchoredPosition();
        ASSERT_TRUE(h.tap(button));
        EXPECT_TRUE(h.log().has("金币不足")) << button;
        EXPECT_NE(pill->anchoredPosition(), rest) << button;
        h.stepSeconds(0.5f);
        EXPECT_EQ(pill->anchoredPosition(), rest) << button;
    }
}

TEST(Hud, TheSecondTipWithTooFewCoinsOffersTheVideoWithoutTheLowBalancePulse) {
    // One coin short of the second tip's price of 30. The first tip is stored as bought, so the
    // button is open and the tap gets as far as the balance check.
    GameHarness h({{"COIN", 29}, {"2SaraTIPS1", 1}});
    ASSERT_NO_FATAL_FAILURE(play(h, LevelType::Sara, 2));
    ASSERT_TRUE(h.tap(kTwoTip));
    EXPECT_EQ(shownForm(h), Form::Video);
    EXPECT_TRUE(h.log().has("金币不足"));
    // Two light pulses without the medium one between them that the first tip gives.
    EXPECT_EQ(h.haptics().pulses, (std::vector<HapticKind>{HapticKind::LightImpact, HapticKind::LightImpact}));
    EXPECT_EQ(Data::GetCoin(), 29);
}

TEST(Hud, ABoughtTipOpensAgainForFree) {
    struct Case {
        std::string button;
        std::string title;
        int secondTipLines;  // only the second tip logs a reopening
    };
    for (const Case& c : {Case{kOneTip, "TIP 1", 0}, Case{kTwoTip, "TIP 2", 1}}) {
        // With no coins at all, a tip that was charged again would end in the video form and the
        // low-balance line, so a reopened tip cannot be mistaken for a new purchase.
        GameHarness h({{"COIN", 0}, {"CUR_TYPE", 3}, {"5UnderSeaTIPS1", 1}, {"5UnderSeaTIPS2", 1}});
        ASSERT_NO_FATAL_FAILURE(play(h, LevelType::UnderSea, 5));
        EXPECT_FALSE(hud(h).OneTipsTxt->activeSelf());
        EXPECT_FALSE(hud(h).TwoTipsTxt->activeSelf());
        ASSERT_TRUE(h.tap(c.button));
        EXPECT_EQ(shownForm(h), Form::Tip) << c.title;
        EXPECT_EQ(tipTitle(h), c.title);
        EXPECT_EQ(Data::GetCoin(), 0);
        EXPECT_FALSE(h.log().has("金币不足"));
        EXPECT_FALSE(h.log().has("显示提示1"));
        EXPECT_EQ(h.log().count("显示提示2"), c.secondTipLines);
        EXPECT_EQ(h.haptics().pulses, std::vector<HapticKind>{HapticKind::LightImpact});
    }
}

// The level that is skipped, and the world and level expected afterwards.
struct SkipCase {
    LevelType world;
    int level;
    LevelType nextWorld;
    int nextLevel;
};

class HudSkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(HudSkip, ExactlyFortyCoinsSkipToTheNextLevel) {
    const SkipCase& c = GetParam();
    std::string world = LevelTypeName(c.world);
    // 40 is exactly the price of a skip, which proves that an equal balance is enough. The passed
    // count starts one below the level played, so for Sara 5 it must go from 4 to 5.
    GameHarness h({{"COIN", 40}, {world + "MAXPASS_LEVEL", c.level - 1}});
    ASSERT_NO_FATAL_FAILURE(play(h, c.world, c.level));
    ASSERT_TRUE(h.tap(kNext));
    EXPECT_EQ(Data::GetCoin(), 0);
    EXPECT_EQ(Data::GetMaxPassLevel(c.world), c.level);  // the skipped level counts as passed
    EXPECT_EQ(Data::GetCurType(), c.nextWorld);
    EXPECT_EQ(Data::GetCurLevel(c.nextWorld), c.nextLevel);
    // True here stands for a world that may be entered, despite the name: it is expected for the
    // world the skip has just led to.
    EXPECT_TRUE(Data::IsLockType(c.nextWorld));
    EXPECT_EQ(h.haptics().pulses, std::vector<HapticKind>{HapticKind::LightImpact});
    EXPECT_TRUE(h.log().has("加载" + LevelTypeName(c.nextWorld) + "类型的level" + std::to_string(c.nextLevel)));
    // The HUD already shows the level it skipped to.
    EXPECT_EQ(hud(h).levelTxt->text, "LEVEL " + std::to_string(c.nextLevel));
    // The skip sets the store and the HUD within the tap; this frame lets the game get back to the
    // playing state.
    h.step();
    EXPECT_EQ(GameState::CurrentState(), GS::Start);
}

// One step inside a world, then the last level of each world: 20, 12 and 8. After the last level
// of UnderSea the game goes round to Sara 1.
INSTANTIATE_TEST_SUITE_P(Worlds, HudSkip,
                         ::testing::Values(SkipCase{LevelType::Sara, 5, LevelType::Sara, 6},
                                           SkipCase{LevelType::Sara, 20, LevelType::Underground, 1},
                                           SkipCase{LevelType::Underground, 12, LevelType::UnderSea, 1},
                                           SkipCase{LevelType::UnderSea, 8, LevelType::Sara, 1}));

TEST(Hud, SkippingWithTooFewCoinsOffersTheVideo) {
    // One coin short of the skip's price of 40.
    GameHarness h({{"COIN", 39}});
    ASSERT_NO_FATAL_FAILURE(play(h, LevelType::Sara, 5));
    ASSERT_TRUE(h.tap(kNext));
    EXPECT_EQ(Data::GetCoin(), 39);
    EXPECT_EQ(Data::GetCurLevel(LevelType::Sara), 5);
    EXPECT_EQ(shownForm(h), Form::Video);
    EXPECT_TRUE(h.log().has("金币不足"));
    // Unlike the first tip, the skip adds no second light pulse after the medium one.
    EXPECT_EQ(h.haptics().pulses, (std::vector<HapticKind>{HapticKind::LightImpact, HapticKind::MediumImpact}));
    EXPECT_EQ(GameState::CurrentState(), GS::Start);
}

TEST(Hud, BackAndLevelSelectLeaveTheLevel) {
    for (auto [button, screen] : {std::pair{"TopBar/BackBtn", "StartUI"}, {"TopBar/LevelsBtn", "LevelsUI"}}) {
        GameHarness h;
        ASSERT_NO_FATAL_FAILURE(play(h, LevelType::Sara, 2));
        ASSERT_TRUE(h.tap(std::string(kHud) + "/" + button));
        EXPECT_EQ(spine_test::shownScreen(h), screen);
        // Leaving ends the playing state along with the change of screen.
        EXPECT_EQ(GameState::CurrentState(), GS::None);
        EXPECT_EQ(h.haptics().pulses, std::vector<HapticKind>{HapticKind::LightImpact});
        // The level stays, hidden, until the next load.
        h.step();
        EXPECT_FALSE(spine_test::readLevel(h)->activeSelf());
        EXPECT_EQ(spine_test::readLevel(h)->childCount(), 1);
    }
}

TEST(Hud, TheVerdictBouncesOpenAndClosesAtScaleOne) {
    GameHarness h;
    ASSERT_NO_FATAL_FAILURE(play(h, LevelType::Sara, 1));
    engine::Node* verdict = hud(h).YesOrNo;
    // Both verdicts run on the same dialog, so the second pass also shows that closing the first
    // left no picture or scale behind.
    for (bool success : {true, false}) {
        if (success) hud(h).OK();
        else hud(h).No();
        EXPECT_TRUE(verdict->activeSelf());
        // Child 0 is the picture for success and child 1 the one for failure; the loops below rely
        // on this order.
        EXPECT_EQ(verdict->child(0)->image()->enabled(), success);
        EXPECT_EQ(verdict->child(1)->image()->enabled(), !success);
        // Each picture's icon and caption show with it, and only with it.
        for (int picture : {0, 1})
            for (int i = 0; i < verdict->child(picture)->childCount(); ++i)
                EXPECT_EQ(verdict->child(picture)->child(i)->activeSelf(), (picture == 0) == success);
        EXPECT_EQ(verdict->child(success ? 0 : 1)->find("Label")->text()->text, success ? "Great!" : "Try again");
        // Taps go through to the level beneath.
        auto touchable = [](auto& self, const engine::Node& n) -> bool {
            // Searches the whole subtree. A lambda cannot name itself, so it receives itself as
            // self for the recursion. A single touch target at whatever depth would swallow taps
            // meant for the level.
            if (n.image() && n.image()->touchTarget) return true;
            for (int i = 0; i < n.childCount(); ++i)
                if (self(self, *n.child(i))) return true;
            return false;
        };
        EXPECT_FALSE(touchable(touchable, *verdict));
        h.step();
        // One frame in, the scale has left 1 but not yet reached its end value of 1.5, so the
        // dialog grows and does not jump.
        EXPECT_GT(verdict->localScale().x, 1.0f);
        EXPECT_LT(verdict->localScale().x, 1.5f);
        h.stepSeconds(0.8f);
        EXPECT_EQ(verdict->localScale(), engine::Vec3(1.5f, 1.5f, 1));
        hud(h).CloseYesOrNo();
        EXPECT_FALSE(verdict->activeSelf());
        // Closing puts the scale back to 1, which is where the next opening starts from.
        EXPECT_EQ(verdict->localScale(), engine::Vec3(1, 1, 1));
    }
}

TEST(Hud, ClosingTheVerdictDuringItsBounceStopsTheBounce) {
    GameHarness h;
    ASSERT_NO_FATAL_FAILURE(play(h, LevelType::Sara, 1));
    hud(h).OK();
    // In the middle of the bounce, which the test above gives about 0.8 seconds to finish.
    h.stepSeconds(0.3f);
    hud(h).CloseYesOrNo();
    // Long enough for a bounce that was still running to finish. If closing only reset the scale
    // and left the tween alive, it would be at 1.5 by now.
    h.stepSeconds(1);
    EXPECT_EQ(hud(h).YesOrNo->localScale(), engine::Vec3(1, 1, 1));
}

TEST(Hud, TheVerdictOpensWhereTheDesertIslandCounterPlacesIt) {
    struct Case {
        LevelType world;
        int saraLevel;
        float y;
    };
    for (Case c : {Case{LevelType::Underground, 2, 180}, Case{LevelType::UnderSea, 19, 80},
                   Case{LevelType::Sara, 4, 80}, Case{LevelType::Underground, 5, 0}}) {
        GameHarness h({{"SaraCUR_LEVEL", c.saraLevel}});
        // Playing a level of Sara moves Sara's own counter, so that row plays the very level it
        // seeds. The other rows play level 3 of their world, which leaves the seeded counter as it
        // is: Underground with Sara at 2 must give 180, whereas a 3 taken from the played level
        // would give 0.
        ASSERT_NO_FATAL_FAILURE(play(h, c.world, c.world == LevelType::Sara ? c.saraLevel : 3));
        hud(h).No();
        h.step();
        EXPECT_EQ(hud(h).YesOrNo->anchoredPosition(), engine::Vec2(0, c.y)) << LevelTypeName(c.world) << c.saraLevel;
    }
}
