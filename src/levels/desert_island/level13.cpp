// Desert Island level 13: a hungry fish and a worm for bait. Let the worm go
// on the bucket by the girl and the fish leaps out after it and is caught;
// let it go in the water and the fish eats it and is gone. Anywhere else the
// worm goes back to its tin.
#include <cmath>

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

class level13 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;
    engine::Node* fish = nullptr;      // its image swims; child 0 shows its bubbles
    engine::Image* imgfish = nullptr;  // the caught fish
    engine::Node* insect = nullptr;    // the bait; child 0 is its picture
    engine::Node* finPos = nullptr;    // where the fish is caught
    engine::Node* area = nullptr;      // the water: its y and height

    void _OnDragEndInsect();

    static void describe(engine::TypeBuilder<level13>& t);

protected:
    void onStarted() override;

private:
    static bool InArea(const engine::Node& water, const engine::Node& node);
    void SlideOntoTheSpot();
    void JumpSoon();
    void FishMoveToPos(engine::Vec2 target);
    void MoveBack(engine::Node& node, engine::Vec2 home);

    engine::Image* imgHapplyGirl = nullptr;
    engine::Image* imgOxygen = nullptr;
    engine::Image* imgInsect = nullptr;
    engine::Vec2 insectOldPos;
};

ENGINE_REGISTER(level13);

namespace {

constexpr float kSlideSeconds = 0.2f;
constexpr float kBiteDelay = 0.5f;
constexpr float kGlideBackSeconds = 0.5f;
constexpr float kJumpHeight = 200;
constexpr float kJumpSeconds = 1;
constexpr float kSinkSeconds = 0.4f;
constexpr engine::Vec3 kFacingRight{0, 180, 0};

}  // namespace

void level13::describe(engine::TypeBuilder<level13>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &level13::girl).required();
    t.field("fish", &level13::fish).needs(K::Image);
    t.field("imgfish", &level13::imgfish).required();
    t.field("insect", &level13::insect).needs(K::Drag);
    t.field("finPos", &level13::finPos).required();
    t.field("area", &level13::area).required();
    t.find("@girl/#0", &level13::imgHapplyGirl);
    t.find("@fish/#0", &level13::imgOxygen);
    t.find("@insect/#0", &level13::imgInsect);
    t.method("_OnDragEndInsect", &level13::_OnDragEndInsect);
}

void level13::onStarted() {
    imgHapplyGirl->setEnabled(false);
    imgfish->setEnabled(false);
    insectOldPos = insect->anchoredPosition();
    GameState::GameStart();
}

// Level with the water by the distances from the origin, whichever side.
bool level13::InArea(const engine::Node& water, const engine::Node& node) {
    float w = std::fabs(water.anchoredPosition().y), n = std::fabs(node.anchoredPosition().y);
    return std::fabs(w - n) <= water.size().y / 2;
}

void level13::_OnDragEndInsect() {
    bool onTheSpot = LevelContract::checkLimits(*insect, *finPos);
    if (InArea(*area, *insect)) {
        VibratorManager::Trigger(HapticTypes::LightImpact);
        insect->drag()->setEnabled(false);
        if (onTheSpot) SlideOntoTheSpot();
        else JumpSoon();  // it stays where it was let go
        return;
    }
    if (!onTheSpot) {
        MoveBack(*insect, insectOldPos);
        return;
    }
    VibratorManager::Trigger(HapticTypes::LightImpact);
    insect->drag()->setEnabled(false);
    SlideOntoTheSpot();
}

void level13::SlideOntoTheSpot() {
    engine::tween::anchoredPos(*insect, finPos->anchoredPosition(), kSlideSeconds).onComplete(this, [this] {
        JumpSoon();
    });
}

void level13::JumpSoon() {
    after(kBiteDelay, [this] { FishMoveToPos(insect->anchoredPosition()); });
}

void level13::MoveBack(engine::Node& node, engine::Vec2 home) {
    engine::DragHandle* handle = node.drag();
    if (!handle->enabled()) return;
    handle->setEnabled(false);
    engine::Node* moved = &node;
    engine::tween::anchoredPos(node, home, kGlideBackSeconds).onComplete(this, [moved] {
        moved->drag()->setEnabled(true);
    });
}

void level13::FishMoveToPos(engine::Vec2 target) {
    // Nothing turns it back afterwards.
    if (fish->anchoredPosition().x - target.x <= 0) fish->setLocalRotation(kFacingRight);
    imgOxygen->setEnabled(false);
    engine::tween::jump(*fish, target, kJumpHeight, 1, kJumpSeconds).onComplete(this, [this] {
        VibratorManager::Trigger(HapticTypes::LightImpact);
        imgInsect->setEnabled(false);
        if (LevelContract::checkLimits(*fish, *finPos)) {
            fish->image()->setEnabled(false);
            imgfish->setEnabled(true);
            imgHapplyGirl->setEnabled(true);
            engine::logInfo("游戏胜利!");
            LevelContract::LevelPass();
            return;
        }
        engine::logInfo("游戏失败！");
        float waterY = area->anchoredPosition().y;
        if (fish->anchoredPosition().y > waterY) engine::tween::anchoredY(*fish, waterY, kSinkSeconds);
        LevelContract::RestLevel();
    });
}
