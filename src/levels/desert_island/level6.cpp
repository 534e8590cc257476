// Desert Island level 6: the islanders frown at the girl. A leaf dragged onto
// her and a chicken tail onto her head snap into place, in either order; with
// both on she looks like one of them and everyone is happy.
#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class level6 : public engine::Behaviour {
public:
    void _OnDragThing();

    static void describe(engine::TypeBuilder<level6>& t);

protected:
    void onStarted() override;
    void onFrame() override;

private:
    // Slides a loose thing onto its place, where the worn picture takes over.
    void PutOn(engine::Node* thing, engine::Node* place, bool level6::*done);
    void SetHapplyPeople();

    // Found by name when the level is made.
    engine::Node* headWear = nullptr;
    engine::Node* Chickentail = nullptr;
    engine::Node* leaf = nullptr;
    engine::Node* leafB = nullptr;
    engine::Node* girl = nullptr;
    engine::Image* happyGirl = nullptr;  // the image of the girl's child 0
    engine::Node* nativePeople = nullptr;
    engine::Image* happyPeople = nullptr;  // the image of the natives' child 0

    bool isLeafOK = false;
    bool isHeadWear = false;
    bool isGameOver = false;
};

ENGINE_REGISTER(level6);

namespace {

constexpr float kSnapSeconds = 0.2f;

}  // namespace

void level6::describe(engine::TypeBuilder<level6>& t) {
    using K = engine::ComponentKind;
    t.find("headwear", &level6::headWear).needs(K::Image);
    t.find("Chickentail", &level6::Chickentail).needs(K::Image, K::Drag);
    t.find("leaf", &level6::leaf).needs(K::Image, K::Drag);
    t.find("leafB", &level6::leafB).needs(K::Image);
    t.find("girl", &level6::girl).needs(K::Image);
    t.find("girl/#0", &level6::happyGirl);
    t.find("nativePeople", &level6::nativePeople).needs(K::Image);
    t.find("nativePeople/#0", &level6::happyPeople);
    t.method("_OnDragThing", &level6::_OnDragThing);
}

void level6::onStarted() {
    GameState::GameStart();
    isGameOver = false;
}

void level6::_OnDragThing() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    // Either drag checks both: a thing already on is slid onto its place again.
    if (LevelContract::checkLimits(*leaf, *leafB)) PutOn(leaf, leafB, &level6::isLeafOK);
    if (LevelContract::checkLimits(*Chickentail, *headWear)) PutOn(Chickentail, headWear, &level6::isHeadWear);
}

void level6::PutOn(engine::Node* thing, engine::Node* place, bool level6::*done) {
    thing->drag()->setEnabled(false);
    engine::tween::anchoredPos(*thing, place->anchoredPosition(), kSnapSeconds).onComplete(this, [this, thing, place, done] {
        thing->image()->setEnabled(false);
        place->image()->setEnabled(true);
        this->*done = true;
    });
}

void level6::onFrame() {
    if (isGameOver || !isLeafOK || !isHeadWear) return;
    SetHapplyPeople();
    isGameOver = true;
    LevelContract::LevelPass();
}

void level6::SetHapplyPeople() {
    girl->image()->setEnabled(false);
    nativePeople->image()->setEnabled(false);
    happyGirl->setEnabled(true);
    happyPeople->setEnabled(true);
}
