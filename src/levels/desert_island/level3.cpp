// Desert Island level 3: a big spider dangles by the frightened girl. Each
// strong enough pinch on it makes it a little smaller; once it is half its
// size, the next one shrinks it to a speck and she is happy.
#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/value.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class Level3 : public engine::Behaviour {
public:
    engine::Node* spider = nullptr;  // scaled by the level; its parent carries the pinch handle

    void _OnPinSpider(const engine::Pinch& pinch);

    static void describe(engine::TypeBuilder<Level3>& t);

protected:
    void onStarted() override;

private:
    void Shrunk();

    // Found by name when the level is made.
    engine::Node* girl = nullptr;
    engine::Node* happlygirl = nullptr;

    bool isSacleOk = false;  // the last shrink has started: pinches only log
};

ENGINE_REGISTER(Level3);

namespace {

constexpr float kStrongPinch = 3;        // pixels: weaker steps do nothing
constexpr float kShrinkPerPixel = 0.1f;  // scale per pixel of pinch per second of frame time
constexpr float kHalfSize = 0.5f;
constexpr engine::Vec3 kSpeck{0.2f, 0.2f, 0.2f};
constexpr float kLastShrinkSeconds = 0.2f;

}  // namespace

void Level3::describe(engine::TypeBuilder<Level3>& t) {
    using K = engine::ComponentKind;
    t.field("spider", &Level3::spider).required();
    t.find("girl", &Level3::girl).needs(K::Image);
    t.find("girl/happlygril", &Level3::happlygirl).needs(K::Image);
    t.method("_OnPinSpider", &Level3::_OnPinSpider);
}

void Level3::onStarted() { GameState::GameStart(); }

void Level3::_OnPinSpider(const engine::Pinch& pinch) {
    float d = pinch.delta;
    engine::logInfo("这应该是我要的" + engine::logNumber(d));
    if (d <= kStrongPinch || isSacleOk) return;
    engine::Vec3 scale = spider->localScale();
    if (scale.x > kHalfSize) {
        float shrink = kShrinkPerPixel * scene().deltaTime() * d;
        spider->setLocalScale(scale - engine::Vec3{1, 1, 1} * shrink);
        return;
    }
    isSacleOk = true;
    engine::tween::scale(*spider, kSpeck, kLastShrinkSeconds).onComplete(this, [this] { Shrunk(); });
}

void Level3::Shrunk() {
    isSacleOk = true;
    VibratorManager::Trigger(HapticTypes::LightImpact);
    if (engine::PinchHandle* handle = spider->parent()->pinch()) handle->setEnabled(false);
    girl->image()->setEnabled(false);
    happlygirl->image()->setEnabled(true);
    LevelContract::LevelPass();
}
