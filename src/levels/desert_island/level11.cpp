// Desert Island level 11: the girl's raft is sinking under a load of apples.
// Each apple dragged off falls into the sea and the raft rides higher; once
// every apple is gone, a tap on the monkey swings its tail down and she
// leaps up to it. Nothing loses: while apples remain the tail only swings.
#include <array>
#include <vector>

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

class level11 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;
    engine::Node* finalyGirl = nullptr;       // the girl at her final place, hidden until she lands
    std::vector<engine::Node*> girlPos;       // entry k: where she stands with k apples left
    std::vector<engine::Node*> apples;        // at most 5; child 0 of each is its picture
    engine::Node* wood = nullptr;             // child k: the raft with k apples left
    engine::Node* sea = nullptr;              // apples fall to its height
    engine::Button* monkeyBtn = nullptr;
    engine::Node* monkeyTailA = nullptr;      // the tail at rest
    engine::Node* monkeyTailB = nullptr;      // the tail swinging

    void _OnDragEndApple();

    static void describe(engine::TypeBuilder<level11>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    void OnClickMonkey();
    void AppleDrop(engine::Node& apple);
    void GirlJump();
    static bool checkLeaveOldPos(const engine::Node& node, engine::Vec2 point);
    void showPicture(engine::Node* node, bool on) { node->image()->setEnabled(on); }

    engine::Image* finalyGirlCheer = nullptr;  // shown with her at her final place
    std::array<engine::Vec2, 5> applePoss{};  // each apple's resting place
    int appleCount = 0;                       // apples still on the raft
    bool isExtend = false;                    // the tail is swinging
};

ENGINE_REGISTER(level11);

namespace {

constexpr float kFallSeconds = 0.4f;
constexpr float kSwingSeconds = 0.6f;
constexpr engine::Vec3 kTailUp{0, 0, 0};
constexpr engine::Vec3 kTailDown{0, 0, -90};
constexpr float kJumpHeight = 116;
constexpr float kJumpSeconds = 0.5f;
constexpr float kLandSeconds = 0.2f;

}  // namespace

void level11::describe(engine::TypeBuilder<level11>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &level11::girl).needs(K::Image);
    t.field("finalyGirl", &level11::finalyGirl).needs(K::Image);
    t.field("girlPos", &level11::girlPos).required();
    t.field("apples", &level11::apples).needs(K::Drag);
    t.field("wood", &level11::wood).required();
    t.field("sea", &level11::sea).required();
    t.field("monkeyBtn", &level11::monkeyBtn).required();
    t.field("monkeyTailA", &level11::monkeyTailA).needs(K::Image);
    t.field("monkeyTailB", &level11::monkeyTailB).needs(K::Image);
    t.find("@finalyGirl/#0", &level11::finalyGirlCheer);
    t.method("_OnDragEndApple", &level11::_OnDragEndApple);
}

void level11::onCreated() {
    monkeyBtn->onClick.removeAll();
    monkeyBtn->onClick.add(this, [this] { OnClickMonkey(); });
}

void level11::onStarted() {
    GameState::GameStart();
    // Apples past the table of resting places are not the level's.
    for (size_t i = 0; i < apples.size() && i < applePoss.size(); ++i) {
        applePoss[i] = apples[i]->anchoredPosition();
        appleCount += 1;
    }
}

bool level11::checkLeaveOldPos(const engine::Node& node, engine::Vec2 point) {
    engine::Vec2 d = node.anchoredPosition() - point;
    return d.x * d.x + d.y * d.y >= 1e-10f;
}

void level11::_OnDragEndApple() {
    for (size_t i = 0; i < apples.size(); ++i) {
        engine::logInfo("么有激活1");
        engine::Node& apple = *apples[i];
        if (i >= applePoss.size() || !apple.drag()->enabled() || !checkLeaveOldPos(apple, applePoss[i])) continue;
        engine::logInfo("么有激活2");
        AppleDrop(apple);
        // The raft and her place change only when it has a picture for every count.
        bool woodHasEveryCount = wood->childCount() > static_cast<int>(apples.size());
        if (woodHasEveryCount && appleCount - 1 < static_cast<int>(girlPos.size())) {
            if (engine::Image* heavier = wood->child(appleCount)->image()) heavier->setEnabled(false);
            girl->setAnchoredPosition(girlPos[appleCount - 1]->anchoredPosition());
            if (engine::Image* lighter = wood->child(appleCount - 1)->image()) lighter->setEnabled(true);
        }
        appleCount -= 1;
    }
}

void level11::AppleDrop(engine::Node& apple) {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    apple.drag()->setEnabled(false);
    engine::Node* picture = apple.child(0);
    engine::tween::anchoredY(apple, sea->anchoredPosition().y, kFallSeconds).onComplete(this, [picture] {
        if (picture && picture->image()) picture->image()->setEnabled(false);
    });
}

void level11::OnClickMonkey() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    if (isExtend) return;
    isExtend = true;
    showPicture(monkeyTailA, false);
    monkeyTailB->setLocalRotation(kTailUp);
    showPicture(monkeyTailB, true);
    if (appleCount == 0) GirlJump();
    engine::tween::localRotation(*monkeyTailB, kTailDown, kSwingSeconds).onComplete(this, [this] {
        isExtend = false;
        showPicture(monkeyTailA, true);
        showPicture(monkeyTailB, false);
    });
}

void level11::GirlJump() {
    engine::tween::jump(*girl, finalyGirl->anchoredPosition(), kJumpHeight, 1, kJumpSeconds).onComplete(this, [this] {
        showPicture(girl, false);
        after(kLandSeconds, [this] {
            showPicture(finalyGirl, true);
            finalyGirlCheer->setEnabled(true);
            engine::logInfo("游戏结束");
            LevelContract::LevelPass();
        });
    });
}
