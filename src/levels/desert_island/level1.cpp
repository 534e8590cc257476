// Desert Island level 1: a girl adrift in a sail boat. Tapping the
// weathercock turns the wind round, tapping the sail opens or furls it; the
// open sail decides the level by the way the wind blows.
#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class level1 : public engine::Behaviour {
public:
    void _OnClickWeathercock();
    void _OnClickSail();

    static void describe(engine::TypeBuilder<level1>& t);

protected:
    void onStarted() override;
    void onFrame() override;

private:
    void SailHome();
    void BlownAway();

    // Found by name when the level is made.
    engine::Node* boat = nullptr;
    engine::Node* girl = nullptr;
    engine::Node* girlHapply = nullptr;
    engine::Node* sailOpen = nullptr;
    engine::Node* sailClose = nullptr;
    engine::Node* weathercock = nullptr;
    engine::Node* wind = nullptr;

    bool isWeathercockRight = false;  // wind, weathercock (and open sail) mirrored
    bool isSailOpen = false;          // true 0.3 s after the sail is opened
    bool isGameOver = false;          // won
    bool isFail = false;              // lost
};

ENGINE_REGISTER(level1);

namespace {

constexpr float kSailFillSeconds = 0.3f;  // an opened sail takes the wind after this
constexpr float kMoveSeconds = 0.5f;
constexpr float kIslandX = 0;
constexpr float kAdriftX = -334;
constexpr engine::Vec3 kAdriftScale{0.1f, 0.1f, 1};
constexpr engine::Vec3 kFacing{0, 0, 0};
constexpr engine::Vec3 kMirrored{0, -180, 0};  // a half turn about the vertical axis

void showPicture(engine::Node* n, bool on) { n->image()->setEnabled(on); }

}  // namespace

void level1::describe(engine::TypeBuilder<level1>& t) {
    using K = engine::ComponentKind;
    t.find("boat", &level1::boat);
    t.find("boat/gril", &level1::girl).needs(K::Image);
    t.find("boat/happlygril", &level1::girlHapply).needs(K::Image);
    t.find("boat/Sail/SailOpen", &level1::sailOpen).needs(K::Image);
    t.find("boat/Sail/SailClose", &level1::sailClose).needs(K::Image);
    t.find("weathercockBtn/weathercock", &level1::weathercock);
    t.find("wind", &level1::wind);
    t.method("_OnClickWeathercock", &level1::_OnClickWeathercock);
    t.method("_OnClickSail", &level1::_OnClickSail);
}

void level1::onStarted() {
    GameState::GameStart();
    isGameOver = false;
    isFail = false;
}

void level1::_OnClickWeathercock() {
    if (isGameOver || isFail) return;
    VibratorManager::Trigger(HapticTypes::LightImpact);
    isWeathercockRight = !isWeathercockRight;
    engine::Vec3 facing = isWeathercockRight ? kMirrored : kFacing;
    weathercock->setLocalRotation(facing);
    wind->setLocalRotation(facing);
    // A sail still filling keeps the way it was opened.
    if (isSailOpen) sailOpen->setLocalRotation(facing);
}

void level1::_OnClickSail() {
    if (isGameOver || isFail) return;
    VibratorManager::Trigger(HapticTypes::LightImpact);
    if (isSailOpen) {
        showPicture(sailOpen, false);
        showPicture(sailClose, true);
        isSailOpen = false;
        return;
    }
    // Not yet counted as open, so a second tap opens it again (with its own delay).
    showPicture(sailClose, false);
    showPicture(sailOpen, true);
    sailOpen->setLocalRotation(isWeathercockRight ? kMirrored : kFacing);
    after(kSailFillSeconds, [this] { isSailOpen = true; });
}

void level1::onFrame() {
    if (isGameOver || isFail || !isSailOpen) return;
    if (isWeathercockRight) SailHome();
    else BlownAway();
}

void level1::SailHome() {
    isGameOver = true;
    engine::tween::anchoredX(*boat, kIslandX, kMoveSeconds).onComplete(this, [this] {
        showPicture(girl, false);
        showPicture(girlHapply, true);
        engine::logInfo("游戏成功！");
        LevelContract::LevelPass();
    });
}

void level1::BlownAway() {
    isFail = true;
    engine::tween::scale(*boat, kAdriftScale, kMoveSeconds);
    engine::tween::anchoredX(*boat, kAdriftX, kMoveSeconds).onComplete(this, [] {
        engine::logInfo("游戏失败！");
        LevelContract::RestLevel();
    });
}
