// Underground level 8: a girl shut in behind a shutter door with no power.
// Swipe the switch lever down to turn it on, then swipe the shutter up: it
// rolls up and she is free. Nothing loses it.
#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/value.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class LevelB8 : public engine::Behaviour {
public:
    engine::Node* handle = nullptr;  // the lever; its parent "Switch" takes the swipes
    engine::Node* door = nullptr;    // the shutter, shrinking in height while it rolls up
    engine::Node* girl = nullptr;    // child 0 unhappy, child 1 happy

    void _OnSwipeDown(const engine::Gesture& swipe);
    void _OnSwipeUpDoor(const engine::Gesture& swipe);

    static void describe(engine::TypeBuilder<LevelB8>& t);

protected:
    void onStarted() override;
    void onFrame() override;

private:
    engine::Image* girlUnhapplyImg = nullptr;
    engine::Image* girlHapplyImg = nullptr;
    engine::SwipeHandle* switchSwipe = nullptr;    // on the lever's parent
    engine::EventTrigger* switchTrigger = nullptr;  // on the lever's parent: reports its swipes

    bool isSwitchOK = false;  // thrown; cleared once the door is up, which stops it
    bool isOpenDoor = false;  // swiped up and rolling
};

ENGINE_REGISTER(LevelB8);

namespace {

constexpr float kRollSpeed = 100;  // units of height per second
constexpr float kOpenHeight = 10;  // at or below this the door is up
const engine::Vec3 kLeverThrown{180, 0, 0};

}  // namespace

void LevelB8::describe(engine::TypeBuilder<LevelB8>& t) {
    using K = engine::ComponentKind;
    t.field("handle", &LevelB8::handle).required();
    t.field("door", &LevelB8::door).needs(K::Swipe);
    t.field("girl", &LevelB8::girl).required();
    t.find("@girl/#0", &LevelB8::girlUnhapplyImg);
    t.find("@girl/#1", &LevelB8::girlHapplyImg);
    t.find("Switch", &LevelB8::switchSwipe);
    t.find("Switch", &LevelB8::switchTrigger);
    t.method("_OnSwipeDown", &LevelB8::_OnSwipeDown);
    t.method("_OnSwipeUpDoor", &LevelB8::_OnSwipeUpDoor);
}

void LevelB8::onStarted() { GameState::GameStart(); }

void LevelB8::_OnSwipeDown(const engine::Gesture& swipe) {
    engine::logInfo("ok...");
    if (swipe.direction != engine::SwipeDirection::Down) return;
    engine::logInfo("ok");
    handle->setLocalRotation(kLeverThrown);
    switchTrigger->setEnabled(false);
    VibratorManager::Trigger(HapticTypes::LightImpact);
    isSwitchOK = true;
}

void LevelB8::_OnSwipeUpDoor(const engine::Gesture& swipe) {
    if (swipe.direction != engine::SwipeDirection::Up || !isSwitchOK) return;
    switchSwipe->setEnabled(false);
    door->swipe()->setEnabled(false);
    VibratorManager::Trigger(HapticTypes::LightImpact);
    isOpenDoor = true;
}

void LevelB8::onFrame() {
    if (!isOpenDoor || !isSwitchOK) return;
    door->setSize(door->size() - engine::Vec2{0, kRollSpeed * scene().deltaTime()});
    if (door->size().y > kOpenHeight) return;
    isSwitchOK = false;
    girlUnhapplyImg->setEnabled(false);
    girlHapplyImg->setEnabled(true);
    LevelContract::LevelPass();
}
