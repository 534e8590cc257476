// @TITLE@: what the girl's trouble is, what the player touches, and what
// wins or loses the level (two or three lines, as a new player would say it).
#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class @NAME@ : public engine::Behaviour {
public:
    // Fields the template sets, then the handlers it binds.
    engine::Node* girl = nullptr;

    void _OnClickGirl();

    static void describe(engine::TypeBuilder<@NAME@>& t);

protected:
    void onStarted() override;

private:
    bool isGameOver = false;  // won
};

ENGINE_REGISTER(@NAME@);

namespace {

constexpr float kCheerSeconds = 0.3f;

}  // namespace

void @NAME@::describe(engine::TypeBuilder<@NAME@>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &@NAME@::girl).needs(K::Image);
    t.method("_OnClickGirl", &@NAME@::_OnClickGirl);
}

void @NAME@::onStarted() {
    GameState::GameStart();
    isGameOver = false;
}

void @NAME@::_OnClickGirl() {
    if (isGameOver) return;
    VibratorManager::Trigger(HapticTypes::LightImpact);
    isGameOver = true;
    engine::tween::scale(*girl, {1.2f, 1.2f, 1}, kCheerSeconds).onComplete(this, [] {
        engine::logInfo("游戏胜利！");
        LevelContract::LevelPass();
    });
}
