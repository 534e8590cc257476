// The main loop: each state's actions, the start of the game, and loads
// that cannot find their level.
#include <gtest/gtest.h>

#include "core/data.h"
#include "core/game_state.h"
#include "core/ui_manager.h"
#include "engine/input.h"
#include "spine_support.h"
#include "ui/game_ui.h"

using GS = GameState::StateList;
using spine_test::readLevel;
using spine_test::screen;
using spine_test::shownScreen;
using testing_support::GameHarness;

namespace {

// The main scene with the tiny level in Desert Island slot 1, played until
// the level has started.
void playTinyLevel(GameHarness& h) {
    ASSERT_TRUE(h.boot()) << h.error();
    spine_test::loader(h)->Saralevels[0] = spine_test::tinyLevel(h);
    h.step();
    h.playLevel(LevelType::Sara, 1);
    ASSERT_EQ(GameState::CurrentState(), GS::Start);
}

}  // namespace

TEST(StateMachine, StartsInNoneOnTheStartScreenAlone) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    EXPECT_EQ(GameState::CurrentState(), GS::None);
    EXPECT_EQ(shownScreen(h), "StartUI");
    EXPECT_EQ(h.scene().targetFrameRate(), 60);
    h.step(3);
    EXPECT_EQ(GameState::CurrentState(), GS::None);
    EXPECT_EQ(shownScreen(h), "StartUI");
    EXPECT_FALSE(readLevel(h)->activeSelf());
}

TEST(StateMachine, LoadInstantiatesTheLevelShowsTheHudAndTheLevelStartsNextFrame) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    spine_test::loader(h)->Saralevels[0] = spine_test::tinyLevel(h);
    Data::SetCurType(LevelType::Sara);
    GameState::GameLoad();
    h.step();
    EXPECT_EQ(GameState::CurrentState(), GS::Load);
    ASSERT_EQ(readLevel(h)->childCount(), 1);
    EXPECT_EQ(readLevel(h)->child(0)->name(), "TinyLevel");
    EXPECT_TRUE(readLevel(h)->activeSelf());
    EXPECT_EQ(shownScreen(h), "GameUI");
    EXPECT_TRUE(h.log().has("加载Sara类型的level1"));
    h.step();
    EXPECT_EQ(GameState::CurrentState(), GS::Start);
    h.step(5);
    EXPECT_EQ(readLevel(h)->childCount(), 1);
    EXPECT_EQ(h.log().count("加载Sara类型的level1"), 1);
}

// From a level being played, one frame in each state.
struct StateCase {
    GS state;
    bool levelShown;
    const char* screen;
};

class EachState : public ::testing::TestWithParam<StateCase> {};

TEST_P(EachState, RunsItsActions) {
    GameHarness h;
    ASSERT_NO_FATAL_FAILURE(playTinyLevel(h));
    engine::Ref<engine::Node> before(readLevel(h)->child(0));
    switch (GetParam().state) {
        case GS::None: GameState::GameNone(); break;
        case GS::Start: GameState::GameStart(); break;
        case GS::Pass: GameState::GamePass(); break;
        case GS::Idle: GameState::Idle(); break;
        case GS::Load: GameState::GameLoad(); break;
    }
    h.step();
    EXPECT_EQ(readLevel(h)->activeSelf(), GetParam().levelShown);
    EXPECT_EQ(shownScreen(h), GetParam().screen);
    // Only a load replaces the level; leaving it keeps the instance.
    ASSERT_EQ(readLevel(h)->childCount(), 1);
    EXPECT_EQ(before.get() == nullptr, GetParam().state == GS::Load);
}

INSTANTIATE_TEST_SUITE_P(StateMachine, EachState,
                         ::testing::Values(StateCase{GS::None, false, "GameUI"}, StateCase{GS::Start, true, "GameUI"},
                                           StateCase{GS::Pass, false, "NextUI"}, StateCase{GS::Idle, true, "GameUI"},
                                           StateCase{GS::Load, true, "GameUI"}));

TEST(StateMachine, StartRefreshesTheHudEveryFrame) {
    GameHarness h;
    ASSERT_NO_FATAL_FAILURE(playTinyLevel(h));
    engine::Text* levelTxt = screen(h, "GameUI")->behaviour<GameUI>()->levelTxt;
    EXPECT_EQ(levelTxt->text, "LEVEL 1");
    Data::SetCurLevel(7, LevelType::Sara);
    h.step();
    EXPECT_EQ(levelTxt->text, "LEVEL 7");
}

TEST(StateMachine, PassSetAgainOnTheShownPanelStaysPass) {
    GameHarness h;
    ASSERT_NO_FATAL_FAILURE(playTinyLevel(h));
    GameState::GamePass();
    h.step();
    ASSERT_EQ(shownScreen(h), "NextUI");
    // The panel ended the pass when it was enabled; it is not enabled again.
    GameState::GamePass();
    h.step(3);
    EXPECT_EQ(GameState::CurrentState(), GS::Pass);
    EXPECT_EQ(shownScreen(h), "NextUI");
    EXPECT_FALSE(readLevel(h)->activeSelf());
}

TEST(StateMachine, IdleLeavesScreensAndLevelNodeAsTheyAre) {
    GameHarness h;
    ASSERT_NO_FATAL_FAILURE(playTinyLevel(h));
    GameState::Idle();
    UIManager::Instance()->ShowLevelsUI();
    h.step(3);
    EXPECT_EQ(shownScreen(h), "LevelsUI");
    EXPECT_TRUE(readLevel(h)->activeSelf());
}

TEST(StateMachine, LoadOfAnEmptySlotStaysLoadAndTriesAgainEachFrame) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    spine_test::loader(h)->Saralevels.at(2) = {};  // a slot whose level is not written yet
    Data::SetCurType(LevelType::Sara);
    Data::SetCurLevel(3, LevelType::Sara);
    GameState::GameLoad();
    h.step(4);
    EXPECT_EQ(GameState::CurrentState(), GS::Load);
    EXPECT_EQ(h.log().count("加载Sara类型的level3"), 4);
    EXPECT_EQ(readLevel(h)->childCount(), 0);
    EXPECT_TRUE(h.log().errors.empty());
    EXPECT_EQ(shownScreen(h), "GameUI");
}

// A level number beyond its world (once written by --play Sara:21) used to
// keep the game in Load for good; it is read back as the world's last level.
TEST(StateMachine, AStoredLevelBeyondItsWorldIsRepairedAndTheWorldPlays) {
    GameHarness h({{"CUR_TYPE", 2}, {"UndergroundCUR_LEVEL", 25}});
    ASSERT_TRUE(h.boot()) << h.error();
    GameState::GameLoad();
    h.step(3);
    EXPECT_EQ(GameState::CurrentState(), GS::Start);
    EXPECT_EQ(h.log().count("加载Underground类型的level12"), 1);
    EXPECT_EQ(h.store().get("UndergroundCUR_LEVEL"), 12);
    EXPECT_EQ(h.log().errors.size(), 1u);
    EXPECT_EQ(readLevel(h)->childCount(), 1);
    EXPECT_EQ(shownScreen(h), "GameUI");
}
