// Underground level 5: the lights are out and the girl is scared. A
// flashlight's beam shows the room, which stays put while the beam moves;
// three flames at the corners of a sign on the wall each turn inwards when
// tapped, and when all three have turned the middle flame flares, the
// torches light and the dark lifts.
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

class LevelB5 : public engine::Behaviour {
public:
    engine::Node* panel = nullptr;         // not masked: what is lit for good moves here
    engine::Node* trigon = nullptr;        // the sign on the wall, in the dark
    engine::Button* fireABtn = nullptr;    // the three flames, each turned once
    engine::Button* fireBBtn = nullptr;
    engine::Button* fireCBtn = nullptr;
    engine::Node* centerFire = nullptr;    // grows to full size at the end
    engine::Image* imgFireL = nullptr;     // the torches, unlit; each child 0 a flickering glow
    engine::Image* imgFireR = nullptr;
    engine::Node* flashLight = nullptr;    // drag handle; child 0 the beam's mask
    engine::Node* bgGround = nullptr;      // the room as the beam shows it

    void _OnDragFlashLight();

    static void describe(engine::TypeBuilder<LevelB5>& t);

protected:
    void onCreated() override;
    void onStarted() override;
    void onPhysicsStep() override;

private:
    void OnClickFireA();
    void OnClickFireB();
    void OnClickFireC();
    void FireRote(engine::Button& fire, engine::Vec3 angle);
    void LightUp();
    void LightTorches();
    void LiftTheDark();

    engine::Mask* beam = nullptr;
    engine::Image* glowL = nullptr;
    engine::Image* glowR = nullptr;
    engine::Vec3 wordPosBg;
    int count = 0;  // flames that have finished turning
};

ENGINE_REGISTER(LevelB5);

namespace {

constexpr engine::Vec3 kFireAAngle{0, 0, 180};
constexpr engine::Vec3 kFireBAngle{0, 0, -60};
constexpr engine::Vec3 kFireCAngle{0, 0, 60};
constexpr float kTurnSeconds = 0.2f;
constexpr int kFlames = 3;
constexpr float kGrowSeconds = 1;
constexpr float kFlickerSeconds = 0.2f;

}  // namespace

void LevelB5::describe(engine::TypeBuilder<LevelB5>& t) {
    using K = engine::ComponentKind;
    t.field("panel", &LevelB5::panel).required();
    t.field("trigon", &LevelB5::trigon).required();
    t.field("fireABtn", &LevelB5::fireABtn).required();
    t.field("fireBBtn", &LevelB5::fireBBtn).required();
    t.field("fireCBtn", &LevelB5::fireCBtn).required();
    t.field("centerFire", &LevelB5::centerFire).required();
    t.field("imgFireL", &LevelB5::imgFireL).required();
    t.field("imgFireR", &LevelB5::imgFireR).required();
    t.field("flashLight", &LevelB5::flashLight).needs(K::Drag, K::Image);
    t.field("bgGround", &LevelB5::bgGround).required();
    t.find("@flashLight/#0", &LevelB5::beam);
    t.find("@imgFireL/#0", &LevelB5::glowL);
    t.find("@imgFireR/#0", &LevelB5::glowR);
    t.method("_OnDragFlashLight", &LevelB5::_OnDragFlashLight);
}

void LevelB5::onCreated() {
    wordPosBg = bgGround->worldPosition();
    auto bind = [this](engine::Button* b, void (LevelB5::*handler)()) {
        b->onClick.removeAll();
        b->onClick.add(this, [this, handler] { (this->*handler)(); });
    };
    bind(fireABtn, &LevelB5::OnClickFireA);
    bind(fireBBtn, &LevelB5::OnClickFireB);
    bind(fireCBtn, &LevelB5::OnClickFireC);
}

void LevelB5::onStarted() { GameState::GameStart(); }

// The room hangs under the moving beam: put back, it stays still on screen,
// after every drag step and on every physics step.
void LevelB5::onPhysicsStep() { bgGround->setWorldPosition(wordPosBg); }

void LevelB5::_OnDragFlashLight() { bgGround->setWorldPosition(wordPosBg); }

void LevelB5::OnClickFireA() { FireRote(*fireABtn, kFireAAngle); }
void LevelB5::OnClickFireB() { FireRote(*fireBBtn, kFireBAngle); }
void LevelB5::OnClickFireC() { FireRote(*fireCBtn, kFireCAngle); }

void LevelB5::FireRote(engine::Button& fire, engine::Vec3 angle) {
    fire.setEnabled(false);
    engine::tween::localRotation(fire.node(), angle, kTurnSeconds).onComplete(this, [this] {
        count += 1;
        if (count == kFlames) LightUp();
    });
}

void LevelB5::LightUp() {
    flashLight->image()->setEnabled(false);
    flashLight->drag()->setEnabled(false);
    trigon->setParent(panel, true);
    engine::logInfo("中间的火焰变色");
    engine::tween::scale(*centerFire, {1, 1, 1}, kGrowSeconds).onComplete(this, [this] {
        VibratorManager::Trigger(HapticTypes::LightImpact);
        after(kFlickerSeconds, [this] { LightTorches(); });
    });
}

void LevelB5::LightTorches() {
    glowL->setEnabled(false);
    glowR->setEnabled(false);
    imgFireL->node().setParent(panel, true);
    imgFireR->node().setParent(panel, true);
    imgFireL->setEnabled(true);
    imgFireR->setEnabled(true);
    after(kFlickerSeconds, [this] { LiftTheDark(); });
}

void LevelB5::LiftTheDark() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    glowL->setEnabled(true);
    glowR->setEnabled(true);
    beam->setEnabled(false);
    LevelContract::LevelPass();
}
