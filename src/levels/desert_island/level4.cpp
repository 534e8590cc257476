// Desert Island level 4: a fish swims in a rock pool beside a pump. The pipe
// snaps onto the pump and the pump's button switches it on, in either order;
// with both, the pool drains and the fish lies on the bottom.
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

class level4 : public engine::Behaviour {
public:
    float distance = 40;  // how close the pipe end must come to the inlet to snap on

    void _OnDragPipeline();
    void _OnClickPump();

    static void describe(engine::TypeBuilder<level4>& t);

protected:
    void onStarted() override;
    void onFrame() override;

private:
    // Closer than r: a distance test of this level's own.
    static bool checkLimits(const engine::Node& a, const engine::Node& b, float r);
    void waterDown();

    // Found by name when the level is made.
    engine::Node* pipeline = nullptr;
    engine::Image* pouring = nullptr;  // the image of pipeline's child 0
    engine::Node* pipelinePump = nullptr;
    engine::Node* pump = nullptr;
    engine::Image* imgShake = nullptr;
    engine::Image* imgHale = nullptr;
    engine::Node* water = nullptr;
    engine::Node* waterup = nullptr;
    engine::Node* seaweed = nullptr;
    engine::Node* seaweedD = nullptr;
    engine::Node* seaweedL = nullptr;
    engine::Node* seaweedLD = nullptr;
    engine::Node* fish = nullptr;
    engine::Image* fishBubbles = nullptr;  // the image of the fish's child 0
    engine::Node* fish2 = nullptr;

    bool isPumpOpen = false;
    bool isPipeline = false;  // the pipe is on the inlet
    bool isGameOver = false;  // drained
};

ENGINE_REGISTER(level4);

namespace {

constexpr float kBuzzInterval = 0.05f;
constexpr float kWetWaterScale = -0.4f;  // the water's y scale rises from below this as it drains
constexpr float kSnapSeconds = 0.4f;
constexpr float kDrainSeconds = 0.5f;
constexpr float kFishDropSeconds = 0.3f;

}  // namespace

void level4::describe(engine::TypeBuilder<level4>& t) {
    using K = engine::ComponentKind;
    t.field("distance", &level4::distance);
    t.find("pipeline", &level4::pipeline).needs(K::Drag);
    t.find("pipeline/#0", &level4::pouring);
    t.find("pipelinePump", &level4::pipelinePump);
    t.find("pump", &level4::pump).needs(K::Button);
    t.find("pump/#0", &level4::imgShake);
    t.find("pump/#1", &level4::imgHale);
    t.find("water", &level4::water);
    t.find("water/waterup", &level4::waterup).needs(K::Image);
    t.find("seaweed", &level4::seaweed).needs(K::Image);
    t.find("seaweedD", &level4::seaweedD).needs(K::Image);
    t.find("seaweedL", &level4::seaweedL).needs(K::Image);
    t.find("seaweedLD", &level4::seaweedLD).needs(K::Image);
    t.find("Fish", &level4::fish).needs(K::Image, K::Button);
    t.find("Fish/#0", &level4::fishBubbles);
    t.find("fish2", &level4::fish2).needs(K::Image);
    t.method("_OnDragPipeline", &level4::_OnDragPipeline);
    t.method("_OnClickPump", &level4::_OnClickPump);
}

void level4::onStarted() {
    imgHale->setEnabled(false);
    imgShake->setEnabled(false);
    GameState::GameStart();
    isGameOver = false;
}

bool level4::checkLimits(const engine::Node& a, const engine::Node& b, float r) {
    return engine::distance(a.anchoredPosition(), b.anchoredPosition()) < r;
}

void level4::onFrame() {
    if (isGameOver) return;
    if (isPumpOpen) VibratorManager::UpdateTrigger(HapticTypes::LightImpact, kBuzzInterval);
    if (water->localScale().y > kWetWaterScale) {
        seaweed->image()->setEnabled(false);
        seaweedL->image()->setEnabled(false);
        seaweedD->image()->setEnabled(true);
        seaweedLD->image()->setEnabled(true);
        fishBubbles->setEnabled(false);
    }
}

void level4::_OnDragPipeline() {
    if (!checkLimits(*pipeline, *pipelinePump, distance)) return;
    pipeline->drag()->setEnabled(false);
    engine::tween::anchoredPos(*pipeline, pipelinePump->anchoredPosition(), kSnapSeconds).onComplete(this, [this] {
        isPipeline = true;
        if (isPumpOpen) {
            fish->button()->setEnabled(false);
            waterDown();
        }
    });
}

void level4::_OnClickPump() {
    if (isPumpOpen) {
        imgShake->setEnabled(false);
        imgHale->setEnabled(false);
        isPumpOpen = false;
        return;
    }
    imgShake->setEnabled(true);
    if (isPipeline) waterDown();
    else imgHale->setEnabled(true);
    isPumpOpen = true;
}

void level4::waterDown() {
    pump->button()->setEnabled(false);
    imgHale->setEnabled(false);
    engine::tween::scaleY(*water, 0, kDrainSeconds).onComplete(this, [this] {
        pouring->setEnabled(true);
        waterup->image()->setEnabled(false);
        isGameOver = true;
        LevelContract::LevelPass();
    });
    engine::tween::anchoredY(*fish, fish2->anchoredPosition().y, kFishDropSeconds).onComplete(this, [this] {
        fish->image()->setEnabled(false);
        fish2->image()->setEnabled(true);
    });
}
