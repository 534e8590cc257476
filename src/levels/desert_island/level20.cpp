// Desert Island level 20: the girl waits on the island for rescue. Drag the
// stick onto its spot in the fire pit, then rub it with swipes back and forth
// until it catches fire: the smoke is seen by a passing plane, which flies in.
// Nothing loses the level.
#include <string>

#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/value.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class Level20 : public engine::Behaviour {
public:
    engine::Node* plane = nullptr;   // small and far away until it arrives at scale 1
    engine::Node* planeP = nullptr;  // where it arrives
    engine::Image* notiteImg = nullptr;  // the plane has seen the smoke
    engine::Image* smokingImg = nullptr;
    engine::Image* fireImg = nullptr;
    engine::Image* idleGirlImg = nullptr;
    engine::Image* happlyGirlImg = nullptr;
    engine::Node* wood = nullptr;   // drag and swipe handles; children 0 and 1 its two rubbing pictures
    engine::Node* woodP = nullptr;  // its spot: where it settles, and how it is turned
    float speed = 0;                // strokes so far

    void _OnDragEndWood();
    void _OnSwipeWood(const engine::Gesture& swipe);

    static void describe(engine::TypeBuilder<Level20>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    void Ignite();

    engine::Image* rubA = nullptr;
    engine::Image* rubB = nullptr;
    engine::Vec2 woodOldPos;
};

ENGINE_REGISTER(Level20);

namespace {

constexpr float kMoveSeconds = 0.2f;
constexpr int kStrokesBeforeFire = 40;  // the fire comes with the next one
constexpr float kSmokeDelay = 0.2f;
constexpr float kNoticeDelay = 0.2f;
constexpr float kTurnDelay = 0.5f;
constexpr float kFlightSeconds = 1;

}  // namespace

void Level20::describe(engine::TypeBuilder<Level20>& t) {
    using K = engine::ComponentKind;
    t.field("plane", &Level20::plane).required();
    t.field("planeP", &Level20::planeP).required();
    t.field("notiteImg", &Level20::notiteImg).required();
    t.field("smokingImg", &Level20::smokingImg).required();
    t.field("fireImg", &Level20::fireImg).required();
    t.field("idleGirlImg", &Level20::idleGirlImg).required();
    t.field("happlyGirlImg", &Level20::happlyGirlImg).required();
    t.field("wood", &Level20::wood).needs(K::Drag, K::Swipe);
    t.field("woodP", &Level20::woodP).required();
    t.field("speed", &Level20::speed);
    t.find("@wood/#0", &Level20::rubA);
    t.find("@wood/#1", &Level20::rubB);
    t.method("_OnDragEndWood", &Level20::_OnDragEndWood);
    t.method("_OnSwipeWood", &Level20::_OnSwipeWood);
}

void Level20::onCreated() {
    notiteImg->setEnabled(false);
    smokingImg->setEnabled(false);
    idleGirlImg->setEnabled(true);
    happlyGirlImg->setEnabled(false);
    woodOldPos = wood->anchoredPosition();
    wood->drag()->setEnabled(true);
    wood->swipe()->setEnabled(false);
}

void Level20::onStarted() { GameState::GameStart(); }

void Level20::_OnDragEndWood() {
    engine::DragHandle* handle = wood->drag();
    if (!handle->enabled()) return;
    handle->setEnabled(false);
    if (!LevelContract::checkLimits(*wood, *woodP)) {
        engine::tween::anchoredPos(*wood, woodOldPos, kMoveSeconds).onComplete(this, [this] {
            wood->drag()->setEnabled(true);
        });
        return;
    }
    // It settles at its angle, then into place; from then on only rubbing.
    VibratorManager::Trigger(HapticTypes::LightImpact);
    engine::tween::rotation(*wood, woodP->localRotation(), kMoveSeconds).onComplete(this, [this] {
        engine::tween::anchoredPos(*wood, woodP->anchoredPosition(), kMoveSeconds).onComplete(this, [this] {
            wood->swipe()->setEnabled(true);
        });
    });
}

void Level20::_OnSwipeWood(const engine::Gesture& swipe) {
    engine::logInfo(engine::swipeDirectionName(swipe.direction));
    VibratorManager::Trigger(HapticTypes::LightImpact);
    speed += 1;
    bool odd = static_cast<int>(speed) % 2 == 1;
    rubA->setEnabled(!odd);
    rubB->setEnabled(odd);
    if (speed > kStrokesBeforeFire) Ignite();
}

void Level20::Ignite() {
    VibratorManager::Trigger(HapticTypes::MediumImpact);
    wood->swipe()->setEnabled(false);
    fireImg->setEnabled(true);
    after(kSmokeDelay, [this] {
        smokingImg->setEnabled(true);
        after(kNoticeDelay, [this] {
            notiteImg->setEnabled(true);
            after(kTurnDelay, [this] {
                notiteImg->setEnabled(false);
                engine::tween::scale(*plane, {1, 1, 1}, kFlightSeconds);
                engine::tween::anchoredPos(*plane, planeP->anchoredPosition(), kFlightSeconds).onComplete(this, [this] {
                    happlyGirlImg->setEnabled(true);
                    idleGirlImg->setEnabled(false);
                    LevelContract::LevelPass();
                });
            });
        });
    });
}
