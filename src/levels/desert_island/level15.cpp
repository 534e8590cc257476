// Desert Island level 15: three clothes to hang on the line, and a squirrel
// in its house at the line's end. Hang one while the house is still there and
// the squirrel runs along the line and knocks it down; move the house to its
// safe place first, then hang all three.
#include <functional>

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

// Turns drag events into tween chains that end in a pass or a restart. Nine thin handlers bundle
// one cloth's parts into a Cloth and hand it to shared helpers, so all three clothes follow one
// path: lifted, then snapped to the spot or glided back. Shortly after each snap ClothHung reads
// the house flag and the three hung flags, and either passes the level, waits for more, or sends
// the squirrel out. Each drag handle doubles as state: switched off, it marks a cloth as hung or a
// glide as under way.
class Level15 : public engine::Behaviour {
public:
    engine::Node* clotheA = nullptr;  // drag handles; child 0 resting picture, child 1 lifted
    engine::Node* clotheB = nullptr;
    engine::Node* clotheC = nullptr;
    engine::Node* tagA = nullptr;  // each cloth's own hanging spot
    engine::Node* tagB = nullptr;
    engine::Node* tagC = nullptr;
    engine::Node* squirrel = nullptr;       // standing pose; child 0 the knocking pose
    engine::Node* squirrelHouse = nullptr;  // drag handle; child 0 the squirrel inside
    engine::Node* houseP = nullptr;         // the house's safe place

    void _OnDragStartClotheA();
    void _OnDragStartClotheB();
    void _OnDragStartClotheC();
    void _OnDragClotheA();
    void _OnDragClotheB();
    void _OnDragClotheC();
    void _OnDragEndClotheA();
    void _OnDragEndClotheB();
    void _OnDragEndClotheC();
    void _OnDragEndSqurrierHouse();

    static void describe(engine::TypeBuilder<Level15>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    // One cloth: its node, pictures, spot, resting place and hung flag.
    struct Cloth {
        engine::Node* node;
        engine::Image* down;
        engine::Image* up;
        engine::Node* tag;
        // Copied from the position noted in onCreated, so a Cloth built before that would carry a
        // wrong place to return to.
        engine::Vec2 restPos;
        // Points at the level's own flag, so a copy of the Cloth still writes to the level.
        bool* hung;
    };
    Cloth cloth(int index);
    void LiftCloth(const Cloth& c);
    void HangCloth(const Cloth& c);
    void ReturnCloth(const Cloth& c);
    void ClothHung();
    void SquirrelOut();
    // Runs along the line under the cloth and knocks it off; the pulse comes
    // with the knock or with the return to standing; `then` follows the return.
    void KnockDown(const Cloth& c, bool pulseAtKnock, bool pulseAtReturn, std::function<void()> then);
    void FailDownCloth(const Cloth& c);

    engine::Image* imgClothADown = nullptr;
    engine::Image* imgClothBDown = nullptr;
    engine::Image* imgClothCDown = nullptr;
    engine::Image* imgClothAUp = nullptr;
    engine::Image* imgClothBUp = nullptr;
    engine::Image* imgClothCUp = nullptr;
    engine::Image* imgSquirrelA = nullptr;
    engine::Image* imgSquirrelB = nullptr;
    engine::Image* imgHouseSquirrel = nullptr;
    engine::Vec2 clotheAPos, clotheBPos, clotheCPos;
    engine::Vec2 squirrelHousePos;
    bool isSqurrOk = false;  // the house sits on its safe place
    // Set when the snap ends, not when the cloth is let go; a knock-down leaves it set.
    bool isClothAOK = false;
    bool isClothBOK = false;
    bool isClothCOK = false;
};

ENGINE_REGISTER(Level15);

namespace {

constexpr float kSnapSeconds = 0.2f;
constexpr float kGlideBackSeconds = 0.4f;
constexpr float kDecideDelay = 0.2f;
constexpr float kRunSeconds = 0.4f;
constexpr float kFallSeconds = 0.2f;
// As long as the fall, so the squirrel stands up again about when the cloth lands.
constexpr float kKnockSeconds = 0.2f;
// Unscoped, so the values pass straight as the int index that cloth() takes.
enum { A, B, C };

}  // namespace

void Level15::describe(engine::TypeBuilder<Level15>& t) {
    using K = engine::ComponentKind;
    t.field("clotheA", &Level15::clotheA).needs(K::Drag);
    t.field("clotheB", &Level15::clotheB).needs(K::Drag);
    t.field("clotheC", &Level15::clotheC).needs(K::Drag);
    t.field("tagA", &Level15::tagA).required();
    t.field("tagB", &Level15::tagB).required();
    t.field("tagC", &Level15::tagC).required();
    t.field("squirrel", &Level15::squirrel).needs(K::Image);
    t.field("squirrelHouse", &Level15::squirrelHouse).needs(K::Drag);
    t.field("houseP", &Level15::houseP).required();
    // Pictures are found by child index, so their order under each cloth matters: the first rests,
    // the second is lifted.
    t.find("@clotheA/#0", &Level15::imgClothADown);
    t.find("@clotheB/#0", &Level15::imgClothBDown);
    t.find("@clotheC/#0", &Level15::imgClothCDown);
    t.find("@clotheA/#1", &Level15::imgClothAUp);
    t.find("@clotheB/#1", &Level15::imgClothBUp);
    t.find("@clotheC/#1", &Level15::imgClothCUp);
    t.find("@squirrel", &Level15::imgSquirrelA);
    t.find("@squirrel/#0", &Level15::imgSquirrelB);
    t.find("@squirrelHouse/#0", &Level15::imgHouseSquirrel);
    t.method("_OnDragStartClotheA", &Level15::_OnDragStartClotheA);
    t.method("_OnDragStartClotheB", &Level15::_OnDragStartClotheB);
    t.method("_OnDragStartClotheC", &Level15::_OnDragStartClotheC);
    t.method("_OnDragClotheA", &Level15::_OnDragClotheA);
    t.method("_OnDragClotheB", &Level15::_OnDragClotheB);
    t.method("_OnDragClotheC", &Level15::_OnDragClotheC);
    t.method("_OnDragEndClotheA", &Level15::_OnDragEndClotheA);
    t.method("_OnDragEndClotheB", &Level15::_OnDragEndClotheB);
    t.method("_OnDragEndClotheC", &Level15::_OnDragEndClotheC);
    t.method("_OnDragEndSqurrierHouse", &Level15::_OnDragEndSqurrierHouse);
}

// Notes the places before a drag can change them; failed drags glide back here, and knocked-down
// clothes take their landing height from here.
void Level15::onCreated() {
    squirrelHousePos = squirrelHouse->anchoredPosition();
    clotheAPos = clotheA->anchoredPosition();
    clotheBPos = clotheB->anchoredPosition();
    clotheCPos = clotheC->anchoredPosition();
}

void Level15::onStarted() {
    imgSquirrelA->setEnabled(false);
    for (int i : {A, B, C}) {
        Cloth c = cloth(i);
        c.down->setEnabled(true);
        c.up->setEnabled(false);
    }
    GameState::GameStart();
}

// Builds the bundle afresh on each call. Any index other than A or B yields the third cloth.
Level15::Cloth Level15::cloth(int index) {
    switch (index) {
        case A: return {clotheA, imgClothADown, imgClothAUp, tagA, clotheAPos, &isClothAOK};
        case B: return {clotheB, imgClothBDown, imgClothBUp, tagB, clotheBPos, &isClothBOK};
        default: return {clotheC, imgClothCDown, imgClothCUp, tagC, clotheCPos, &isClothCOK};
    }
}

// The Cloth is a temporary that dies when the handler returns, so the helpers copy out whatever
// their later callbacks need.
void Level15::_OnDragStartClotheA() { LiftCloth(cloth(A)); }
void Level15::_OnDragStartClotheB() { LiftCloth(cloth(B)); }
void Level15::_OnDragStartClotheC() { LiftCloth(cloth(C)); }
void Level15::_OnDragClotheA() { HangCloth(cloth(A)); }
void Level15::_OnDragClotheB() { HangCloth(cloth(B)); }
void Level15::_OnDragClotheC() { HangCloth(cloth(C)); }
void Level15::_OnDragEndClotheA() { ReturnCloth(cloth(A)); }
void Level15::_OnDragEndClotheB() { ReturnCloth(cloth(B)); }
void Level15::_OnDragEndClotheC() { ReturnCloth(cloth(C)); }

void Level15::LiftCloth(const Cloth& c) {
    c.down->setEnabled(false);
    c.up->setEnabled(true);
}

void Level15::HangCloth(const Cloth& c) {
    // Tested on every drag call, so a cloth hangs as soon as it comes within reach of its own
    // spot; other spots are not looked at.
    if (!LevelContract::checkLimits(*c.node, *c.tag)) return;
    // Snaps while the finger is still down; the handle stays off for good.
    c.node->drag()->setEnabled(false);
    bool* hung = c.hung;
    engine::tween::anchoredPos(*c.node, c.tag->anchoredPosition(), kSnapSeconds).onComplete(this, [this, hung] {
        *hung = true;
        VibratorManager::Trigger(HapticTypes::LightImpact);
        // The flags are read when the delay ends, so a second cloth that lands within these 0.2
        // seconds is already counted.
        after(kDecideDelay, [this] { ClothHung(); });
    });
}

// With the house safe, one or two hung clothes change nothing; the third passes the level. With
// the house not safe, even the first brings the squirrel out.
void Level15::ClothHung() {
    if (!isSqurrOk) SquirrelOut();
    else if (isClothAOK && isClothBOK && isClothCOK) LevelContract::LevelPass();
}

void Level15::ReturnCloth(const Cloth& c) {
    engine::DragHandle* handle = c.node->drag();
    if (!handle->enabled()) return;  // hung
    // Off during the glide, so the cloth can't be grabbed halfway; it comes back on, with the
    // resting picture, on arrival.
    handle->setEnabled(false);
    engine::Image *down = c.down, *up = c.up;
    engine::tween::anchoredPos(*c.node, c.restPos, kGlideBackSeconds).onComplete(this, [down, up, handle] {
        down->setEnabled(true);
        up->setEnabled(false);
        handle->setEnabled(true);
    });
}

void Level15::_OnDragEndSqurrierHouse() {
    bool onItsPlace = LevelContract::checkLimits(*squirrelHouse, *houseP);
    // Off whichever way the drop goes: for good on the safe place, or until the glide back ends.
    squirrelHouse->drag()->setEnabled(false);
    if (onItsPlace) {
        VibratorManager::Trigger(HapticTypes::LightImpact);
        engine::tween::anchoredPos(*squirrelHouse, houseP->anchoredPosition(), kSnapSeconds).onComplete(this, [this] {
            // Counts only once the snap is over; a cloth decided during it still brings the
            // squirrel out.
            isSqurrOk = true;
        });
        return;
    }
    engine::tween::anchoredPos(*squirrelHouse, squirrelHousePos, kGlideBackSeconds).onComplete(this, [this] {
        squirrelHouse->drag()->setEnabled(true);
    });
}

void Level15::SquirrelOut() {
    // Locks the house, so it can't be dragged to safety once the squirrel is out.
    squirrelHouse->drag()->setEnabled(false);
    imgHouseSquirrel->setEnabled(false);
    imgSquirrelA->setEnabled(true);
    imgSquirrelB->setEnabled(false);
    bool a = isClothAOK, b = isClothBOK, c = isClothCOK;
    // Each knock is started by the one before through `then`. At 0.4 seconds of running and 0.2 of
    // knocking each, the clothes are hit at about 0.4, 1.0 and 1.6 seconds.
    if (a && b && c) {
        // The last cloth first, then back along the line to the others.
        KnockDown(cloth(C), true, false, [this] {
            KnockDown(cloth(B), false, true, [this] { KnockDown(cloth(A), false, true, [] {}); });
        });
    } else if (a && !b && !c) {
        KnockDown(cloth(A), false, true, [] {});
    } else if (b && !a && !c) {
        KnockDown(cloth(B), true, false, [] {});
    } else if (c && !a && !b) {
        KnockDown(cloth(C), true, false, [] {});
    }
    // With two hung it only stands there.
}

void Level15::KnockDown(const Cloth& c, bool pulseAtKnock, bool pulseAtReturn, std::function<void()> then) {
    // Only x is tweened, so the squirrel keeps its height on the line. The Cloth is captured by
    // value because the caller's is gone by the time the run ends.
    engine::tween::anchoredX(*squirrel, c.tag->anchoredPosition().x, kRunSeconds)
        .onComplete(this, [this, c, pulseAtKnock, pulseAtReturn, then] {
            imgSquirrelB->setEnabled(true);
            imgSquirrelA->setEnabled(false);
            FailDownCloth(c);
            if (pulseAtKnock) VibratorManager::Trigger(HapticTypes::LightImpact);
            after(kKnockSeconds, [this, pulseAtReturn, then] {
                if (pulseAtReturn) VibratorManager::Trigger(HapticTypes::LightImpact);
                imgSquirrelB->setEnabled(false);
                imgSquirrelA->setEnabled(true);
                // Called without a check, so callers with nothing to follow pass an empty lambda;
                // an empty std::function would throw here.
                then();
            });
        });
}

// Drops straight down: y returns to the resting height while x stays at the hanging spot. The
// handle is not switched on again.
void Level15::FailDownCloth(const Cloth& c) {
    engine::Image *down = c.down, *up = c.up;
    engine::tween::anchoredY(*c.node, c.restPos.y, kFallSeconds).onComplete(this, [down, up] {
        down->setEnabled(true);
        up->setEnabled(false);
        // Each fallen cloth asks for the restart itself, so the first of a chain does so without
        // waiting for the others.
        LevelContract::RestLevel();
    });
}
