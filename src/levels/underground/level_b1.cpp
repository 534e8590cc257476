// Underground level 1: a girl in a cold cellar beside a block of ice. Swipe
// the door up, turn the mirror until the sunlight falls on the ice, and once
// the light shines, drag her onto the ice and she walks out.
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

class LevelB1 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;        // drag handle; child 0 happy, child 1 unhappy
    engine::Node* finalyGirl = nullptr;  // where she ends up
    engine::Node* ice = nullptr;         // child 0 the block, child 1 the melt water
    engine::Node* mirror = nullptr;
    engine::Node* mirrorPos = nullptr;   // its local rotation is the mirror's right angle
    float speed = 40;                    // degrees per second of swipe
    float angle = 30;                    // tolerance of the mirror test
    engine::Node* sunLightA = nullptr;   // beams grow along their local x
    engine::Node* sunLightB = nullptr;
    engine::Node* door = nullptr;        // event trigger reporting swipes
    engine::Node* finDoorPos = nullptr;  // its anchored y is the open door's

    void _OnSwipeDoor(const engine::Gesture& swipe);
    void _OnSwipeMirror(const engine::Gesture& swipe);
    void _OnDragEndGirl();

    static void describe(engine::TypeBuilder<LevelB1>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    void Init();
    void LightUp();
    void Melt();

    engine::Vec2 oldGirlPos;
    engine::Image* girlHapplyImg = nullptr;
    engine::Image* girlUnhapplyImg = nullptr;
    engine::Node* iceBig = nullptr;
    engine::Image* water = nullptr;

    bool isFistTwist = false;  // mirror aligned and both beams grown
    bool isDoorOpen = false;   // the door's opening tween has finished
    bool isLightOK = false;    // the beams finished while the door was still closed
    bool isRotaOK = false;     // the mirror is aligned; swipes no longer turn it
};

ENGINE_REGISTER(LevelB1);

namespace {

constexpr engine::Vec3 kMirrorStart{0, 0, -135};
constexpr float kDoorSeconds = 0.2f;
constexpr float kMirrorSeconds = 0.4f;
constexpr float kBeamSeconds = 0.4f;
constexpr float kMeltDelay = 0.2f;
constexpr float kMeltSeconds = 0.4f;
constexpr float kMeltedHeight = 0.1f;  // the block's y scale once it has melted
constexpr float kGirlSeconds = 0.2f;

}  // namespace

void LevelB1::describe(engine::TypeBuilder<LevelB1>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &LevelB1::girl).needs(K::Drag);
    t.field("finalyGirl", &LevelB1::finalyGirl).required();
    t.field("ice", &LevelB1::ice).required();
    t.field("mirror", &LevelB1::mirror).required();
    t.field("mirrorPos", &LevelB1::mirrorPos).required();
    t.field("speed", &LevelB1::speed);
    t.field("angle", &LevelB1::angle);
    t.field("sunLightA", &LevelB1::sunLightA).required();
    t.field("sunLightB", &LevelB1::sunLightB).required();
    t.field("door", &LevelB1::door).needs(K::Trigger);
    t.field("finDoorPos", &LevelB1::finDoorPos).required();
    t.find("@girl/#0", &LevelB1::girlHapplyImg);
    t.find("@girl/#1", &LevelB1::girlUnhapplyImg);
    t.find("@ice/#0", &LevelB1::iceBig);
    t.find("@ice/#1", &LevelB1::water);
    t.method("_OnSwipeDoor", &LevelB1::_OnSwipeDoor);
    t.method("_OnSwipeMirror", &LevelB1::_OnSwipeMirror);
    t.method("_OnDragEndGirl", &LevelB1::_OnDragEndGirl);
}

void LevelB1::onCreated() { oldGirlPos = girl->anchoredPosition(); }

void LevelB1::onStarted() {
    Init();
    GameState::GameStart();
}

void LevelB1::Init() {
    girlHapplyImg->setEnabled(false);
    girlUnhapplyImg->setEnabled(true);
    water->setEnabled(false);
    sunLightA->setLocalScale({0, 1, 1});
    sunLightB->setLocalScale({0, 1, 1});
    mirror->setLocalRotation(kMirrorStart);
}

void LevelB1::_OnSwipeDoor(const engine::Gesture& swipe) {
    if (swipe.direction != engine::SwipeDirection::Up) return;
    door->trigger()->setEnabled(false);
    engine::tween::anchoredY(*door, finDoorPos->anchoredPosition().y, kDoorSeconds).onComplete(this, [this] {
        isDoorOpen = true;
        if (isLightOK) after(kMeltDelay, [this] { Melt(); });
    });
}

void LevelB1::_OnSwipeMirror(const engine::Gesture& swipe) {
    if (isRotaOK) return;
    float turn = swipe.deltaTime * speed;
    engine::Vec3 r = mirror->localRotation();
    switch (swipe.direction) {
        case engine::SwipeDirection::Right:
        case engine::SwipeDirection::Down:
        case engine::SwipeDirection::DownLeft:
        case engine::SwipeDirection::DownRight: r.z -= turn; break;
        case engine::SwipeDirection::Up:
        case engine::SwipeDirection::UpLeft:
        case engine::SwipeDirection::UpRight: r.z += turn; break;
        default: break;  // left does not turn it, yet it is tested below
    }
    mirror->setLocalRotation(r);
    if (!LevelContract::checkRota(*mirror, *mirrorPos, angle, true)) return;
    isRotaOK = true;
    VibratorManager::Trigger(HapticTypes::LightImpact);
    engine::tween::localRotation(*mirror, mirrorPos->localRotation(), kMirrorSeconds).onComplete(this, [this] {
        LightUp();
    });
}

void LevelB1::LightUp() {
    engine::tween::scaleX(*sunLightA, 1, kBeamSeconds).onComplete(this, [this] {
        engine::tween::scaleX(*sunLightB, 1, kBeamSeconds).onComplete(this, [this] {
            isFistTwist = true;
            // Whichever of door and light finishes last starts the melt.
            if (isDoorOpen) after(kMeltDelay, [this] { Melt(); });
            else isLightOK = true;
        });
    });
}

void LevelB1::Melt() {
    engine::tween::scaleY(*iceBig, kMeltedHeight, kMeltSeconds).onComplete(this, [this] {
        water->setEnabled(true);
        VibratorManager::Trigger(HapticTypes::LightImpact);
    });
}

void LevelB1::_OnDragEndGirl() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    if (!girl->drag()->enabled()) return;
    // Off while she glides: the handle doubles as the "still moving" flag.
    girl->drag()->setEnabled(false);
    if (LevelContract::checkLimits(*girl, *ice) && isFistTwist) {
        engine::tween::anchoredPos(*girl, finalyGirl->anchoredPosition(), kGirlSeconds).onComplete(this, [this] {
            girlHapplyImg->setEnabled(true);
            girlUnhapplyImg->setEnabled(false);
            engine::logInfo("游戏胜利！");
            LevelContract::LevelPass();
        });
        return;
    }
    engine::tween::anchoredPos(*girl, oldGirlPos, kGirlSeconds).onComplete(this, [this] { girl->drag()->setEnabled(true); });
}
