// Desert Island level 7: a monkey guards the tree the girl wants to reach,
// scratching itself every three seconds. Stroked back and forth long enough
// it falls asleep and she may go; dragged to the tree while it is awake, she
// is knocked down.
#include <iterator>
#include <string>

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

class Level7 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;        // dragged; her own picture is from behind
    engine::Node* monKey = nullptr;      // stroked; its children are the monkey's pictures
    engine::Node* treePoint = nullptr;   // where she snaps to at the tree
    engine::Node* FaillPoint = nullptr;  // where, and how turned, she lands when knocked down

    void _OnSwipeMonkey(const engine::Gesture& swipe);
    void _OnSwipeEndMonkey(const engine::Gesture& swipe);
    void _OnDragGril();
    void _OnDragEndGril();

    static void describe(engine::TypeBuilder<Level7>& t);

protected:
    void onCreated() override;
    void onStarted() override;
    void onFrame() override;

private:
    // 1 from behind, 2 frightened, 3 happy (over the frightened picture).
    void Girl(int key);
    // 1 idle, 2 angry, 3 falling asleep, 4 striking, 5 and 6 scratching.
    void MonKey(int key);
    void Scratch();
    void ScratchStep(int step);
    void AtTheTree();
    void KnockDown();

    engine::Vec2 oldPoint;
    engine::Image* scareBackGirl = nullptr;
    engine::Image* scareGirl = nullptr;
    engine::Image* happlyGril = nullptr;
    engine::Image* idleMonkey = nullptr;
    engine::Image* sleepMonkey = nullptr;
    engine::Image* sleepMonkey2 = nullptr;
    engine::Image* angureMonkey = nullptr;
    engine::Image* angureMonkey2 = nullptr;
    engine::Image* ScratchMonkey = nullptr;
    engine::Image* ScratchMonkey2 = nullptr;

    float timer = 3;              // seconds to the next scratch
    bool isStopScratch = false;   // held back: being stroked, or angry
    std::string swioeDir;         // the last direction counted
    int cont = 0;                 // direction changes counted
    bool isMonkeyOk = false;      // put to sleep: strokes are ignored
    bool isMonkeySleeping = false;
};

ENGINE_REGISTER(Level7);

namespace {

constexpr float kScratchEvery = 3;
constexpr int kChangesToSleep = 30;  // the one after this puts it to sleep
constexpr float kDozeSeconds = 0.2f;
constexpr float kSnapSeconds = 0.2f;
constexpr float kAngerSeconds = 0.2f;  // angry, then it strikes
constexpr float kSpinSeconds = 0.05f;
constexpr int kSpins = 4;
constexpr float kKnockSeconds = 0.2f;
constexpr float kWalkBackSeconds = 0.5f;

// The scratch after its first pose: each pose and the wait before it.
struct ScratchPose {
    float after;
    int pose;
};
constexpr ScratchPose kScratchPoses[] = {{0.2f, 6}, {0.2f, 5}, {0.2f, 6}, {0.2f, 5}, {0.4f, 1}};

}  // namespace

void Level7::describe(engine::TypeBuilder<Level7>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &Level7::girl).needs(K::Image, K::Drag);
    t.field("monKey", &Level7::monKey).needs(K::Swipe);
    t.field("treePoint", &Level7::treePoint).required();
    t.field("FaillPoint", &Level7::FaillPoint).required();
    t.find("@girl/#0", &Level7::scareGirl);
    t.find("@girl/#0/#0", &Level7::happlyGril);
    t.find("@monKey/Monkey", &Level7::idleMonkey);
    t.find("@monKey/sleepMonkey", &Level7::sleepMonkey);
    t.find("@monKey/sleepMnonkey2", &Level7::sleepMonkey2);
    t.find("@monKey/angureMonkey", &Level7::angureMonkey);
    t.find("@monKey/angureMonkey2", &Level7::angureMonkey2);
    t.find("@monKey/ScratchMonkey", &Level7::ScratchMonkey);
    t.find("@monKey/ScratchMonkey2", &Level7::ScratchMonkey2);
    t.method("_OnSwipeMonkey", &Level7::_OnSwipeMonkey);
    t.method("_OnSwipeEndMonkey", &Level7::_OnSwipeEndMonkey);
    t.method("_OnDragGril", &Level7::_OnDragGril);
    t.method("_OnDragEndGril", &Level7::_OnDragEndGril);
}

void Level7::onCreated() {
    oldPoint = girl->anchoredPosition();
    scareBackGirl = girl->image();
}

void Level7::onStarted() {
    Girl(1);
    MonKey(1);
    GameState::GameStart();
}

void Level7::Girl(int key) {
    if (key < 1 || key > 3) return;
    scareBackGirl->setEnabled(key == 1);
    scareGirl->setEnabled(key != 1);
    happlyGril->setEnabled(key == 3);
}

void Level7::MonKey(int key) {
    engine::Image* const byKey[] = {idleMonkey, angureMonkey, sleepMonkey, angureMonkey2, ScratchMonkey, ScratchMonkey2};
    if (key < 1 || key > 6) return;
    for (int k = 1; k <= 6; ++k) byKey[k - 1]->setEnabled(k == key);
}

void Level7::onFrame() {
    timer -= scene().deltaTime();
    if (timer > 0) return;
    if (!isStopScratch) Scratch();
    timer = kScratchEvery;
}

void Level7::Scratch() {
    MonKey(5);
    ScratchStep(0);
}

// Each pose waits its turn and is dropped, with the rest, once scratching is held back.
void Level7::ScratchStep(int step) {
    if (step >= static_cast<int>(std::size(kScratchPoses))) return;
    after(kScratchPoses[step].after, [this, step] {
        if (isStopScratch) return;
        MonKey(kScratchPoses[step].pose);
        ScratchStep(step + 1);
    });
}

void Level7::_OnSwipeMonkey(const engine::Gesture& swipe) {
    if (isMonkeyOk) return;
    engine::logInfo("正在触摸...");
    std::string name = engine::swipeDirectionName(swipe.direction);
    if (name == swioeDir) return;
    isStopScratch = true;
    engine::logInfo(name + "这是触摸方向");
    swioeDir = name;
    cont += 1;
    if (cont <= kChangesToSleep) return;
    isMonkeyOk = true;
    VibratorManager::Trigger(HapticTypes::LightImpact);
    monKey->swipe()->setEnabled(false);
    MonKey(3);
    isMonkeySleeping = true;
    after(kDozeSeconds, [this] {
        sleepMonkey->setEnabled(false);
        sleepMonkey2->setEnabled(true);
    });
}

void Level7::_OnSwipeEndMonkey(const engine::Gesture&) {
    // The count stays; the next three-second mark may scratch again.
    if (!isMonkeyOk && isStopScratch) isStopScratch = false;
}

void Level7::_OnDragGril() {
    if (!LevelContract::checkLimits(*girl, *treePoint)) return;
    girl->drag()->setEnabled(false);
    engine::tween::anchoredPos(*girl, treePoint->anchoredPosition(), kSnapSeconds).onComplete(this, [this] {
        AtTheTree();
    });
}

void Level7::AtTheTree() {
    if (isMonkeySleeping) {
        Girl(3);
        LevelContract::LevelPass();
        return;
    }
    isStopScratch = true;
    MonKey(2);
    Girl(2);
    after(kAngerSeconds, [this] { KnockDown(); });
}

void Level7::KnockDown() {
    MonKey(4);
    VibratorManager::Trigger(HapticTypes::LightImpact);
    engine::tween::localRotation(*girl, FaillPoint->rotation(), kSpinSeconds).loops(kSpins);
    engine::tween::anchoredPos(*girl, FaillPoint->anchoredPosition(), kKnockSeconds).onComplete(this, [] {
        LevelContract::RestLevel();
    });
}

void Level7::_OnDragEndGril() {
    engine::DragHandle* handle = girl->drag();
    if (!handle->enabled()) return;
    handle->setEnabled(false);
    engine::tween::anchoredPos(*girl, oldPoint, kWalkBackSeconds).onComplete(this, [this] {
        girl->drag()->setEnabled(true);
    });
}
