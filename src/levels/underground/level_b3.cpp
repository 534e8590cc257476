// Underground level 3: coins sit in a jar over an empty cart, held in by a
// sideways pin; an upright pin stands in that pin's way and a stone in the
// upright pin's. Tap the stone to bits, pull the upright pin, then the
// sideways one, and the coins drop into the cart. A blocked pin shakes its
// blocker and springs back.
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

class LevelB3 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;        // child 0 unhappy, child 1 happy
    engine::Node* car = nullptr;         // child 0: the load, hidden until the coins drop
    engine::Node* coin = nullptr;        // every child a coin picture
    engine::Node* pinUp = nullptr;       // the upright pin: moved by the finger, reports its pulls
    engine::Node* pinUpPos = nullptr;    // where it goes when pulled out
    engine::Node* pinLeft = nullptr;     // the sideways pin, likewise
    engine::Node* pinLeftPos = nullptr;
    engine::Node* stone = nullptr;       // button; its children are its stages, the first shown

    void _OnDragUpPin();
    void _OnDragLeftPin();

    static void describe(engine::TypeBuilder<LevelB3>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    void OnClickStone();
    void ChangeStone();
    void GetAllCoin();
    // A blocked pin pulled out of its place shakes what blocks it and springs back.
    void Rebound(engine::Node& pin, engine::Vec2 home, engine::Node& blocker, engine::Vec2 strength);

    engine::Image* girlUnhapplyImg = nullptr;
    engine::Image* girlHapplyImg = nullptr;
    engine::Image* carLoadedImg = nullptr;
    engine::Button* stoneBtn = nullptr;
    engine::Vec2 oldPinUpPos;
    engine::Vec2 oldPinLeftPos;
    int curr = 0;                // the stone's stage now shown
    bool isStoneRemove = false;  // the stone has crumbled away
    bool isPinUpRemove = false;  // the upright pin is out
};

ENGINE_REGISTER(LevelB3);

namespace {

constexpr float kStoneDelay = 0.2f;
constexpr float kBlockedDistance = 10;  // a pin pulled further than this hits its blocker
constexpr float kShakeSeconds = 0.5f;
constexpr int kShakeVibrato = 1;
constexpr float kShakeRandomness = 90;
constexpr int kReboundLoops = 2;
constexpr float kReboundSeconds = 0.2f;
constexpr float kReboundRest = 0.6f;  // after springing back, before it can be pulled again
constexpr float kPullSeconds = 0.2f;
constexpr float kCoinsDropDelay = 1;

// The pin follows the finger only while it reports its pulls: a pin the level
// is moving, or no longer watches, cannot be dragged out of place unseen.
void setPullable(engine::Node& pin, bool on) {
    pin.swipe()->setEnabled(on);
    pin.drag()->setEnabled(on);
}

}  // namespace

void LevelB3::describe(engine::TypeBuilder<LevelB3>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &LevelB3::girl).required();
    t.field("car", &LevelB3::car).required();
    t.field("coin", &LevelB3::coin).required();
    t.field("pinUp", &LevelB3::pinUp).needs(K::Swipe, K::Drag);
    t.field("pinUpPos", &LevelB3::pinUpPos).required();
    t.field("pinLeft", &LevelB3::pinLeft).needs(K::Swipe, K::Drag);
    t.field("pinLeftPos", &LevelB3::pinLeftPos).required();
    t.field("stone", &LevelB3::stone).needs(K::Button);
    t.find("@girl/#0", &LevelB3::girlUnhapplyImg);
    t.find("@girl/#1", &LevelB3::girlHapplyImg);
    t.find("@car/#0", &LevelB3::carLoadedImg);
    t.find("@stone", &LevelB3::stoneBtn);
    t.method("_OnDragUpPin", &LevelB3::_OnDragUpPin);
    t.method("_OnDragLeftPin", &LevelB3::_OnDragLeftPin);
}

void LevelB3::onCreated() {
    oldPinUpPos = pinUp->anchoredPosition();
    oldPinLeftPos = pinLeft->anchoredPosition();
    stoneBtn->onClick.removeAll();
    stoneBtn->onClick.add(this, [this] { OnClickStone(); });
}

void LevelB3::onStarted() {
    girlHapplyImg->setEnabled(false);
    girlUnhapplyImg->setEnabled(true);
    GameState::GameStart();
}

void LevelB3::OnClickStone() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    after(kStoneDelay, [this] {
        ChangeStone();
        engine::logInfo("执行变换");
    });
}

void LevelB3::ChangeStone() {
    int n = stone->childCount();
    engine::Image* p = curr < n ? stone->child(curr)->image() : nullptr;
    if (!p) return;  // a stage without a picture, or none left: nothing to change
    if (curr + 1 == n) {
        p->setEnabled(false);
        isStoneRemove = true;
        return;
    }
    if (!p->enabled()) return;
    p->setEnabled(false);
    curr += 1;
    if (engine::Image* next = stone->child(curr)->image()) next->setEnabled(true);
}

void LevelB3::Rebound(engine::Node& pin, engine::Vec2 home, engine::Node& blocker, engine::Vec2 strength) {
    VibratorManager::Trigger(HapticTypes::MediumImpact);
    setPullable(pin, false);
    engine::tween::shakePosition(blocker, kShakeSeconds, strength, kShakeVibrato, kShakeRandomness).loops(kReboundLoops);
    engine::Node* moved = &pin;
    engine::tween::anchoredPos(pin, home, kReboundSeconds).loops(kReboundLoops).onComplete(this, [this, moved] {
        after(kReboundRest, [moved] { setPullable(*moved, true); });
    });
}

void LevelB3::_OnDragUpPin() {
    if (!isStoneRemove) {
        if (engine::distance(pinUp->anchoredPosition(), oldPinUpPos) > kBlockedDistance)
            Rebound(*pinUp, oldPinUpPos, *stone, {0, 10});
        return;
    }
    setPullable(*pinUp, false);
    engine::tween::anchoredPos(*pinUp, pinUpPos->anchoredPosition(), kPullSeconds).onComplete(this, [this] {
        isPinUpRemove = true;
    });
}

void LevelB3::_OnDragLeftPin() {
    if (!isPinUpRemove) {
        if (engine::distance(pinLeft->anchoredPosition(), oldPinLeftPos) > kBlockedDistance)
            Rebound(*pinLeft, oldPinLeftPos, *pinUp, {10, 0});
        return;
    }
    setPullable(*pinLeft, false);
    engine::tween::anchoredPos(*pinLeft, pinLeftPos->anchoredPosition(), kPullSeconds).onComplete(this, [this] {
        after(kCoinsDropDelay, [this] {
            engine::logInfo("游戏胜利！");
            GetAllCoin();
            girlHapplyImg->setEnabled(true);
            girlUnhapplyImg->setEnabled(false);
            LevelContract::LevelPass();
        });
    });
}

void LevelB3::GetAllCoin() {
    for (int i = 0; i < coin->childCount(); ++i)
        if (engine::Image* img = coin->child(i)->image()) img->setEnabled(false);
    carLoadedImg->setEnabled(true);
}
