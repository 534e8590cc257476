// Undersea level 5: a stone head, blue without its pearl, sits on the key to
// a treasure box. In this order: drag the pearl into the head's hollow (its
// colour comes back), swipe the head up to uncover the key, drag the key to
// the box's lock. A pearl or key let go elsewhere slides back. Nothing loses it.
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

class LevelC5 : public engine::Behaviour {
public:
    engine::Node* pearl = nullptr;
    engine::Node* pearlFinPos = nullptr;  // the hollow in the head
    engine::Node* head = nullptr;         // its swipe handle and trigger are bound to _OnSwipeUpHead
    engine::Node* headFinPos = nullptr;   // where the head goes when swiped up
    engine::Node* key = nullptr;          // its own image and its child 0's make the key picture
    engine::Node* keyFinPos = nullptr;    // the box's lock
    engine::Node* box = nullptr;          // child 0 the shut box, child 1 the open box

    void _OnSwipeUpHead(const engine::Gesture& swipe);

    static void describe(engine::TypeBuilder<LevelC5>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    void _OnDragEndPearl();
    void _OnDragEndKey();
    void LevelPass();
    // Slides a piece back to where it started; it can be dragged once there.
    void SlideBack(engine::Node& piece, engine::Vec2 start);

    engine::Vec2 oldPos;     // the pearl's start
    engine::Vec2 oldKeyPos;  // the key's start
    engine::Image* headImg = nullptr;
    engine::Image* keyPartImg = nullptr;
    engine::Image* box1img = nullptr;
    engine::Image* box2img = nullptr;
    engine::DragHandle* _qdPearl = nullptr;
    engine::DragHandle* _qdKey = nullptr;
    bool isPearlOk = false;
    bool isHeadOk = false;
    bool isKeyOk = false;
};

ENGINE_REGISTER(LevelC5);

namespace {

constexpr float kSlideSeconds = 0.2f;
constexpr engine::Color kPureBlue{0, 0, 1, 1};

}  // namespace

void LevelC5::describe(engine::TypeBuilder<LevelC5>& t) {
    using K = engine::ComponentKind;
    t.field("pearl", &LevelC5::pearl).needs(K::Drag, K::Image);
    t.field("pearlFinPos", &LevelC5::pearlFinPos).required();
    t.field("head", &LevelC5::head).needs(K::Image, K::Swipe, K::Trigger);
    t.field("headFinPos", &LevelC5::headFinPos).required();
    t.field("key", &LevelC5::key).needs(K::Drag, K::Image);
    t.field("keyFinPos", &LevelC5::keyFinPos).required();
    t.field("box", &LevelC5::box).required();
    t.find("@key/#0", &LevelC5::keyPartImg);
    t.find("@box/#0", &LevelC5::box1img);
    t.find("@box/#1", &LevelC5::box2img);
    t.method("_OnSwipeUpHead", &LevelC5::_OnSwipeUpHead);
}

void LevelC5::onCreated() {
    _qdPearl = pearl->drag();
    oldPos = pearl->anchoredPosition();
    _qdPearl->onDragEnd.removeAll();
    _qdPearl->onDragEnd.add(this, [this] { _OnDragEndPearl(); });
    _qdKey = key->drag();
    _qdKey->onDragEnd.removeAll();
    _qdKey->onDragEnd.add(this, [this] { _OnDragEndKey(); });
    headImg = head->image();
    oldKeyPos = key->anchoredPosition();
}

void LevelC5::onStarted() {
    head->trigger()->setEnabled(false);
    _qdKey->setEnabled(false);
    headImg->color = kPureBlue;
    GameState::GameStart();
}

void LevelC5::_OnDragEndPearl() {
    _qdPearl->setEnabled(false);
    if (isPearlOk) return;
    if (!LevelContract::IsReduisArea(*pearl, *pearlFinPos)) {
        SlideBack(*pearl, oldPos);
        return;
    }
    isPearlOk = true;
    engine::tween::anchoredPos(*pearl, pearlFinPos->anchoredPosition(), kSlideSeconds).onComplete(this, [this] {
        pearl->setParent(head, true);  // it rides with the head from now on
        _qdPearl->setEnabled(false);
        pearl->image()->touchTarget = false;
        headImg->color = engine::Color::white();
        head->swipe()->setEnabled(true);
        head->trigger()->setEnabled(true);
    });
}

void LevelC5::_OnSwipeUpHead(const engine::Gesture& swipe) {
    if (swipe.direction != engine::SwipeDirection::Up || isHeadOk) return;
    isHeadOk = true;
    engine::tween::anchoredPos(*head, headFinPos->anchoredPosition(), kSlideSeconds).onComplete(this, [this] {
        head->swipe()->setEnabled(false);
        pearl->image()->touchTarget = false;
        _qdKey->setEnabled(true);
    });
}

void LevelC5::_OnDragEndKey() {
    _qdKey->setEnabled(false);
    engine::logInfo("---");
    if (isKeyOk) return;
    if (!LevelContract::IsReduisArea(*key, *keyFinPos)) {
        SlideBack(*key, oldKeyPos);
        return;
    }
    engine::logInfo("---A");
    isKeyOk = true;
    engine::tween::anchoredPos(*key, keyFinPos->anchoredPosition(), kSlideSeconds).onComplete(this, [this] {
        keyPartImg->setEnabled(false);
        key->image()->setEnabled(false);
        box1img->setEnabled(false);
        box2img->setEnabled(true);
        LevelPass();
    });
}

void LevelC5::SlideBack(engine::Node& piece, engine::Vec2 start) {
    engine::Node* moving = &piece;
    engine::tween::anchoredPos(piece, start, kSlideSeconds).onComplete(this, [moving] { moving->drag()->setEnabled(true); });
}

void LevelC5::LevelPass() {
    engine::logInfo("游戏胜利！");
    LevelContract::LevelPass();
}
