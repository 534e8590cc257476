// Desert Island level 19: a girl hangs high on a rope beside a wild man.
// Drop the tub on the wild man, then the cord on its hook to lower her, then
// the arrow on the bow: it cuts the rope and she is down. Lowered while he is
// awake she is caught; shot at before she is lowered, the arrow hits her.
#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class Level19 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;          // children 2 to 5: idle, scared, hit and happy pictures
    engine::Node* girlCord = nullptr;      // her rope: grows as she goes down
    float newPosY = -50;                   // where the cord lowers her to
    engine::Node* nativePeople = nullptr;  // child 0 awake, child 1 knocked out
    engine::Node* peopleBath = nullptr;    // the tub landing on him, hidden at first
    engine::Node* peopleBathP = nullptr;   // where that tub ends, and how it is turned
    engine::Node* bath = nullptr;          // drag handle
    engine::Node* bathP = nullptr;
    engine::Node* arrow = nullptr;  // drag handle
    engine::Node* arrowP = nullptr;   // the bow: where the arrow is placed, and how it is turned
    engine::Node* arrowP2 = nullptr;  // where it flies with her still high: into her
    engine::Node* arrowP3 = nullptr;  // where it flies with her lowered: through the rope
    engine::Node* cord = nullptr;     // drag handle and image
    engine::Node* cordP = nullptr;

    void _OnDragEnd();
    void _OnDragCord();

    static void describe(engine::TypeBuilder<Level19>& t);

protected:
    void onCreated() override;
    void onStarted() override;
    void onFrame() override;

private:
    void DropArrow();
    void DropBath();
    void Shoot();
    void OnChlickCord();
    // At least 2 units from where it rested: a real drop, not a touch.
    static bool isCheckMove(const engine::Node& tag1, engine::Vec2 oldPos);
    void SendBack(engine::Node* n, engine::Vec2 home);

    engine::Image* girlIdle = nullptr;
    engine::Image* girlScare = nullptr;
    engine::Image* girldie = nullptr;
    engine::Image* girlHapply = nullptr;
    engine::Image* nativeIdle = nullptr;
    engine::Image* nativeDie = nullptr;
    float oldHeight = 0;
    float oldPosY = 0;
    engine::Vec2 bathOldPos, arrowOldPos, cordOldPos;
    bool isArrowOk = false;  // on the bow
    bool isCordOk = false;   // she has been lowered
    bool isBathOk = false;   // the wild man is knocked out
};

ENGINE_REGISTER(Level19);

namespace {

constexpr float kMoveSeconds = 0.2f;
constexpr float kShotDelay = 0.2f;
constexpr float kDropSeconds = 0.4f;
constexpr float kGroundY = -100;
constexpr float kLoweredDelay = 0.2f;
constexpr float kMinMove = 2;
constexpr engine::Vec3 kKnockedDown{0, 0, -90};

}  // namespace

void Level19::describe(engine::TypeBuilder<Level19>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &Level19::girl).required();
    t.field("girlCord", &Level19::girlCord).needs(K::Image);
    t.field("newPosY", &Level19::newPosY);
    t.field("nativePeople", &Level19::nativePeople).required();
    t.field("peopleBath", &Level19::peopleBath).needs(K::Image);
    t.field("peopleBathP", &Level19::peopleBathP).required();
    t.field("bath", &Level19::bath).needs(K::Drag, K::Image);
    t.field("bathP", &Level19::bathP).required();
    t.field("arrow", &Level19::arrow).needs(K::Drag);
    t.field("arrowP", &Level19::arrowP).required();
    t.field("arrowP2", &Level19::arrowP2).required();
    t.field("arrowP3", &Level19::arrowP3).required();
    t.field("cord", &Level19::cord).needs(K::Drag, K::Image);
    t.field("cordP", &Level19::cordP).required();
    t.find("@girl/#2", &Level19::girlIdle);
    t.find("@girl/#3", &Level19::girlScare);
    t.find("@girl/#4", &Level19::girldie);
    t.find("@girl/#5", &Level19::girlHapply);
    t.find("@nativePeople/#0", &Level19::nativeIdle);
    t.find("@nativePeople/#1", &Level19::nativeDie);
    t.method("_OnDragEnd", &Level19::_OnDragEnd);
    t.method("_OnDragCord", &Level19::_OnDragCord);
}

void Level19::onCreated() {
    oldPosY = girl->anchoredPosition().y;
    oldHeight = girlCord->size().y;
    arrowOldPos = arrow->anchoredPosition();
    bathOldPos = bath->anchoredPosition();
    cordOldPos = cord->anchoredPosition();
}

void Level19::onStarted() { GameState::GameStart(); }

void Level19::onFrame() {
    // The rope grows by exactly as much as she has gone down.
    girlCord->setSize({girlCord->size().x, oldHeight + (oldPosY - girl->anchoredPosition().y)});
}

void Level19::_OnDragEnd() {
    // One handler for both: while the arrow is off its rest and not placed,
    // any drop counts as the arrow's.
    if (!arrow->drag()->enabled() && !bath->drag()->enabled()) return;
    if (!isArrowOk && isCheckMove(*arrow, arrowOldPos)) DropArrow();
    else if (!isBathOk && isCheckMove(*bath, bathOldPos)) DropBath();
}

void Level19::DropArrow() {
    arrow->drag()->setEnabled(false);
    if (!LevelContract::checkLimits(*arrow, *arrowP)) {
        SendBack(arrow, arrowOldPos);
        return;
    }
    isArrowOk = true;
    engine::tween::rotation(*arrow, arrowP->localRotation(), kMoveSeconds);
    engine::tween::anchoredPos(*arrow, arrowP->anchoredPosition(), kMoveSeconds).onComplete(this, [this] {
        after(kShotDelay, [this] { Shoot(); });
    });
}

void Level19::DropBath() {
    bath->drag()->setEnabled(false);
    if (!LevelContract::checkLimits(*bath, *bathP)) {
        SendBack(bath, bathOldPos);
        return;
    }
    VibratorManager::Trigger(HapticTypes::LightImpact);
    bath->image()->setEnabled(false);
    isBathOk = true;
    peopleBath->image()->setEnabled(true);
    nativeIdle->setEnabled(false);
    nativeDie->setEnabled(true);
    engine::tween::rotation(*nativePeople, kKnockedDown, kMoveSeconds);
    engine::tween::localRotation(*peopleBath, peopleBathP->localRotation(), kMoveSeconds);
    engine::tween::anchoredPos(*peopleBath, peopleBathP->anchoredPosition(), kMoveSeconds).onComplete(this, [] {
        engine::logInfo("砸晕野人！");
    });
}

void Level19::Shoot() {
    if (isCordOk) {
        VibratorManager::Trigger(HapticTypes::LightImpact);
        girlCord->image()->setEnabled(false);
        engine::tween::anchoredPos(*arrow, arrowP3->anchoredPosition(), kMoveSeconds).onComplete(this, [this] {
            engine::tween::anchoredY(*girl, kGroundY, kDropSeconds).onComplete(this, [this] {
                girlIdle->setEnabled(false);
                girlHapply->setEnabled(true);
                LevelContract::LevelPass();
            });
        });
        return;
    }
    engine::tween::anchoredPos(*arrow, arrowP2->anchoredPosition(), kMoveSeconds).onComplete(this, [this] {
        VibratorManager::Trigger(HapticTypes::LightImpact);
        girldie->setEnabled(true);
        girlIdle->setEnabled(false);
        LevelContract::RestLevel();
    });
}

void Level19::_OnDragCord() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    cord->drag()->setEnabled(false);
    if (!LevelContract::checkLimits(*cord, *cordP)) {
        SendBack(cord, cordOldPos);
        return;
    }
    cord->image()->setEnabled(false);
    OnChlickCord();
}

void Level19::OnChlickCord() {
    engine::tween::anchoredY(*girl, newPosY, kMoveSeconds).onComplete(this, [this] {
        isCordOk = true;
        after(kLoweredDelay, [this] {
            if (isBathOk) return;  // he is out: nothing more until the shot
            girlScare->setEnabled(true);
            girlIdle->setEnabled(false);
            engine::logInfo("游戏失败！");
            LevelContract::RestLevel();
        });
    });
}

bool Level19::isCheckMove(const engine::Node& tag1, engine::Vec2 oldPos) {
    return engine::distance(tag1.anchoredPosition(), oldPos) >= kMinMove;
}

void Level19::SendBack(engine::Node* n, engine::Vec2 home) {
    engine::tween::anchoredPos(*n, home, kMoveSeconds).onComplete(this, [n] { n->drag()->setEnabled(true); });
}
