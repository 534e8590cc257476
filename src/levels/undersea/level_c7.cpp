// Undersea level 7: the girl is shut behind a gate, and the octopus swims
// after the lantern fish's light. Wherever the fish is let go, the octopus
// follows; let go in front of the gate, the fish swims to its resting place,
// the octopus after it, and the octopus at the gate opens it. Nothing loses it.
#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class LevelC7 : public engine::Behaviour {
public:
    engine::Node* octopus = nullptr;
    engine::Node* lanternFish = nullptr;
    engine::Node* lanternFishFin = nullptr;  // its x is the fish's resting place
    engine::Node* girl = nullptr;
    engine::Node* girlFinPos = nullptr;      // where she swims to once free
    engine::Node* door = nullptr;            // its own image shut, its child 1's open
    engine::Node* doorArea = nullptr;        // the water in front of the gate

    static void describe(engine::TypeBuilder<LevelC7>& t);

protected:
    void onCreated() override;
    void onStarted() override;
    void onFrame() override;

private:
    void _OnDragEndLanternFish();
    void OpenDoor();

    engine::DragHandle* _qdFish = nullptr;  // off while something swims after a drop
    engine::Image* imgDoorA = nullptr;
    engine::Image* imgDoorB = nullptr;
    bool isFinshOK = false;  // let go in front of the gate and sent to its resting place
    bool isDoorOk = false;
};

ENGINE_REGISTER(LevelC7);

namespace {

constexpr float kFollowSeconds = 0.4f;
constexpr float kRestSeconds = 1;
constexpr float kToTheGateSeconds = 0.8f;
constexpr float kOpenDelay = 0.5f;
constexpr float kSwimOutSeconds = 2;

}  // namespace

void LevelC7::describe(engine::TypeBuilder<LevelC7>& t) {
    using K = engine::ComponentKind;
    t.field("octopus", &LevelC7::octopus).required();
    t.field("lanternFish", &LevelC7::lanternFish).needs(K::Drag);
    t.field("lanternFishFin", &LevelC7::lanternFishFin).required();
    t.field("girl", &LevelC7::girl).required();
    t.field("girlFinPos", &LevelC7::girlFinPos).required();
    t.field("door", &LevelC7::door).needs(K::Image);
    t.field("doorArea", &LevelC7::doorArea).required();
    t.find("@door/#1", &LevelC7::imgDoorB);
}

void LevelC7::onCreated() {
    imgDoorA = door->image();
    _qdFish = lanternFish->drag();
    _qdFish->onDragEnd.removeAll();
    _qdFish->onDragEnd.add(this, [this] { _OnDragEndLanternFish(); });
}

void LevelC7::onStarted() { GameState::GameStart(); }

void LevelC7::_OnDragEndLanternFish() {
    if (!_qdFish->enabled()) return;
    _qdFish->setEnabled(false);
    if (!LevelContract::checkLimits(*lanternFish, *doorArea) || isFinshOK) {
        engine::tween::anchoredPos(*octopus, lanternFish->anchoredPosition(), kFollowSeconds).onComplete(this, [this] {
            _qdFish->setEnabled(true);
        });
        return;
    }
    // In front of the gate: the fish swims on to rest and stays there for good.
    engine::tween::anchoredX(*lanternFish, lanternFishFin->anchoredPosition().x, kRestSeconds).onComplete(this, [this] {
        isFinshOK = true;
        engine::tween::anchoredPos(*octopus, lanternFish->anchoredPosition(), kToTheGateSeconds);
    });
}

// The gate opens on the first frame the octopus reaches it, wherever it is in its swim.
void LevelC7::onFrame() {
    if (isDoorOk || !isFinshOK || !LevelContract::checkLimits(*octopus, *doorArea)) return;
    OpenDoor();
}

void LevelC7::OpenDoor() {
    isDoorOk = true;
    imgDoorA->setEnabled(false);
    imgDoorB->setEnabled(true);
    after(kOpenDelay, [this] {
        engine::tween::anchoredPos(*girl, girlFinPos->anchoredPosition(), kSwimOutSeconds);
        LevelContract::LevelPass();
    });
}
