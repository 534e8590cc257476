/*
 * Drives a booted game through its screens in one fixed order and calls the visitor with a name
 * for each state reached. The order matters, since each part starts from the screen the one before
 * left behind: start screen, level, level grid, pass panel. Most steps are taps on node paths
 * followed by a wait, while the verdicts and the pass are triggered by direct calls. A fatal
 * failure in a helper is passed up by its caller, which ends the tour there.
 */
#include "screen_tour.h"

#include <gtest/gtest.h>

#include "core/data.h"
#include "core/game_state.h"
#include "ui/game_ui.h"
#include "ui/scroll_center_on_item.h"

using testing_support::GameHarness;

namespace screen_tour {

namespace {

constexpr float kSettle = 1.0f;  // seconds: every slide, bounce and count is over
const std::string kStart = "Main/UIManager/StartUI";
const std::string kHud = "Main/UIManager/GameUI";

// A failed ASSERT returns from this function alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE
// to stop as well.
void tapAndSettle(GameHarness& h, const std::string& path, float seconds = kSettle) {
    ASSERT_TRUE(h.tap(path)) << path;
    h.stepSeconds(seconds);
}

void startScreen(GameHarness& h, const Visit& visit) {
    h.stepSeconds(kSettle);
    visit("start screen");
    ASSERT_NO_FATAL_FAILURE(tapAndSettle(h, kStart + "/SetBtn"));
    visit("settings");
    ASSERT_NO_FATAL_FAILURE(tapAndSettle(h, kStart + "/SetBtn"));
    const std::string card = kStart + "/Carousel/Viewport/Content/Underground";
    // Brings the card to the middle of the carousel before it is tapped.
    h.node(kStart + "/Carousel")->behaviour<ScrollCenterOnItem>()->CenterOnItem(h.node(card));
    h.stepSeconds(kSettle);
    // The note is read while it is shown.
    ASSERT_NO_FATAL_FAILURE(tapAndSettle(h, card + "/bg", 0.5f));
    visit("closed world");
}

void hud(GameHarness& h, const Visit& visit) {
    h.playLevel(LevelType::Sara, 1);
    h.stepSeconds(kSettle);
    visit("in a level");
    ASSERT_NO_FATAL_FAILURE(tapAndSettle(h, kHud + "/BottomBar/TwoTipsBtn", 0.5f));
    visit("tip 2 before tip 1");
    h.stepSeconds(3);  // the note is gone
    ASSERT_NO_FATAL_FAILURE(tapAndSettle(h, kHud + "/BottomBar/VideoBtn"));
    visit("coin video offer");
    ASSERT_NO_FATAL_FAILURE(tapAndSettle(h, kHud + "/TipsBox/CloseBtn"));
    // The tour's store starts without coins, so a balance is written before tip 1 is tapped.
    h.store().set("COIN", 20);
    ASSERT_NO_FATAL_FAILURE(tapAndSettle(h, kHud + "/BottomBar/OneTipsBtn"));
    visit("tip 1");
    ASSERT_NO_FATAL_FAILURE(tapAndSettle(h, kHud + "/TipsBox/tipsBox/GotItBtn"));
    GameUI& ui = *h.node(kHud)->behaviour<GameUI>();
    ui.OK();
    h.stepSeconds(kSettle);
    visit("win verdict");
    // Puts the win verdict away, so the loss verdict is visited on its own.
    ui.CloseYesOrNo();
    ui.No();
    h.stepSeconds(kSettle);
    visit("loss verdict");
    ui.CloseYesOrNo();
}

}  // namespace

std::map<std::string, int32_t> tourStore() { return {{"VibratorEnable", 0}}; }

void tour(GameHarness& h, const Visit& visit) {
    ASSERT_TRUE(h.boot()) << h.error();
    ASSERT_NO_FATAL_FAILURE(startScreen(h, visit));
    ASSERT_NO_FATAL_FAILURE(hud(h, visit));
    ASSERT_NO_FATAL_FAILURE(tapAndSettle(h, kHud + "/TopBar/LevelsBtn"));
    visit("level select");
    GameState::GamePass();
    h.stepSeconds(kSettle);
    visit("level passed");
}

// An inactive node ends the descent, so labels below it are skipped too. The root itself is
// visited if it has a label.
void eachLabel(const engine::Node& root, const std::function<void(const engine::Node&)>& visit) {
    if (!root.activeSelf()) return;
    if (root.text() && !root.text()->text.empty()) visit(root);
    for (int i = 0; i < root.childCount(); ++i) eachLabel(*root.child(i), visit);
}

}  // namespace screen_tour
