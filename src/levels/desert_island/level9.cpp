// Desert Island level 9: a squirrel nests on the girl's head. Swipe its new
// house along the vine to the tree, drag the squirrel in, then drag the old
// nest off her head onto the branch, in that order. Nothing loses; a thing
// let go before its turn, or away from its spot, glides back.
#include <string>

#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/value.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class level9 : public engine::Behaviour {
public:
    engine::Node* houseHead = nullptr;  // the old nest on her head
    engine::Node* houseNewP = nullptr;  // where the old nest goes
    engine::Node* squirrel = nullptr;
    engine::Node* squirrelBrown = nullptr;  // the squirrel's place in the new house
    engine::Node* squirrelHouse = nullptr;
    engine::Node* squirrelNewHouseP = nullptr;
    engine::Node* girl = nullptr;

    void _OnSwipSquirrelHouse(engine::Gesture swipe);
    void _OnDragHouseHead();
    void _OnDragEndHouseHead();
    void _OnDragSquirrel();
    void _OnDragEndSquirrel();

    static void describe(engine::TypeBuilder<level9>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    engine::Vec2 houseHeadOldPos;
    engine::Vec2 squirrelOldPos;
    engine::Image* imgSquirrelBrown = nullptr;  // the squirrel at home
    engine::Image* imgSquirrelRed = nullptr;    // the house's marker
    engine::Image* imgUhapplyGirl = nullptr;
    engine::Image* imgHapplyGirl = nullptr;
    bool isSquirrelHouseShow = false;  // the new house is in place
    bool isSquirrelMove = false;       // the squirrel has moved in
};

ENGINE_REGISTER(level9);

namespace {

constexpr float kSnapSeconds = 0.2f;
constexpr float kGlideBackSeconds = 0.4f;

}  // namespace

void level9::describe(engine::TypeBuilder<level9>& t) {
    using K = engine::ComponentKind;
    t.field("houseHead", &level9::houseHead).needs(K::Drag);
    t.field("houseNewP", &level9::houseNewP).required();
    t.field("squirrel", &level9::squirrel).needs(K::Drag, K::Image);
    t.field("squirrelBrown", &level9::squirrelBrown).needs(K::Image);
    t.field("squirrelHouse", &level9::squirrelHouse).needs(K::Swipe);
    t.field("squirrelNewHouseP", &level9::squirrelNewHouseP).required();
    t.field("girl", &level9::girl).needs(K::Image);
    t.find("@squirrelBrown", &level9::imgSquirrelBrown);
    t.find("@squirrelHouse/#0", &level9::imgSquirrelRed);
    t.find("@girl", &level9::imgUhapplyGirl);
    t.find("@girl/#0", &level9::imgHapplyGirl);
    t.method("_OnSwipSquirrelHouse", &level9::_OnSwipSquirrelHouse);
    t.method("_OnDragHouseHead", &level9::_OnDragHouseHead);
    t.method("_OnDragEndHouseHead", &level9::_OnDragEndHouseHead);
    t.method("_OnDragSquirrel", &level9::_OnDragSquirrel);
    t.method("_OnDragEndSquirrel", &level9::_OnDragEndSquirrel);
}

void level9::onCreated() {
    houseHeadOldPos = houseHead->anchoredPosition();
    squirrelOldPos = squirrel->anchoredPosition();
}

void level9::onStarted() {
    imgSquirrelBrown->setEnabled(false);
    imgSquirrelRed->setEnabled(false);
    imgHapplyGirl->setEnabled(false);
    imgUhapplyGirl->setEnabled(true);
    GameState::GameStart();
}

void level9::_OnSwipSquirrelHouse(engine::Gesture swipe) {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    std::string direction = engine::swipeDirectionName(swipe.direction);
    engine::logInfo("这是滑动方向！" + direction);
    if (direction != "Right") return;
    squirrelHouse->swipe()->setEnabled(false);
    engine::tween::anchoredPos(*squirrelHouse, squirrelNewHouseP->anchoredPosition(), kSnapSeconds)
        .onComplete(this, [this] {
            imgSquirrelRed->setEnabled(true);
            isSquirrelHouseShow = true;
        });
}

void level9::_OnDragSquirrel() {
    if (!LevelContract::checkLimits(*squirrel, *squirrelBrown)) return;
    if (!isSquirrelHouseShow) {
        // The house lights up where it is: it has to come here first.
        imgSquirrelRed->setEnabled(true);
        VibratorManager::Trigger(HapticTypes::LightImpact);
        return;
    }
    squirrel->drag()->setEnabled(false);
    engine::tween::anchoredPos(*squirrel, squirrelBrown->anchoredPosition(), kSnapSeconds).onComplete(this, [this] {
        squirrel->image()->setEnabled(false);
        imgSquirrelBrown->setEnabled(true);
        isSquirrelMove = true;
    });
}

void level9::_OnDragEndSquirrel() {
    engine::DragHandle* handle = squirrel->drag();
    if (!handle->enabled()) return;  // moving in
    handle->setEnabled(false);
    engine::tween::anchoredPos(*squirrel, squirrelOldPos, kGlideBackSeconds).onComplete(this, [this] {
        squirrel->drag()->setEnabled(true);
        if (!isSquirrelHouseShow) imgSquirrelRed->setEnabled(false);
    });
}

void level9::_OnDragHouseHead() {
    if (!isSquirrelMove || !LevelContract::checkLimits(*houseHead, *houseNewP)) return;
    houseHead->drag()->setEnabled(false);
    engine::tween::anchoredPos(*houseHead, houseNewP->anchoredPosition(), kSnapSeconds).onComplete(this, [this] {
        imgHapplyGirl->setEnabled(true);
        LevelContract::LevelPass();
        engine::logInfo("游戏结束！");
    });
}

void level9::_OnDragEndHouseHead() {
    engine::DragHandle* handle = houseHead->drag();
    if (!handle->enabled()) return;
    handle->setEnabled(false);
    engine::tween::anchoredPos(*houseHead, houseHeadOldPos, kGlideBackSeconds).onComplete(this, [this] {
        houseHead->drag()->setEnabled(true);
    });
}
