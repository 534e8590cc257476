// Undersea level 8: after a countdown the girl sinks slowly; every tap
// anywhere makes her swim up for a while. Two fish swim to and fro across
// her way up: touching one, or the sea bottom, loses; reaching the surface wins.
#include <string>

#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class LevelC8 : public engine::Behaviour {
public:
    engine::Node* fishL = nullptr;       // swims right first; its template x is the left turning point
    engine::Node* fishR = nullptr;       // swims left first; its template x is the right turning point
    engine::Node* girl = nullptr;        // child 1 her rising picture, child 2 her sinking picture
    engine::Node* finPos = nullptr;      // the finish
    engine::Node* bttom = nullptr;       // the sea bottom
    engine::Text* NumberTxt = nullptr;   // the countdown
    float speedValue = 80;               // her rising speed while a tap is in effect, units per second

    static void describe(engine::TypeBuilder<LevelC8>& t);

protected:
    void onCreated() override;
    void onStarted() override;
    void onFrame() override;

private:
    // Steps the countdown; true once play runs.
    bool CountDown(float dt);
    void MoveFish(float dt);
    void CheckGirl();
    static void moveX(engine::Node& n, float dx);

    engine::Vec2 fishLPos;
    engine::Vec2 fishRPos;
    engine::Image* imgGirlUp = nullptr;
    engine::Image* imgGirlDown = nullptr;
    float timer = 1;          // left of the countdown step shown
    int count = 3;            // the number shown
    bool isGameSart = false;  // the countdown is over
    bool isGameOver = false;  // won or lost
    float speed = 40;         // the fish's speed; its sign is fishL's way
    float girlUpSpeed = 0;
    float girlDownSpeed = 20;
    float timer2 = 1;         // a free-running clock: a rise ends when it runs out
    bool isKeyDown = false;   // a rise is in effect
};

ENGINE_REGISTER(LevelC8);

namespace {

constexpr engine::Vec3 kFacing{0, 0, 0};
constexpr engine::Vec3 kTurned{0, 180, 0};

}  // namespace

void LevelC8::describe(engine::TypeBuilder<LevelC8>& t) {
    t.field("fishL", &LevelC8::fishL).required();
    t.field("fishR", &LevelC8::fishR).required();
    t.field("girl", &LevelC8::girl).required();
    t.field("finPos", &LevelC8::finPos).required();
    t.field("bttom", &LevelC8::bttom).required();
    t.field("NumberTxt", &LevelC8::NumberTxt).required();
    t.field("speedValue", &LevelC8::speedValue);
    t.find("@girl/#1", &LevelC8::imgGirlUp);
    t.find("@girl/#2", &LevelC8::imgGirlDown);
}

void LevelC8::onCreated() {
    fishLPos = fishL->anchoredPosition();
    fishRPos = fishR->anchoredPosition();
}

void LevelC8::onStarted() {
    NumberTxt->text = std::to_string(count);
    fishL->setAnchoredPosition({0, fishL->anchoredPosition().y});
    fishR->setAnchoredPosition({0, fishR->anchoredPosition().y});
    GameState::GameStart();
}

void LevelC8::onFrame() {
    float dt = scene().deltaTime();
    if (!CountDown(dt) || isGameOver) return;

    // The clock is never restarted by a tap, so a rise lasts until it next runs out.
    timer2 -= dt;
    if (timer2 <= 0 && isKeyDown) {
        girlUpSpeed = 0;
        isKeyDown = false;
        timer2 = 1;
    }
    if (scene().input().pointerDownThisFrame()) {
        VibratorManager::Trigger(HapticTypes::LightImpact);
        if (!isKeyDown) {
            isKeyDown = true;
            girlUpSpeed = speedValue;
        }
    }
    MoveFish(dt);
    float v = girlUpSpeed - girlDownSpeed;
    imgGirlDown->setEnabled(v <= 0);
    imgGirlUp->setEnabled(v > 0);
    girl->setAnchoredPosition(girl->anchoredPosition() + engine::Vec2{0, v * dt});
    CheckGirl();
}

// 3, 2, 1 and 0, a second each; play starts on the frame the 0 goes.
bool LevelC8::CountDown(float dt) {
    timer -= dt;
    if (isGameSart) return true;
    if (timer > 0) return false;
    if (count <= 0) {
        isGameSart = true;
        NumberTxt->setEnabled(false);
        return false;
    }
    count -= 1;
    NumberTxt->text = std::to_string(count);
    timer = 1;
    return false;
}

// fishL sweeps between the two turning points and fishR mirrors it about x = 0.
void LevelC8::MoveFish(float dt) {
    moveX(*fishL, speed * dt);
    moveX(*fishR, -speed * dt);
    float x = fishL->anchoredPosition().x;
    if (x + 1 <= fishRPos.x && x - 1 >= fishLPos.x) return;
    speed = -speed;
    bool fishLFacing = fishL->localRotation().y == 0;
    fishL->setLocalRotation(fishLFacing ? kTurned : kFacing);
    fishR->setLocalRotation(fishLFacing ? kFacing : kTurned);
}

// A fish or the bottom is tested first, so touching one and the finish at once loses.
void LevelC8::CheckGirl() {
    if (LevelContract::checkLimits(*girl, *fishL) || LevelContract::checkLimits(*girl, *fishR) ||
        LevelContract::checkLimits(*girl, *bttom)) {
        isGameOver = true;
        LevelContract::RestLevel();
    } else if (LevelContract::checkLimits(*finPos, *girl)) {
        isGameOver = true;
        engine::logInfo("游戏胜利！");
        LevelContract::LevelPass();
    }
}

void LevelC8::moveX(engine::Node& n, float dx) { n.setAnchoredPosition(n.anchoredPosition() + engine::Vec2{dx, 0}); }
