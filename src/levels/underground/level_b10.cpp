// Underground level 10: the girl swings from a hook and lets go after a few
// seconds, to land on the bridge over the caiman's river. Before she lands,
// swipe the dam down so the flood washes the caiman away, and drag the loose
// plank into the bridge's gap; if either is missing when she lands, she is lost.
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

class LevelB10 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;           // hangs under the point; child 0 unhappy
    engine::Node* finalyGirlPos = nullptr;  // where she lands; child 0 happy, hidden
    engine::Node* point = nullptr;          // the swinging point
    engine::Node* dam = nullptr;            // swipe handle
    engine::Node* water = nullptr;          // the flood, grown to scale 1 when the dam opens
    engine::Node* cayman = nullptr;
    engine::Node* bridgeB = nullptr;        // the loose plank; drag handle
    engine::Node* bridgeBFinPos = nullptr;  // its slot; the rectangle is the drop area
    float speed = 10;                       // degrees per second of swing

    void _OnSwipeDown(const engine::Gesture& swipe);
    void _OnDragBridge();

    static void describe(engine::TypeBuilder<LevelB10>& t);

protected:
    void onCreated() override;
    void onStarted() override;
    void onFrame() override;

private:
    void _OnClickDam();
    void LetGo();
    void Land();

    engine::Image* girlUnhapplyImg = nullptr;
    engine::Image* girlHapplyImg = nullptr;
    engine::Vec2 oldBridgeBPos;

    bool isGirlFall = false;   // let go; the point stops
    bool isDamOpen = false;
    bool isCaymanOut = false;  // the flood has finished and washed him away
    bool isBridgeBOk = false;  // the plank has settled in its slot
};

ENGINE_REGISTER(LevelB10);

namespace {

constexpr engine::Vec3 kSwingStart{0, 0, -45};
constexpr float kReleaseBelow = 30;  // she lets go once the point's angle is in [0, 30)
constexpr float kFallSeconds = 1;
constexpr float kFloodSeconds = 0.5f;
constexpr float kPlankSeconds = 0.2f;

}  // namespace

void LevelB10::describe(engine::TypeBuilder<LevelB10>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &LevelB10::girl).required();
    t.field("finalyGirlPos", &LevelB10::finalyGirlPos).required();
    t.field("point", &LevelB10::point).required();
    t.field("dam", &LevelB10::dam).needs(K::Swipe);
    t.field("water", &LevelB10::water).required();
    t.field("cayman", &LevelB10::cayman).needs(K::Image);
    t.field("bridgeB", &LevelB10::bridgeB).needs(K::Drag);
    t.field("bridgeBFinPos", &LevelB10::bridgeBFinPos).required();
    t.field("speed", &LevelB10::speed);
    t.find("@girl/#0", &LevelB10::girlUnhapplyImg);
    t.find("@finalyGirlPos/#0", &LevelB10::girlHapplyImg);
    t.method("_OnSwipeDown", &LevelB10::_OnSwipeDown);
    t.method("_OnDragBridge", &LevelB10::_OnDragBridge);
}

void LevelB10::onCreated() { oldBridgeBPos = bridgeB->anchoredPosition(); }

void LevelB10::onStarted() {
    point->setLocalRotation(kSwingStart);
    GameState::GameStart();
}

// The swing runs only while the level is being played: a dialog that moves
// the game state on holds it.
void LevelB10::onFrame() {
    if (GameState::CurrentState() != GameState::StateList::Start || isGirlFall) return;
    engine::Vec3 r = point->localRotation();
    r.z += speed * scene().deltaTime();
    point->setLocalRotation(r);
    float z = point->localRotation().z;
    if (z >= 0 && z < kReleaseBelow) LetGo();
}

void LevelB10::LetGo() {
    isGirlFall = true;
    girl->setParent(&node(), true);
    engine::Vec2 landing = finalyGirlPos->anchoredPosition();
    engine::tween::anchoredX(*girl, landing.x, kFallSeconds);
    engine::tween::anchoredY(*girl, landing.y, kFallSeconds).ease(engine::Ease::Linear).onComplete(this, [this] {
        Land();
    });
}

void LevelB10::Land() {
    if (isBridgeBOk && isCaymanOut) {
        girlHapplyImg->setEnabled(true);
        girlUnhapplyImg->setEnabled(false);
        engine::logInfo("游戏胜利");
        LevelContract::LevelPass();
        return;
    }
    engine::logInfo("游戏失败");
    LevelContract::RestLevel();
}

void LevelB10::_OnSwipeDown(const engine::Gesture& swipe) {
    if (swipe.direction != engine::SwipeDirection::Down || isDamOpen) return;
    isDamOpen = true;
    _OnClickDam();
}

void LevelB10::_OnClickDam() {
    engine::tween::scale(*water, {1, 1, 1}, kFloodSeconds).onComplete(this, [this] {
        if (isCaymanOut) return;
        cayman->image()->setEnabled(false);
        isCaymanOut = true;
    });
}

void LevelB10::_OnDragBridge() {
    engine::DragHandle* handle = bridgeB->drag();
    if (!handle->enabled()) return;
    handle->setEnabled(false);
    if (LevelContract::IsInArea(*bridgeBFinPos, bridgeB->anchoredPosition())) {
        engine::tween::anchoredPos(*bridgeB, bridgeBFinPos->anchoredPosition(), kPlankSeconds).onComplete(this, [this] {
            isBridgeBOk = true;  // in for good: the handle stays off
        });
        return;
    }
    engine::tween::anchoredPos(*bridgeB, oldBridgeBPos, kPlankSeconds).onComplete(this, [this] {
        bridgeB->drag()->setEnabled(true);
    });
}
