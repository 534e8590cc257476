// Underground level 11: the key to the girl's cell lies deep in a crack in
// the rock. Tap the box for a magnet, drag it up to the crack and it pulls the
// key out; then drag the key to the lock. Nothing loses it.
#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "levels/level_contract.h"

class LevelB11 : public engine::Behaviour {
public:
    engine::Node* magnet = nullptr;      // in the box, small; drag handle, off until it has landed
    engine::Node* magnetPos = nullptr;   // where it lands when the box opens
    engine::Node* magnetPosC = nullptr;  // its working spot by the key
    engine::Node* area = nullptr;        // dragged in here, it goes to work
    engine::Node* key = nullptr;         // drag handle, off at the start; child 0 its picture
    engine::Node* keyPos = nullptr;      // where the magnet pulls it to
    engine::Node* keyDoorPos = nullptr;  // the keyhole
    engine::Image* door = nullptr;       // the opened door, hidden at the start
    engine::Node* box = nullptr;         // button; child 0 closed, child 1 open

    void _OnDragMagnet();
    void _OnDragKey();

    static void describe(engine::TypeBuilder<LevelB11>& t);

protected:
    void onStarted() override;

private:
    void OnClickBox();
    void PullKey();

    engine::Image* boxAImg = nullptr;
    engine::Image* boxBImg = nullptr;
    engine::Button* boxBtn = nullptr;
    engine::Image* keyImg = nullptr;
};

ENGINE_REGISTER(LevelB11);

namespace {

constexpr float kGrowSeconds = 0.2f;
constexpr float kFlySeconds = 0.3f;
constexpr float kGlideSeconds = 0.4f;
constexpr float kPullSeconds = 0.2f;
constexpr float kTurnSeconds = 0.2f;
constexpr engine::Vec3 kFullSize{1, 1, 1};

}  // namespace

void LevelB11::describe(engine::TypeBuilder<LevelB11>& t) {
    using K = engine::ComponentKind;
    t.field("magnet", &LevelB11::magnet).needs(K::Drag);
    t.field("magnetPos", &LevelB11::magnetPos).required();
    t.field("magnetPosC", &LevelB11::magnetPosC).required();
    t.field("area", &LevelB11::area).required();
    t.field("key", &LevelB11::key).needs(K::Drag);
    t.field("keyPos", &LevelB11::keyPos).required();
    t.field("keyDoorPos", &LevelB11::keyDoorPos).required();
    t.field("door", &LevelB11::door).required();
    t.field("box", &LevelB11::box).needs(K::Button);
    t.find("@box/#0", &LevelB11::boxAImg);
    t.find("@box/#1", &LevelB11::boxBImg);
    t.find("@box", &LevelB11::boxBtn);
    t.find("@key/#0", &LevelB11::keyImg);
    t.method("_OnDragMagnet", &LevelB11::_OnDragMagnet);
    t.method("_OnDragKey", &LevelB11::_OnDragKey);
}

void LevelB11::onStarted() {
    boxBtn->onClick.removeAll();
    boxBtn->onClick.add(this, [this] { OnClickBox(); });
    GameState::GameStart();
}

void LevelB11::OnClickBox() {
    boxBtn->setEnabled(false);
    boxAImg->setEnabled(false);
    boxBImg->setEnabled(true);
    engine::tween::scale(*magnet, kFullSize, kGrowSeconds);
    engine::tween::anchoredPos(*magnet, magnetPos->anchoredPosition(), kFlySeconds).onComplete(this, [this] {
        magnet->drag()->setEnabled(true);
    });
}

void LevelB11::_OnDragMagnet() {
    if (!LevelContract::IsInArea(*area, magnet->anchoredPosition())) return;
    magnet->drag()->setEnabled(false);
    engine::tween::anchoredPos(*magnet, magnetPosC->anchoredPosition(), kGlideSeconds).onComplete(this, [this] {
        PullKey();
    });
}

void LevelB11::PullKey() {
    engine::tween::scale(*key, kFullSize, kPullSeconds);
    engine::tween::anchoredPos(*key, keyPos->anchoredPosition(), kPullSeconds).onComplete(this, [this] {
        key->drag()->setEnabled(true);
    });
}

void LevelB11::_OnDragKey() {
    if (!LevelContract::checkLimits(*key, *keyDoorPos)) return;
    key->drag()->setEnabled(false);
    engine::tween::anchoredPos(*key, keyDoorPos->anchoredPosition(), kTurnSeconds).onComplete(this, [this] {
        door->setEnabled(true);
        keyImg->setEnabled(false);
        engine::logInfo("游戏结束！");
        LevelContract::LevelPass();
    });
}
