// The level-select screen: the grid of the current world rebuilt from the
// progress store at each showing, its three looks, the centring on the
// current level, the grid's height, and the taps that play a level.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/data.h"
#include "core/game_state.h"
#include "core/ui_manager.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "support/game_harness.h"
#include "ui/coin_counter.h"

using GS = GameState::StateList;
using testing_support::GameHarness;

namespace {

constexpr const char* kScreen = "Main/UIManager/LevelsUI";
constexpr const char* kGrid = "Main/UIManager/LevelsUI/Scroll/Viewport/LevelGroup";
constexpr const char* kViewport = "Main/UIManager/LevelsUI/Scroll/Viewport";
constexpr engine::Color kReachable = engine::Color::rgba8(63, 123, 215, 255);
constexpr engine::Color kAhead = engine::Color::rgba8(125, 125, 125, 255);

std::map<std::string, int32_t> progress(LevelType world, int passed, int current) {
    std::string name = LevelTypeName(world);
    return {{"CUR_TYPE", static_cast<int32_t>(world) + 1},
            {name + "MAXPASS_LEVEL", passed},
            {name + "CUR_LEVEL", current}};
}

// Stands in for the HUD's level-select button, so the grid opens from a
// click in the input phase as in the game; the items of its first start
// have started two frames later.
void openGrid(GameHarness& h) {
    constexpr const char* kButton = "OpenLevels";
    if (!h.node(kButton)) {
        engine::Node& n = h.scene().createNode(kButton);
        n.setAnchoredPosition({-480, -900});  // a corner the grid leaves free
        n.addImage();
        n.addButton().onClick.add(nullptr, [] { UIManager::Instance()->ShowLevelsUI(); });
    }
    ASSERT_TRUE(h.tap(kButton));
    h.step(2);
}

void bootAndOpen(GameHarness& h) {
    ASSERT_TRUE(h.boot()) << h.error();
    h.step();
    openGrid(h);
}

engine::Node* grid(GameHarness& h) { return h.node(kGrid); }
std::string itemPath(int level) { return std::string(kGrid) + "/ItemLevels" + std::to_string(level); }

// 'P' passed, 'N' next to play, 'A' ahead, '?' a look that is none of them.
char lookOf(engine::Node& item) {
    engine::Node* ahead = item.find("UnLockIcon");
    engine::Node* reachable = item.find("LockIcon");
    const engine::Color colour = item.find("number")->text()->color;
    if (ahead->activeSelf() && !reachable->activeSelf() && colour == kAhead) return 'A';
    if (!ahead->activeSelf() && reachable->activeSelf() && colour == kReachable)
        return reachable->child(0)->image()->enabled() ? 'P' : 'N';
    return '?';
}

std::string looks(GameHarness& h) {
    std::string out;
    for (int i = 0; i < grid(h)->childCount(); ++i) out += lookOf(*grid(h)->child(i));
    return out;
}

// How far the item's middle lies from the viewport's middle, in canvas units.
float offCentre(GameHarness& h, int level) {
    engine::Node* item = h.node(itemPath(level));
    engine::Node* view = h.node(kViewport);
    engine::Vec3 a = item->localToWorld(item->rectMin() + item->size() / 2);
    engine::Vec3 b = view->localToWorld(view->rectMin() + view->size() / 2);
    return std::fabs(a.y - b.y);
}

float scrollY(GameHarness& h) { return h.node("Main/UIManager/LevelsUI/Scroll")->scroll()->normalizedPosition().y; }

}  // namespace

struct LookCase {
    LevelType world;
    int passed, current;
    std::string looks;
};

class LevelSelectLooks : public ::testing::TestWithParam<LookCase> {};

TEST_P(LevelSelectLooks, MarkEachItemPassedNextOrAhead) {
    const LookCase& c = GetParam();
    GameHarness h(progress(c.world, c.passed, c.current));
    bootAndOpen(h);
    EXPECT_EQ(looks(h), c.looks);
    for (int i = 0; i < grid(h)->childCount(); ++i) {
        engine::Node* item = grid(h)->child(i);
        EXPECT_EQ(item->name(), "ItemLevels" + std::to_string(i + 1));
        EXPECT_EQ(item->find("number")->text()->text, std::to_string(i + 1));
    }
    EXPECT_TRUE(h.log().errors.empty()) << h.log().errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Progress, LevelSelectLooks,
    ::testing::Values(LookCase{LevelType::Sara, 3, 4, "PPPN" + std::string(16, 'A')},
                      // Replaying an earlier level: the next to play is the larger of passed and current.
                      LookCase{LevelType::Sara, 5, 2, "PPPPN" + std::string(15, 'A')},
                      LookCase{LevelType::Sara, 20, 20, std::string(20, 'P')},
                      LookCase{LevelType::Underground, 0, 1, "N" + std::string(11, 'A')},
                      LookCase{LevelType::UnderSea, 8, 3, std::string(8, 'P')}));

TEST(LevelSelect, EachItemLogsTheProgressItWasBuiltFromOnce) {
    GameHarness h(progress(LevelType::Sara, 3, 4));
    bootAndOpen(h);
    h.step(5);
    // The first showing builds the grid twice (enable, then first start);
    // only the items that stay get started.
    EXPECT_EQ(h.log().count("最大解锁关卡3"), 20);
    EXPECT_EQ(h.log().count("最大关卡20"), 20);
    EXPECT_EQ(h.log().count("当前关卡4"), 20);
}

TEST(LevelSelect, CentresTheCurrentLevelAsFarAsTheGridScrolls) {
    // Level 4 is in the top row: the grid stays at its top.
    GameHarness top(progress(LevelType::Sara, 3, 4));
    bootAndOpen(top);
    top.stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(scrollY(top), 1);

    // Level 18 is in the fifth row: it glides to the middle.
    GameHarness low(progress(LevelType::Sara, 17, 18));
    bootAndOpen(low);
    EXPECT_GT(offCentre(low, 18), 100);
    low.stepSeconds(0.5f);
    EXPECT_LT(offCentre(low, 18), 1);
    EXPECT_LT(scrollY(low), 1);
}

TEST(LevelSelect, EveryShowingRebuildsTheGridFromTheStore) {
    GameHarness h(progress(LevelType::Sara, 17, 18));
    bootAndOpen(h);
    h.stepSeconds(0.5f);
    ASSERT_TRUE(h.tap(std::string(kScreen) + "/BackBtn"));
    EXPECT_FALSE(grid(h)->activeSelf());

    // Replaying an earlier level: the grid centres the current level, the
    // next-to-play look stays on the level after the highest passed.
    Data::SetCurLevel(14, LevelType::Sara);
    openGrid(h);
    h.stepSeconds(0.5f);
    EXPECT_EQ(looks(h), std::string(16, 'P') + "NAAA");
    EXPECT_LT(offCentre(h, 14), 1);

    // Another world: its own count and progress; its three rows need no scrolling.
    ASSERT_TRUE(h.tap(std::string(kScreen) + "/BackBtn"));
    Data::SetCurType(LevelType::Underground);
    Data::SetMaxPassLevel(9, LevelType::Underground);
    Data::SetCurLevel(10, LevelType::Underground);
    openGrid(h);
    h.stepSeconds(0.5f);
    EXPECT_EQ(looks(h), std::string(9, 'P') + "NAA");
    EXPECT_EQ(grid(h)->child(11)->name(), "ItemLevels12");
    EXPECT_FLOAT_EQ(scrollY(h), 1);
    EXPECT_TRUE(h.log().errors.empty()) << h.log().errors.front();
}

struct HeightCase {
    int levels;
    int rows;
};

TEST(LevelSelect, TheGridIsOneRowHighForEveryTwoLevels) {
    for (HeightCase c : {HeightCase{20, 10}, HeightCase{7, 3}, HeightCase{12, 6}, HeightCase{1, 0}}) {
        GameHarness h(progress(LevelType::Sara, 0, 1));
        ASSERT_TRUE(h.boot()) << h.error();
        h.step();
        Data::SetMaxLevel(c.levels, LevelType::Sara);
        const engine::GridLayout& layout = *grid(h)->grid();
        float row = layout.cellSize.y + layout.spacing.y;

        UIManager::Instance()->ShowLevelsUI();
        // The first enabling comes before the row height is known.
        EXPECT_EQ(grid(h)->size().y, 0) << c.levels;
        h.step();
        EXPECT_EQ(grid(h)->size().y, row * static_cast<float>(c.rows)) << c.levels;
        EXPECT_EQ(grid(h)->childCount(), c.levels) << c.levels;
    }
}

TEST(LevelSelect, FromTheHudTappingAnItemAheadStillPlaysIt) {
    GameHarness h(progress(LevelType::Sara, 3, 4));
    ASSERT_TRUE(h.boot()) << h.error();
    h.playLevel(LevelType::Sara, 4);
    ASSERT_TRUE(h.tap("Main/UIManager/GameUI/TopBar/LevelsBtn"));
    h.stepSeconds(0.5f);
    ASSERT_TRUE(h.node(kScreen)->activeSelf());
    ASSERT_EQ(lookOf(*h.node(itemPath(9))), 'A');

    h.haptics().pulses.clear();
    ASSERT_TRUE(h.tap(itemPath(9)));
    EXPECT_EQ(h.haptics().pulses, std::vector<engine::HapticKind>{engine::HapticKind::LightImpact});
    EXPECT_EQ(Data::GetCurLevel(LevelType::Sara), 9);
    EXPECT_TRUE(h.log().has("加载关卡！9"));
    // The main loop loads it in the same frame and shows the HUD again.
    EXPECT_TRUE(h.log().has("加载Sara类型的level9"));
    EXPECT_EQ(Data::GetMaxPassLevel(LevelType::Sara), 3);
    EXPECT_TRUE(h.node("Main/UIManager/GameUI")->activeSelf());
    EXPECT_FALSE(h.node(kScreen)->activeSelf());
}

TEST(LevelSelect, ShowsTheCoinsAndGoesBackWithoutAPulse) {
    std::map<std::string, int32_t> store = progress(LevelType::Sara, 3, 4);
    store["COIN"] = 45;
    GameHarness h(store);
    bootAndOpen(h);
    EXPECT_EQ(h.node(std::string(kScreen) + "/Tips/TipsTxt")->text()->text, "45");

    h.haptics().pulses.clear();
    ASSERT_TRUE(h.tap(std::string(kScreen) + "/BackBtn"));
    EXPECT_TRUE(h.haptics().pulses.empty());
    EXPECT_TRUE(h.node("Main/UIManager/StartUI")->activeSelf());
    EXPECT_FALSE(h.node(kScreen)->activeSelf());
    EXPECT_EQ(GameState::CurrentState(), GS::None);

    Data::UpCoin(CoinType::video);
    openGrid(h);
    h.stepSeconds(CoinCounter::kCountSeconds);  // the shown balance counts up to the new one
    EXPECT_EQ(h.node(std::string(kScreen) + "/Tips/TipsTxt")->text()->text, "65");
}
