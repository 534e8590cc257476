// Desert Island level 18: the girl hangs from a rope under a palm branch, and
// a bow lies on the sand. Drag the bow onto its stand, then swipe on it to
// turn it until it aims at the rope: the arrow flies, cuts the rope and she is
// down, safe. Nothing loses the level.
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

class Level18 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;      // children 0, 1, 2: unhappy, happy and rescued pictures
    float speed = 50;                  // degrees per second of swipe
    engine::Node* bow = nullptr;       // drag and swipe handles, and its picture
    engine::Node* bowPos = nullptr;    // the stand: where the bow snaps, and its z rotation the aim
    engine::Node* arrow = nullptr;     // hidden until shot
    engine::Node* arrowPos = nullptr;  // where the arrow flies, and how it ends up turned

    void _OnDragBow();
    void _OnSwipeBow(const engine::Gesture& swipe);

    static void describe(engine::TypeBuilder<Level18>& t);

protected:
    void onStarted() override;

private:
    void ShowGirl(engine::Image* picture);
    void Shoot();

    engine::Image* unhapplyGirl = nullptr;
    engine::Image* happlyGirl = nullptr;
    engine::Image* winGirl = nullptr;
    float allRotaBow = 30;     // degrees the aim may be off
    bool isBowPosOk = false;   // the bow sits on its stand
    bool isBowRotaOK = false;  // aimed: swipes no longer turn it
};

ENGINE_REGISTER(Level18);

namespace {

constexpr float kSnapSeconds = 0.2f;
constexpr float kDrawSeconds = 0.2f;
constexpr float kFlightSeconds = 0.4f;
constexpr float kCheerSeconds = 1;

}  // namespace

void Level18::describe(engine::TypeBuilder<Level18>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &Level18::girl).required();
    t.field("speed", &Level18::speed);
    t.field("bow", &Level18::bow).needs(K::Drag, K::Swipe, K::Image);
    t.field("bowPos", &Level18::bowPos).required();
    t.field("arrow", &Level18::arrow).needs(K::Image);
    t.field("arrowPos", &Level18::arrowPos).required();
    t.find("@girl/#0", &Level18::unhapplyGirl);
    t.find("@girl/#1", &Level18::happlyGirl);
    t.find("@girl/#2", &Level18::winGirl);
    t.method("_OnDragBow", &Level18::_OnDragBow);
    t.method("_OnSwipeBow", &Level18::_OnSwipeBow);
}

void Level18::onStarted() {
    bow->swipe()->setEnabled(false);
    arrow->image()->setEnabled(false);
    ShowGirl(unhapplyGirl);
    GameState::GameStart();
}

void Level18::ShowGirl(engine::Image* picture) {
    for (engine::Image* img : {unhapplyGirl, happlyGirl, winGirl}) img->setEnabled(img == picture);
}

void Level18::_OnDragBow() {
    if (!LevelContract::checkLimits(*bow, *bowPos)) return;
    // Snaps while the finger is still down; from then on swipes turn it.
    bow->drag()->setEnabled(false);
    VibratorManager::Trigger(HapticTypes::LightImpact);
    engine::tween::anchoredPos(*bow, bowPos->anchoredPosition(), kSnapSeconds).onComplete(this, [this] {
        isBowPosOk = true;
        bow->swipe()->setEnabled(true);
    });
}

void Level18::_OnSwipeBow(const engine::Gesture& swipe) {
    if (isBowRotaOK) return;
    float turn = speed * swipe.deltaTime;
    engine::Vec3 r = bow->rawLocalRotation();
    switch (swipe.direction) {
        case engine::SwipeDirection::Left:
        case engine::SwipeDirection::Up:
        case engine::SwipeDirection::UpLeft:
        case engine::SwipeDirection::UpRight: r.z += turn; break;
        case engine::SwipeDirection::Right:
        case engine::SwipeDirection::Down:
        case engine::SwipeDirection::DownLeft:
        case engine::SwipeDirection::DownRight: r.z -= turn; break;
        default: break;
    }
    bow->setLocalRotation(r);
    if (!isBowPosOk || !LevelContract::checkRota(*bow, *bowPos, allRotaBow)) return;
    isBowRotaOK = true;
    VibratorManager::Trigger(HapticTypes::LightImpact);
    bow->image()->setEnabled(false);
    ShowGirl(happlyGirl);
    after(kDrawSeconds, [this] { Shoot(); });
}

void Level18::Shoot() {
    arrow->image()->setEnabled(true);
    engine::tween::localRotation(*arrow, arrowPos->localRotation(), kFlightSeconds);
    engine::tween::anchoredPos(*arrow, arrowPos->anchoredPosition(), kFlightSeconds).onComplete(this, [this] {
        VibratorManager::Trigger(HapticTypes::LightImpact);
        ShowGirl(winGirl);
        after(kCheerSeconds, [] { LevelContract::LevelPass(); });
    });
}
