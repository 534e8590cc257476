// Undersea level 4: the girl waits at a shut door. Its button works only
// while a finger drags the circle, so one finger holds and moves the circle
// while another presses the button; the door opens and she swims through.
// Nothing loses it.
#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class LevelC4 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;
    engine::Node* girlfinPos = nullptr;  // where she swims to, in the doorway
    engine::Node* door = nullptr;        // its own image is the shut door
    engine::Node* circle = nullptr;
    engine::Node* btn = nullptr;

    static void describe(engine::TypeBuilder<LevelC4>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    void _OnDragCircle();
    void _OnDragEndCircle();
    void ClickBtn();
    void LevelPass();

    engine::DragHandle* _qd = nullptr;
    engine::Button* button = nullptr;
    bool isCircleOK = false;  // the circle is being dragged right now
    bool isDoorOk = false;    // opened: once only
};

ENGINE_REGISTER(LevelC4);

namespace {

constexpr float kWalkSeconds = 0.5f;

}  // namespace

void LevelC4::describe(engine::TypeBuilder<LevelC4>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &LevelC4::girl).needs(K::Image);
    t.field("girlfinPos", &LevelC4::girlfinPos).required();
    t.field("door", &LevelC4::door).needs(K::Image);
    t.field("circle", &LevelC4::circle).needs(K::Drag);
    t.field("btn", &LevelC4::btn).needs(K::Button);
}

void LevelC4::onCreated() {
    _qd = circle->drag();
    button = btn->button();
    _qd->onDrag.removeAll();
    _qd->onDrag.add(this, [this] { _OnDragCircle(); });
    _qd->onDragEnd.add(this, [this] { _OnDragEndCircle(); });
    button->onClick.removeAll();
    button->onClick.add(this, [this] { ClickBtn(); });
}

void LevelC4::onStarted() { GameState::GameStart(); }

// Only a reported drag step counts: a finger resting on the circle does not.
void LevelC4::_OnDragCircle() { isCircleOK = true; }

void LevelC4::_OnDragEndCircle() { isCircleOK = false; }

void LevelC4::ClickBtn() {
    if (!isCircleOK || isDoorOk) return;
    isDoorOk = true;
    VibratorManager::Trigger(HapticTypes::LightImpact);
    door->image()->setEnabled(false);
    LevelPass();
    engine::tween::anchoredPos(*girl, girlfinPos->anchoredPosition(), kWalkSeconds).onComplete(this, [this] {
        girl->image()->setEnabled(false);
    });
}

void LevelC4::LevelPass() {
    engine::logInfo("游戏胜利！");
    LevelContract::LevelPass();
}
