// The HUD's refresh: level number and title, the tip buttons and the
// verdict dialog's place; the coin balance each frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/data.h"
#include "core/ui_manager.h"
#include "services/string_class.h"
#include "spine_support.h"
#include "ui/coin_counter.h"
#include "ui/game_ui.h"

using testing_support::GameHarness;

namespace {

// The HUD's parts as its behaviour holds them, whatever the template's layout.
struct Hud {
    // The accessors look the screen up on each call and dereference it unchecked, so use them
    // after showHud has succeeded and while the harness lives.
    GameHarness& h;
    GameUI& ui() const { return *spine_test::screen(h, "GameUI")->behaviour<GameUI>(); }
    engine::Node* oneTag() const { return ui().OneTipsTxt; }
    engine::Node* twoTag() const { return ui().TwoTipsTxt; }
    // Reached through its price tag, so the test does not depend on the button's name or path.
    engine::Node* twoButton() const { return ui().TwoTipsTxt->parent(); }
    engine::Node* verdict() const { return ui().YesOrNo; }
    std::string level() const { return ui().levelTxt->text; }
    std::string title() const { return ui().levelTipsTxt->text; }
    std::string coins() const { return ui().TipsTxt->text; }
};

// Boots the game and shows the HUD.
void showHud(GameHarness& h) {
    // A fatal failure leaves just this helper. Callers wrap the call in ASSERT_NO_FATAL_FAILURE,
    // or they would go on to read a HUD that is not there.
    ASSERT_TRUE(h.boot()) << h.error();
    UIManager::Instance()->ShowGameIU();
    h.step();
}

}  // namespace

TEST(HudRefresh, ShowsTheCurrentLevelWithNoTipBought) {
    // CUR_TYPE holds the world's enum value plus one, with 0 for no world: 1 is Sara, 2 is
    // Underground.
    GameHarness h({{"CUR_TYPE", 1}, {"SaraCUR_LEVEL", 3}});
    ASSERT_NO_FATAL_FAILURE(showHud(h));
    Hud hud{h};
    EXPECT_EQ(hud.level(), "LEVEL 3");
    EXPECT_EQ(hud.title(), StringClass::stringDict.at(9));
    EXPECT_TRUE(hud.oneTag()->activeSelf());
    EXPECT_TRUE(hud.twoTag()->activeSelf());
    EXPECT_FALSE(hud.twoButton()->button()->enabled());
    EXPECT_EQ(hud.twoButton()->image()->color, engine::Color::rgba8(153, 153, 153, 150));
}

TEST(HudRefresh, TheTitleIsTheLevelsTextOfItsWorld) {
    GameHarness h({{"CUR_TYPE", 2}, {"UndergroundCUR_LEVEL", 2}});
    ASSERT_NO_FATAL_FAILURE(showHud(h));
    // The title depends on world and level together: level 2 of Underground reads entry 85, level
    // 3 of Sara above reads entry 9.
    EXPECT_EQ(Hud{h}.title(), StringClass::stringDict.at(85));
    EXPECT_EQ(Hud{h}.level(), "LEVEL 2");
}

TEST(HudRefresh, BoughtTipsHideTheirPriceTagsAndOpenTheSecondButton) {
    struct Case {
        bool first, second;
    };
    for (Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        // Tip keys are level, world and tip run together. Underground's first tip of level 4 is
        // bought in every row, and the last row shows that it does not open Sara's level 4.
        GameHarness h({{"CUR_TYPE", 1}, {"SaraCUR_LEVEL", 4}, {"4SaraTIPS1", c.first ? 1 : 0},
                       {"4SaraTIPS2", c.second ? 1 : 0}, {"4UndergroundTIPS1", 1}});
        ASSERT_NO_FATAL_FAILURE(showHud(h));
        Hud hud{h};
        EXPECT_EQ(hud.oneTag()->activeSelf(), !c.first);
        EXPECT_EQ(hud.twoTag()->activeSelf(), !c.second);
        // The second button follows the first tip alone; whether the second is bought changes just
        // its price tag.
        EXPECT_EQ(hud.twoButton()->button()->enabled(), c.first);
        EXPECT_EQ(hud.twoButton()->image()->color,
                  c.first ? engine::Color::white() : engine::Color::rgba8(153, 153, 153, 150));
    }
}

TEST(HudRefresh, TheVerdictDialogFollowsTheDesertIslandCounterInEveryWorld) {
    for (auto [saraLevel, y] : {std::pair{1, 0.0f}, {2, 180.0f}, {3, 0.0f}, {4, 80.0f}, {19, 80.0f}, {20, 0.0f}}) {
        // Underground is the current world throughout, and its own counter is left alone. The
        // dialog's height can therefore only come from Sara's counter: 2 gives 180, 4 and 19 give
        // 80, 20 gives 0.
        GameHarness h({{"CUR_TYPE", 2}, {"SaraCUR_LEVEL", saraLevel}});
        ASSERT_NO_FATAL_FAILURE(showHud(h));
        EXPECT_EQ(Hud{h}.verdict()->anchoredPosition(), engine::Vec2(0, y)) << saraLevel;
    }
}

TEST(HudRefresh, TheShownBalanceCountsToEachNewBalance) {
    GameHarness h({{"COIN", 35}});
    ASSERT_NO_FATAL_FAILURE(showHud(h));
    EXPECT_EQ(Hud{h}.coins(), "35");
    struct Case {
        int from, to;
    };
    // Up, down, and a balance of seven digits, which a float cannot count exactly.
    for (Case c : {Case{35, 55}, Case{55, 15}, Case{15, 9999999}}) {
        // The balance is written straight to the store, so the HUD has to notice it by itself
        // during its frames. The rows share one harness and form a chain: each starts from the
        // balance where the one before ended.
        h.store().set("COIN", c.to);
        h.stepSeconds(CoinCounter::kCountSeconds / 2);
        int midway = std::stoi(Hud{h}.coins());
        // Strictly between the two ends: halfway from 35 to 55 the text may show neither 35 nor
        // 55. This catches a jump as well as a count that has not started.
        EXPECT_GT(midway, std::min(c.from, c.to)) << c.to;
        EXPECT_LT(midway, std::max(c.from, c.to)) << c.to;
        h.stepSeconds(CoinCounter::kCountSeconds / 2);
        EXPECT_EQ(Hud{h}.coins(), std::to_string(c.to));
    }
}

TEST(HudRefresh, TheDialogsAreClosedAtFirstStartAndTheTipsBoxWhenTheHudHides) {
    GameHarness h;
    ASSERT_NO_FATAL_FAILURE(showHud(h));
    Hud hud{h};
    EXPECT_FALSE(hud.verdict()->activeSelf());
    EXPECT_EQ(hud.verdict()->localScale(), engine::Vec3(1, 1, 1));
    EXPECT_FALSE(hud.ui().TipsBox->activeSelf());
    // Opened by hand, so that its closing below can only come from the HUD being hidden.
    hud.ui().TipsBox->setActive(true);
    UIManager::Instance()->ShowStartUI();
    EXPECT_FALSE(hud.ui().TipsBox->activeSelf());
}

TEST(HudRefresh, ShowingTheHudRefreshesItAtOnce) {
    GameHarness h;
    ASSERT_NO_FATAL_FAILURE(showHud(h));
    UIManager::Instance()->ShowStartUI();
    // Changed while the HUD is hidden. No frame is stepped after it is shown again, so the new
    // number must come from the showing itself and not from a per-frame refresh.
    Data::SetCurType(LevelType::UnderSea);
    Data::SetCurLevel(6, LevelType::UnderSea);
    UIManager::Instance()->ShowGameIU();
    EXPECT_EQ(Hud{h}.level(), "LEVEL 6");
}
