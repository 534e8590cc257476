// The HUD's refresh: level number and title, the tip buttons and the
// verdict dialog's place; the coin balance each frame.
#include <gtest/gtest.h>

#include "core/data.h"
#include "core/ui_manager.h"
#include "services/string_class.h"
#include "spine_support.h"

using testing_support::GameHarness;

namespace {

constexpr const char* kHud = "Main/UIManager/GameUI/";

struct Hud {
    GameHarness& h;
    engine::Node* at(const std::string& path) const { return h.node(kHud + path); }
    std::string text(const std::string& path) const { return at(path)->text()->text; }
};

// Boots with the given progress and shows the HUD.
void showHud(GameHarness& h) {
    ASSERT_TRUE(h.boot()) << h.error();
    UIManager::Instance()->ShowGameIU();
    h.step();
}

}  // namespace

TEST(HudRefresh, ShowsTheCurrentLevelWithNoTipBought) {
    GameHarness h({{"CUR_TYPE", 1}, {"SaraCUR_LEVEL", 3}});
    showHud(h);
    Hud hud{h};
    EXPECT_EQ(hud.text("TopBar/levelTxt"), "LEVEL 3");
    EXPECT_EQ(hud.text("TopBar/levelTipsTxt"), StringClass::stringDict.at(9));
    EXPECT_TRUE(hud.at("OneTipsBtn/OneTipsTxt")->activeSelf());
    EXPECT_TRUE(hud.at("TwoTipsBtn/TwoTipsTxt")->activeSelf());
    EXPECT_FALSE(hud.at("TwoTipsBtn")->button()->enabled());
    EXPECT_EQ(hud.at("TwoTipsBtn")->image()->color, engine::Color::rgba8(153, 153, 153, 150));
}

TEST(HudRefresh, TheTitleIsTheLevelsTextOfItsWorld) {
    GameHarness h({{"CUR_TYPE", 2}, {"UndergroundCUR_LEVEL", 2}});
    showHud(h);
    EXPECT_EQ(Hud{h}.text("TopBar/levelTipsTxt"), StringClass::stringDict.at(85));
    EXPECT_EQ(Hud{h}.text("TopBar/levelTxt"), "LEVEL 2");
}

TEST(HudRefresh, BoughtTipsHideTheirPriceTagsAndOpenTheSecondButton) {
    struct Case {
        bool first, second;
    };
    for (Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        GameHarness h({{"CUR_TYPE", 1}, {"SaraCUR_LEVEL", 4}, {"4SaraTIPS1", c.first ? 1 : 0},
                       {"4SaraTIPS2", c.second ? 1 : 0}, {"4UndergroundTIPS1", 1}});
        showHud(h);
        Hud hud{h};
        EXPECT_EQ(hud.at("OneTipsBtn/OneTipsTxt")->activeSelf(), !c.first);
        EXPECT_EQ(hud.at("TwoTipsBtn/TwoTipsTxt")->activeSelf(), !c.second);
        EXPECT_EQ(hud.at("TwoTipsBtn")->button()->enabled(), c.first);
        EXPECT_EQ(hud.at("TwoTipsBtn")->image()->color,
                  c.first ? engine::Color::white() : engine::Color::rgba8(153, 153, 153, 150));
    }
}

TEST(HudRefresh, TheVerdictDialogFollowsTheDesertIslandCounterInEveryWorld) {
    for (auto [saraLevel, y] : {std::pair{1, 0.0f}, {2, 180.0f}, {3, 0.0f}, {4, 80.0f}, {19, 80.0f}, {20, 0.0f}}) {
        GameHarness h({{"CUR_TYPE", 2}, {"SaraCUR_LEVEL", saraLevel}});
        showHud(h);
        EXPECT_EQ(Hud{h}.at("YesOrNo")->anchoredPosition(), engine::Vec2(0, y)) << saraLevel;
    }
}

TEST(HudRefresh, TheCoinBalanceIsWrittenEveryFrame) {
    GameHarness h({{"COIN", 35}});
    showHud(h);
    EXPECT_EQ(Hud{h}.text("TopBar/Coins/TipsTxt"), "35");
    h.store().set("COIN", 55);
    h.step();
    EXPECT_EQ(Hud{h}.text("TopBar/Coins/TipsTxt"), "55");
}

TEST(HudRefresh, TheDialogsAreClosedAtFirstStartAndTheTipsBoxWhenTheHudHides) {
    GameHarness h;
    showHud(h);
    Hud hud{h};
    EXPECT_FALSE(hud.at("YesOrNo")->activeSelf());
    EXPECT_EQ(hud.at("YesOrNo")->localScale(), engine::Vec3(1, 1, 1));
    EXPECT_FALSE(hud.at("TipsBox")->activeSelf());
    hud.at("TipsBox")->setActive(true);
    UIManager::Instance()->ShowStartUI();
    EXPECT_FALSE(hud.at("TipsBox")->activeSelf());
}

TEST(HudRefresh, ShowingTheHudRefreshesItAtOnce) {
    GameHarness h;
    showHud(h);
    UIManager::Instance()->ShowStartUI();
    Data::SetCurType(LevelType::UnderSea);
    Data::SetCurLevel(6, LevelType::UnderSea);
    UIManager::Instance()->ShowGameIU();
    EXPECT_EQ(Hud{h}.text("TopBar/levelTxt"), "LEVEL 6");
}
