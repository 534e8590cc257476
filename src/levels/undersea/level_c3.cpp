// Undersea level 3: a shark closes in on the girl. Pushing the dragged sea
// urchin against the inkfish makes it squirt: the ink grows as it flies into
// the shark's eyes. Nothing loses it.
#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class LevelC3 : public engine::Behaviour {
public:
    engine::Node* echinus = nullptr;    // the sea urchin
    engine::Node* inkfish = nullptr;
    engine::Node* ink = nullptr;        // scaled down beside the inkfish in the template
    engine::Node* inkFinPos = nullptr;  // where the ink flies to

    static void describe(engine::TypeBuilder<LevelC3>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    void _OnDragEchinus();
    void LevelPass();

    engine::DragHandle* _qd = nullptr;
    bool isInkOk = false;  // squirted: once only
};

ENGINE_REGISTER(LevelC3);

namespace {

constexpr float kGrowSeconds = 0.4f;
constexpr float kFlySeconds = 0.5f;
constexpr engine::Vec3 kFullSize{1, 1, 1};

}  // namespace

void LevelC3::describe(engine::TypeBuilder<LevelC3>& t) {
    using K = engine::ComponentKind;
    t.field("echinus", &LevelC3::echinus).needs(K::Drag);
    t.field("inkfish", &LevelC3::inkfish).required();
    t.field("ink", &LevelC3::ink).required();
    t.field("inkFinPos", &LevelC3::inkFinPos).required();
}

void LevelC3::onCreated() {
    _qd = echinus->drag();
    _qd->onDrag.removeAll();
    _qd->onDrag.add(this, [this] { _OnDragEchinus(); });
}

void LevelC3::onStarted() { GameState::GameStart(); }

void LevelC3::_OnDragEchinus() {
    if (!LevelContract::checkLimits(*echinus, *inkfish) || isInkOk) return;
    VibratorManager::Trigger(HapticTypes::MediumImpact);
    isInkOk = true;
    engine::tween::scale(*ink, kFullSize, kGrowSeconds);
    engine::tween::anchoredPos(*ink, inkFinPos->anchoredPosition(), kFlySeconds).onComplete(this, [this] {
        LevelPass();
    });
}

void LevelC3::LevelPass() {
    engine::logInfo("游戏胜利！");
    LevelContract::LevelPass();
}
