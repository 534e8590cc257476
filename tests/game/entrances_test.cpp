// Dialogs and panels enter with a short slide or growth each time they are
// shown, and end where the template places them.
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "core/ui_manager.h"
#include "support/game_harness.h"

using testing_support::GameHarness;

namespace {

constexpr float kSettle = 0.4f;  // seconds: longer than any entrance

// A node's place and size, as the entrance leaves them.
struct Pose {
    engine::Vec2 position;
    engine::Vec3 scale;
    bool operator==(const Pose&) const = default;
};
Pose pose(const engine::Node& n) { return {n.anchoredPosition(), n.localScale()}; }

}  // namespace

TEST(Entrances, TheTipsDialogSlidesInEachTimeItOpens) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    UIManager::Instance()->ShowGameIU();
    h.step();
    const std::string hud = "Main/UIManager/GameUI";
    engine::Node* panel = h.node(hud + "/TipsBox/videoBox");
    engine::Node* watch = h.node(hud + "/TipsBox/WatchButton");
    for (int showing = 0; showing < 2; ++showing) {
        ASSERT_TRUE(h.tap(hud + "/BottomBar/VideoBtn"));
        Pose entering = pose(*panel);
        // The panel and its button move as one.
        EXPECT_FLOAT_EQ(panel->anchoredPosition().y - watch->anchoredPosition().y, 40 - (-250));
        h.stepSeconds(kSettle);
        EXPECT_EQ(pose(*panel), (Pose{{0, 40}, {1, 1, 1}})) << showing;
        EXPECT_FALSE(entering == pose(*panel)) << showing;
        EXPECT_EQ(watch->anchoredPosition(), engine::Vec2(0, -250));
        ASSERT_TRUE(h.tap(hud + "/TipsBox/CloseBtn"));
    }
}

TEST(Entrances, TheLevelPassedPanelGrowsIn) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    h.step();
    GameState::GamePass();
    h.step(2);
    engine::Node* panel = h.node("Main/UIManager/NextUI/GamePassPanel");
    ASSERT_TRUE(panel->activeInHierarchy());
    EXPECT_LT(panel->localScale().x, 1.0f);
    h.stepSeconds(kSettle);
    EXPECT_EQ(pose(*panel), (Pose{{0, -10}, {1, 1, 1}}));
}
