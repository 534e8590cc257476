// Desert Island level 2: a thirsty girl sits on the beach. The coconut
// dropped on her lands in her lap; a stone let go once she holds it flies to
// the coconut and cracks it open. Anything let go too early slides back.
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

class level2 : public engine::Behaviour {
public:
    void _OnDragEndStone();
    void _OnDragEndCoco();

    static void describe(engine::TypeBuilder<level2>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    // The stone's reach: the two rectangles' half-diagonal, with a slack x.
    static bool _checkLimits(const engine::Node& a, const engine::Node& b, float x);
    void StrikeCoconut();
    void SlideBack(engine::Node& thing, engine::Vec2 home);

    // Found by name when the level is made.
    engine::Node* gril = nullptr;
    engine::Node* happlyGril = nullptr;
    engine::Node* stone = nullptr;
    engine::Node* coconutTree = nullptr;
    engine::Node* coconutHand = nullptr;
    engine::Image* openCoconut = nullptr;  // the image of coconutHand's child 0
    engine::Node* pointA = nullptr;

    engine::Vec2 stoneOldPos;
    engine::Vec2 cocountTreeOldPos;
    bool iscocoOK = false;  // she holds the coconut
};

ENGINE_REGISTER(level2);

namespace {

constexpr float kSnapSeconds = 0.2f;
constexpr float kReachSlack = 0.2f;
constexpr float kWindUpX = -4.5f;
constexpr float kWindUpSeconds = 0.05f;
constexpr float kBlowSeconds = 0.1f;
constexpr float kDropY = -75;
constexpr float kDropSeconds = 0.5f;

}  // namespace

void level2::describe(engine::TypeBuilder<level2>& t) {
    using K = engine::ComponentKind;
    t.find("gril", &level2::gril);
    t.find("gril/happlygril", &level2::happlyGril).needs(K::Image);
    t.find("stone", &level2::stone).needs(K::Drag);
    t.find("coconutTree", &level2::coconutTree).needs(K::Drag);
    t.find("coconutHand", &level2::coconutHand).needs(K::Image);
    t.find("coconutHand/#0", &level2::openCoconut);
    t.find("pointA", &level2::pointA);
    t.method("_OnDragEndStone", &level2::_OnDragEndStone);
    t.method("_OnDragEndCoco", &level2::_OnDragEndCoco);
}

void level2::onCreated() {
    stoneOldPos = stone->anchoredPosition();
    cocountTreeOldPos = coconutTree->anchoredPosition();
}

void level2::onStarted() { GameState::GameStart(); }

bool level2::_checkLimits(const engine::Node& a, const engine::Node& b, float x) {
    float d = engine::distance(a.anchoredPosition(), b.anchoredPosition());
    float halfHeights = b.size().y / 2 + a.size().y / 2, halfWidths = b.size().x / 2 + a.size().x / 2;
    float s = halfHeights * halfHeights + halfWidths * halfWidths;
    engine::logInfo(engine::logNumber(s));
    return (d - x) * (d - x) <= s;
}

void level2::_OnDragEndCoco() {
    engine::DragHandle* handle = coconutTree->drag();
    if (!handle->enabled()) return;
    bool onTheGirl = LevelContract::checkLimits(*gril, *coconutTree);
    handle->setEnabled(false);
    if (!onTheGirl) {
        SlideBack(*coconutTree, cocountTreeOldPos);
        return;
    }
    engine::tween::anchoredPos(*coconutTree, coconutHand->anchoredPosition(), kSnapSeconds).onComplete(this, [this] {
        coconutTree->setActive(false);
        coconutHand->image()->setEnabled(true);
        iscocoOK = true;
    });
}

void level2::_OnDragEndStone() {
    bool canStrike = iscocoOK && _checkLimits(*gril, *pointA, kReachSlack);
    stone->drag()->setEnabled(false);
    if (!canStrike) {
        SlideBack(*stone, stoneOldPos);
        return;
    }
    engine::tween::anchoredPos(*stone, pointA->anchoredPosition(), kSnapSeconds).onComplete(this, [this] {
        VibratorManager::Trigger(HapticTypes::LightImpact);
        engine::tween::anchoredX(*stone, kWindUpX, kWindUpSeconds).onComplete(this, [this] {
            engine::tween::anchoredPos(*stone, pointA->anchoredPosition(), kBlowSeconds).onComplete(this, [this] {
                StrikeCoconut();
            });
        });
    });
}

void level2::StrikeCoconut() {
    openCoconut->setEnabled(true);
    coconutHand->image()->setEnabled(false);
    happlyGril->image()->setEnabled(true);
    engine::logInfo("游戏结束");
    engine::tween::anchoredY(*stone, kDropY, kDropSeconds);
    LevelContract::LevelPass();
}

// Its handle is off while it slides, and on again once it is home.
void level2::SlideBack(engine::Node& thing, engine::Vec2 home) {
    engine::tween::anchoredPos(thing, home, kSnapSeconds).onComplete(this, [&thing] { thing.drag()->setEnabled(true); });
}
