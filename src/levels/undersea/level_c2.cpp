// Undersea level 2: six puffed-up pufferfish hem the girl in. Every fish the
// dragged sea urchin touches deflates and shrinks; with all six flat she is
// free. Nothing loses it.
#include <array>
#include <string>

#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class LevelC2 : public engine::Behaviour {
public:
    engine::Node* Group = nullptr;    // the pufferfish, then anything draggable
    engine::Node* echinus = nullptr;  // the sea urchin

    static void describe(engine::TypeBuilder<LevelC2>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    static constexpr int kFish = 6;

    void _OnDragEchinus();
    void Deflate(engine::Node& fish);
    void LevelPass();

    // Each fish's own image is its puffed picture, its child 0's the deflated one.
    std::array<engine::Node*, kFish> globefishs{};
    int count = 0;  // fish deflated so far
    engine::DragHandle* _qd = nullptr;
};

ENGINE_REGISTER(LevelC2);

namespace {

constexpr float kShrinkSeconds = 0.4f;
constexpr engine::Vec3 kDeflated{0.5f, 0.5f, 0.5f};

bool puffed(const engine::Node* fish) { return fish && fish->image() && fish->image()->enabled(); }

}  // namespace

void LevelC2::describe(engine::TypeBuilder<LevelC2>& t) {
    using K = engine::ComponentKind;
    t.field("Group", &LevelC2::Group).required();
    t.field("echinus", &LevelC2::echinus).needs(K::Drag);
}

void LevelC2::onCreated() {
    // A child with a drag handle is no fish; one past the six has no entry.
    for (int i = 0; i < Group->childCount() && i < kFish; ++i)
        if (!Group->child(i)->drag()) globefishs[i] = Group->child(i);
    _qd = echinus->drag();
    _qd->onDrag.removeAll();
    _qd->onDrag.add(this, [this] { _OnDragEchinus(); });
}

void LevelC2::onStarted() { GameState::GameStart(); }

void LevelC2::_OnDragEchinus() {
    engine::logInfo("正在执行！" + std::to_string(count));
    if (count >= kFish) return;
    // One step may deflate several fish; it checks them all, even after the sixth.
    for (int i = 0; i < kFish; ++i) {
        engine::Node* fish = globefishs[i];
        if (!puffed(fish)) continue;
        engine::logInfo("正在执行！" + std::to_string(i));
        if (LevelContract::IsReduisArea(*fish, *echinus)) Deflate(*fish);
    }
}

void LevelC2::Deflate(engine::Node& fish) {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    fish.image()->setEnabled(false);
    if (engine::Node* flat = fish.child(0); flat && flat->image()) flat->image()->setEnabled(true);
    engine::tween::scale(fish, kDeflated, kShrinkSeconds);
    count += 1;
    if (count >= kFish) LevelPass();
}

void LevelC2::LevelPass() {
    engine::logInfo("游戏胜利！");
    LevelContract::LevelPass();
}
