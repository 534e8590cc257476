#include "core/game_manager.h"

#include "core/game_state.h"
#include "core/level_manger.h"
#include "core/ui_manager.h"
#include "ui/game_ui.h"

ENGINE_REGISTER(GameManager);

void GameManager::describe(engine::TypeBuilder<GameManager>&) {}

void GameManager::onCreated() {
    scene().setTargetFrameRate(kFrameRate);
    GameState::GameNone();
    if (UIManager* ui = UIManager::Instance()) ui->ShowStartUI();
}

void GameManager::onFrame() {
    // Each state's actions repeat every frame until another actor moves the
    // state on (a level's first start, the pass sequence, a button).
    switch (GameState::CurrentState()) {
        case GameState::StateList::None:
            LevelManger::Instance()->SetReadLevelEnable(false);
            break;
        case GameState::StateList::Start:
            GameUI::Instance()->RefreshHud();
            break;
        case GameState::StateList::Pass:
            LevelManger::Instance()->SetReadLevelEnable(false);
            UIManager::Instance()->ShowNextUI();
            break;
        case GameState::StateList::Idle:
            break;
        case GameState::StateList::Load:
            // A failed load ends this frame's actions: no level node, no HUD.
            if (!LevelManger::Instance()->LoadLevel()) break;
            LevelManger::Instance()->SetReadLevelEnable(true);
            UIManager::Instance()->ShowGameIU();
            break;
    }
}
