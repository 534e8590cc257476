// Desert Island level 16: the girl stands on a wobbly post in the sea, and a
// native on the beach can throw her his pike. Spread two fingers on him to
// make him big enough (scale 1.5) before he throws and she is safe; thrown by
// a small native, the post tilts over and sinks with her.
#include <string>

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

class Level16 : public engine::Behaviour {
public:
    engine::Node* nativePeople = nullptr;  // pinch handle; child 0 idle, 1 throwing, 2 the pike
    engine::Node* girl = nullptr;          // child 0 where the pike lands, 1 idle, 2 happy
    engine::Node* wood = nullptr;          // tilts, drops and shrinks away
    engine::Node* woodPos = nullptr;       // its anchored y is where the wood drops to
    float speed = 50;                      // degrees per second of tilt

    void _OnShot();

    static void describe(engine::TypeBuilder<Level16>& t);

protected:
    void onStarted() override;
    void onFrame() override;

private:
    engine::Image* imgPeoIlde = nullptr;
    engine::Image* imgPeoShot = nullptr;
    engine::Node* pike = nullptr;
    engine::Node* pickPos = nullptr;
    engine::Image* imgGirlIlde = nullptr;
    engine::Image* imgGirlHapply = nullptr;
    bool isNativePeoOk = false;  // big enough, and his size is kept
    bool isFallStrat = false;    // the wood is tilting
};

ENGINE_REGISTER(Level16);

namespace {

constexpr float kBigEnough = 1.5f;
constexpr float kBuzzInterval = 0.1f;
constexpr float kFallenAngle = 45;
constexpr float kDropSeconds = 0.4f;
constexpr float kGone = 0.01f;
constexpr float kFlightSeconds = 0.1f;
constexpr float kDecideDelay = 0.2f;
constexpr engine::Vec3 kPikeInFlight{0, 0, 90};

}  // namespace

void Level16::describe(engine::TypeBuilder<Level16>& t) {
    using K = engine::ComponentKind;
    t.field("nativePeople", &Level16::nativePeople).needs(K::Pinch);
    t.field("girl", &Level16::girl).required();
    t.field("wood", &Level16::wood).required();
    t.field("woodPos", &Level16::woodPos).required();
    t.field("speed", &Level16::speed);
    t.find("@nativePeople/#0", &Level16::imgPeoIlde);
    t.find("@nativePeople/#1", &Level16::imgPeoShot);
    t.find("@nativePeople/#2", &Level16::pike).needs(K::Image);
    t.find("@girl/#0", &Level16::pickPos).needs(K::Image);
    t.find("@girl/#1", &Level16::imgGirlIlde);
    t.find("@girl/#2", &Level16::imgGirlHapply);
    t.method("_OnShot", &Level16::_OnShot);
}

void Level16::onStarted() { GameState::GameStart(); }

void Level16::onFrame() {
    if (!isNativePeoOk && nativePeople->localScale().x >= kBigEnough) {
        VibratorManager::Trigger(HapticTypes::LightImpact);
        nativePeople->pinch()->setEnabled(false);
        isNativePeoOk = true;
    }
    if (!isFallStrat) return;
    engine::Vec3 r = wood->rawLocalRotation();
    r.z += speed * scene().deltaTime();
    wood->setLocalRotation(r);
    VibratorManager::UpdateTrigger(HapticTypes::LightImpact, kBuzzInterval);
    float angle = wood->localRotation().z;
    engine::logInfo("--当前角度" + engine::logNumber(angle));
    if (angle < kFallenAngle) return;
    isFallStrat = false;
    engine::logInfo("开始旋转");
    engine::tween::anchoredY(*wood, woodPos->anchoredPosition().y, kDropSeconds).onComplete(this, [] {
        LevelContract::RestLevel();
    });
    engine::tween::scale(*wood, {kGone, kGone, kGone}, kDropSeconds);
}

void Level16::_OnShot() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    pike->setParent(girl, true);
    pike->setLocalRotation(kPikeInFlight);
    imgPeoShot->setEnabled(true);
    imgPeoIlde->setEnabled(false);
    engine::tween::anchoredPos(*pike, pickPos->anchoredPosition(), kFlightSeconds).onComplete(this, [this] {
        pike->image()->setEnabled(false);
        pickPos->image()->setEnabled(true);
        after(kDecideDelay, [this] {
            if (!isNativePeoOk) {
                isFallStrat = true;
                return;
            }
            imgGirlHapply->setEnabled(true);
            imgGirlIlde->setEnabled(false);
            engine::logInfo("游戏通过！");
            LevelContract::LevelPass();
        });
    });
}
