// Underground level 6: the girl is stuck down a pit; a stone holds back a
// pool beside it. Tap the box for the hammer, lay it on the stone and keep
// working the stone until it breaks; the water pours in and she swims up
// with it. The other loose stone only ever slides back.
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

class LevelB6 : public engine::Behaviour {
public:
    engine::Node* stone = nullptr;            // swipe handle; its children are its stages, the first shown
    engine::Node* water = nullptr;            // grows in height
    engine::Node* girl = nullptr;             // child 0 unhappy, child 1 swimming
    engine::Image* happlyGirlImg = nullptr;
    engine::Node* box = nullptr;              // button; child 0 closed, child 1 open
    engine::Node* hammer = nullptr;           // drag handle; its rectangle is what must cover the stone
    engine::Node* hammerFinPos = nullptr;     // where the hammer lands when the box opens
    engine::Node* stone2 = nullptr;           // a loose stone that always slides back

    void OnClickBox();
    void OnSwiTest(const engine::Gesture& swipe);
    void _OnDragEndStone();
    void OnDragTest();

    static void describe(engine::TypeBuilder<LevelB6>& t);

protected:
    void onCreated() override;
    void onStarted() override;
    void onFrame() override;

private:
    void OnClickStone();

    engine::Image* unhapplyGirlImg = nullptr;
    engine::Image* swimingGirlImg = nullptr;
    engine::Image* boxAImg = nullptr;
    engine::Image* boxBImg = nullptr;
    engine::Button* boxBtn = nullptr;
    engine::Vec2 stone2OldPos;
    int count = 0;             // the stone's stage now shown
    bool isOpenWater = false;  // the stone is gone and the water rises
    float number = 0.5f;       // seconds of hammering this stage still needs
};

ENGINE_REGISTER(LevelB6);

namespace {

constexpr float kGrowSeconds = 0.2f;
constexpr float kFlySeconds = 0.3f;
constexpr float kStageSeconds = 0.5f;
constexpr float kRiseSpeed = 40;         // units of water height per second
constexpr float kSwimDepth = 5 * 0.125f;  // of her height, before she floats
constexpr float kFullHeight = 340;
constexpr float kReturnSeconds = 0.2f;

}  // namespace

void LevelB6::describe(engine::TypeBuilder<LevelB6>& t) {
    using K = engine::ComponentKind;
    t.field("stone", &LevelB6::stone).needs(K::Swipe);
    t.field("water", &LevelB6::water).required();
    t.field("girl", &LevelB6::girl).required();
    t.field("happlyGirlImg", &LevelB6::happlyGirlImg).required();
    t.field("box", &LevelB6::box).needs(K::Button);
    t.field("hammer", &LevelB6::hammer).needs(K::Drag);
    t.field("hammerFinPos", &LevelB6::hammerFinPos).required();
    t.field("stone2", &LevelB6::stone2).needs(K::Drag);
    t.find("@girl/#0", &LevelB6::unhapplyGirlImg);
    t.find("@girl/#1", &LevelB6::swimingGirlImg);
    t.find("@box/#0", &LevelB6::boxAImg);
    t.find("@box/#1", &LevelB6::boxBImg);
    t.find("@box", &LevelB6::boxBtn);
    t.method("OnClickBox", &LevelB6::OnClickBox);
    t.method("OnSwiTest", &LevelB6::OnSwiTest);
    t.method("_OnDragEndStone", &LevelB6::_OnDragEndStone);
    t.method("OnDragTest", &LevelB6::OnDragTest);
}

void LevelB6::onCreated() {
    boxBtn->onClick.removeAll();
    boxBtn->onClick.add(this, [this] { OnClickBox(); });
    stone2OldPos = stone2->anchoredPosition();
}

void LevelB6::onStarted() {
    hammer->drag()->setEnabled(false);
    GameState::GameStart();
}

void LevelB6::OnClickBox() {
    boxBtn->setEnabled(false);
    boxAImg->setEnabled(false);
    boxBImg->setEnabled(true);
    engine::logInfo("单击S");
    engine::tween::scale(*hammer, {1, 1, 1}, kGrowSeconds);
    engine::tween::anchoredPos(*hammer, hammerFinPos->anchoredPosition(), kFlySeconds).onComplete(this, [this] {
        hammer->drag()->setEnabled(true);
    });
}

// Only reports with the hammer over the stone's middle count; each stage
// needs half a second of its own.
void LevelB6::OnSwiTest(const engine::Gesture& swipe) {
    engine::logInfo("正在...");
    if (!LevelContract::IsInArea(*hammer, stone->anchoredPosition())) return;
    engine::logInfo("满足条件！");
    number -= swipe.deltaTime;
    if (number > 0) return;
    VibratorManager::Trigger(HapticTypes::LightImpact);
    engine::logInfo("成功！");
    OnClickStone();
    number = kStageSeconds;
}

void LevelB6::OnClickStone() {
    int stages = stone->childCount();
    engine::Image* shown = count < stages ? stone->child(count)->image() : nullptr;
    if (!shown || !shown->enabled()) return;
    shown->setEnabled(false);
    count += 1;
    if (count < stages) {
        if (engine::Image* next = stone->child(count)->image()) next->setEnabled(true);
        return;
    }
    isOpenWater = true;
    VibratorManager::Trigger(HapticTypes::MediumImpact);
    stone->swipe()->setEnabled(false);
}

void LevelB6::onFrame() {
    if (!isOpenWater) return;
    float rise = kRiseSpeed * scene().deltaTime();
    water->setSize(water->size() + engine::Vec2{0, rise});
    if (!(water->size().y > girl->size().y * kSwimDepth)) return;
    swimingGirlImg->setEnabled(true);
    unhapplyGirlImg->setEnabled(false);
    girl->setAnchoredPosition(girl->anchoredPosition() + engine::Vec2{0, rise});
    if (water->size().y < kFullHeight) return;
    isOpenWater = false;
    swimingGirlImg->setEnabled(false);
    happlyGirlImg->setEnabled(true);
    LevelContract::LevelPass();
}

void LevelB6::_OnDragEndStone() {
    engine::DragHandle* handle = stone2->drag();
    if (!handle->enabled()) return;
    handle->setEnabled(false);
    engine::tween::anchoredPos(*stone2, stone2OldPos, kReturnSeconds).onComplete(this, [this] {
        stone2->drag()->setEnabled(true);
    });
}

void LevelB6::OnDragTest() { engine::logInfo("正在拖拽"); }
