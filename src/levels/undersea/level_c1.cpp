// Undersea level 1: the girl stands on the jetty ready to dive, her goggles
// and her snorkel askew. A downward swipe straightens the goggles, an upward
// one the snorkel; with both straight she jumps into the sea. Nothing loses it.
#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/value.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class LevelC1 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;
    engine::Node* eyeglass = nullptr;    // tilted in the template
    engine::Node* tube = nullptr;        // tilted in the template
    engine::Node* girlFinPos = nullptr;  // where her jump ends, in the sea

    void _OnSwipeGlass(const engine::Gesture& swipe);
    void _OnSwipeTube(const engine::Gesture& swipe);

    static void describe(engine::TypeBuilder<LevelC1>& t);

protected:
    void onStarted() override;

private:
    // Turns the piece upright; its flag is set once it stands, so a swipe
    // during the turn is taken again.
    void Straighten(engine::Node& piece, bool LevelC1::*isOk);
    void JumpToSea();

    bool isGlassOk = false;
    bool isTubeOK = false;
};

ENGINE_REGISTER(LevelC1);

namespace {

constexpr float kStraightenSeconds = 0.2f;
constexpr float kJumpDelay = 1;
constexpr float kAcrossSeconds = 0.2f;
constexpr float kDropSeconds = 0.5f;
constexpr float kShrinkDelay = 0.2f;
constexpr float kShrinkSeconds = 0.3f;
constexpr engine::Vec3 kUpright{0, 0, 0};
constexpr engine::Vec3 kGone{0.2f, 0.2f, 0.2f};

}  // namespace

void LevelC1::describe(engine::TypeBuilder<LevelC1>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &LevelC1::girl).required();
    t.field("eyeglass", &LevelC1::eyeglass).needs(K::Swipe);
    t.field("tube", &LevelC1::tube).needs(K::Swipe);
    t.field("girlFinPos", &LevelC1::girlFinPos).required();
    t.method("_OnSwipeGlass", &LevelC1::_OnSwipeGlass);
    t.method("_OnSwipeTube", &LevelC1::_OnSwipeTube);
}

void LevelC1::onStarted() { GameState::GameStart(); }

void LevelC1::_OnSwipeGlass(const engine::Gesture& swipe) {
    if (swipe.direction != engine::SwipeDirection::Down || isGlassOk) return;
    Straighten(*eyeglass, &LevelC1::isGlassOk);
}

void LevelC1::_OnSwipeTube(const engine::Gesture& swipe) {
    if (swipe.direction != engine::SwipeDirection::Up || isTubeOK) return;
    Straighten(*tube, &LevelC1::isTubeOK);
}

void LevelC1::Straighten(engine::Node& piece, bool LevelC1::*isOk) {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    engine::tween::rotation(piece, kUpright, kStraightenSeconds).onComplete(this, [this, isOk] {
        this->*isOk = true;
        if (!isGlassOk || !isTubeOK) return;
        JumpToSea();
        LevelContract::LevelPass();
    });
}

// She leaps across, drops ever faster and shrinks away into the deep.
void LevelC1::JumpToSea() {
    after(kJumpDelay, [this] {
        engine::Vec2 end = girlFinPos->anchoredPosition();
        engine::tween::anchoredX(*girl, end.x, kAcrossSeconds);
        engine::tween::anchoredY(*girl, end.y, kDropSeconds).ease(engine::Ease::InQuart);
        after(kShrinkDelay, [this] {
            engine::tween::scale(*girl, kGone, kShrinkSeconds).onComplete(this, [this] { girl->setActive(false); });
        });
    });
}
