// Underground level 2: a boy is stuck in a cobweb and his sister worries
// beside him. Tap the box and a pair of shears springs out; keep them moving
// over the boy for half a second of dragging and the web is cut.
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

class LevelB2 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;     // child 0 unhappy, child 1 happy
    engine::Node* box = nullptr;      // button; child 0 closed, child 1 open
    engine::Node* shears = nullptr;   // drag handle, off while they sit in the box
    engine::Node* shearsB = nullptr;  // where they land when the box opens
    engine::Node* boy = nullptr;      // his rectangle is where the shears cut; child 0 before, child 1 after

    void OnClickBox();
    void _OnDragShears(const engine::Gesture& drag);
    void _OnDragEndShears();

    static void describe(engine::TypeBuilder<LevelB2>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    engine::Image* girlHapplyImg = nullptr;
    engine::Image* girlUnhapplyImg = nullptr;
    engine::Image* boxAImg = nullptr;
    engine::Image* boxBImg = nullptr;
    engine::Button* boxBtn = nullptr;
    engine::Image* boyAImg = nullptr;
    engine::Image* boyBImg = nullptr;
    engine::Vec2 oldShearsBPos;
    float number = 0.5f;  // seconds of cutting still needed; never reset
};

ENGINE_REGISTER(LevelB2);

namespace {

constexpr float kGrowSeconds = 0.2f;
constexpr float kFlySeconds = 0.3f;
constexpr float kReturnSeconds = 0.2f;

}  // namespace

void LevelB2::describe(engine::TypeBuilder<LevelB2>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &LevelB2::girl).required();
    t.field("box", &LevelB2::box).needs(K::Button);
    t.field("shears", &LevelB2::shears).needs(K::Drag, K::Image);
    t.field("shearsB", &LevelB2::shearsB).required();
    t.field("boy", &LevelB2::boy).required();
    t.find("@girl/#0", &LevelB2::girlUnhapplyImg);
    t.find("@girl/#1", &LevelB2::girlHapplyImg);
    t.find("@box/#0", &LevelB2::boxAImg);
    t.find("@box/#1", &LevelB2::boxBImg);
    t.find("@box", &LevelB2::boxBtn);
    t.find("@boy/#0", &LevelB2::boyAImg);
    t.find("@boy/#1", &LevelB2::boyBImg);
    t.method("OnClickBox", &LevelB2::OnClickBox);
    t.method("_OnDragShears", &LevelB2::_OnDragShears);
    t.method("_OnDragEndShears", &LevelB2::_OnDragEndShears);
}

void LevelB2::onCreated() {
    oldShearsBPos = shearsB->anchoredPosition();
    boxBtn->onClick.removeAll();
    boxBtn->onClick.add(this, [this] { OnClickBox(); });
}

void LevelB2::onStarted() { GameState::GameStart(); }

void LevelB2::OnClickBox() {
    boxBtn->setEnabled(false);
    boxAImg->setEnabled(false);
    boxBImg->setEnabled(true);
    engine::tween::scale(*shears, {1, 1, 1}, kGrowSeconds);
    engine::tween::anchoredPos(*shears, shearsB->anchoredPosition(), kFlySeconds).onComplete(this, [this] {
        shears->drag()->setEnabled(true);
    });
}

void LevelB2::_OnDragShears(const engine::Gesture& drag) {
    if (!LevelContract::IsInArea(*boy, shears->anchoredPosition())) return;
    engine::logInfo("正在....");
    engine::logInfo("满足条件！");
    number -= drag.deltaTime;
    if (number > 0) return;
    VibratorManager::Trigger(HapticTypes::LightImpact);
    engine::logInfo("成功！");
    // Off for good: no more drag steps, and the drop that follows does nothing.
    shears->drag()->setEnabled(false);
    shears->image()->setEnabled(false);
    boyBImg->setEnabled(true);
    boyAImg->setEnabled(false);
    girlHapplyImg->setEnabled(true);
    girlUnhapplyImg->setEnabled(false);
    engine::logInfo("游戏通过！");
    LevelContract::LevelPass();
}

void LevelB2::_OnDragEndShears() {
    engine::DragHandle* handle = shears->drag();
    if (!handle->enabled()) return;
    // Off while they glide back: the handle doubles as the "still moving" flag.
    handle->setEnabled(false);
    engine::tween::anchoredPos(*shears, oldShearsBPos, kReturnSeconds).onComplete(this, [this] {
        shears->drag()->setEnabled(true);
    });
}
