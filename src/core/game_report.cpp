/*
 * Collects the state, screen, world, level and coins into one GameReport for the caller.
 */
#include "core/game_report.h"

#include "core/data.h"
#include "core/game_state.h"
#include "core/ui_manager.h"
#include "engine/scene.h"

GameReport reportGame() {
    GameReport report;
    report.state = GameState::Name(GameState::CurrentState());
    report.screen = "None";
    // A search, not UIManager::Instance(): a report must not create anything.
    if (engine::Scene* scene = engine::Scene::current())
        if (UIManager* ui = scene->findActive<UIManager>()) report.screen = ui->ActiveScreenName();
    // The level and coin getters may store a repair if they meet a value out of range.
    LevelType world = Data::GetCurType();
    report.world = LevelTypeName(world);
    report.level = Data::GetCurLevel(world);
    report.coins = Data::GetCoin();
    return report;
}
