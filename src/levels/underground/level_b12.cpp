// Underground level 12: a stone rolls down the track at the running girl
// from the moment the level starts. Tilting the phone to the left (the left
// arrow key on a computer) rolls it back up twice as fast; once it is behind
// its start she is saved, and if it reaches her she is hit. The box and its
// shears are only a distraction.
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

class LevelB12 : public engine::Behaviour {
public:
    enum class MoveDir { forword = 0, back = 1 };

    engine::Node* box = nullptr;        // button; child 0 closed, child 1 open
    engine::Node* shears = nullptr;     // drag handle, off at the start
    engine::Node* runStone = nullptr;
    engine::Node* tail = nullptr;       // follows the stone; child 0 rolling back, child 1 rolling at her
    engine::Node* runStoneC = nullptr;  // a second point of the track
    engine::Node* finalyPos = nullptr;  // where the stone hits her
    engine::Node* girlRun = nullptr;    // running; child 0 saved
    engine::Node* girDie = nullptr;     // hit, hidden; child 0 added 0.5 s later
    bool isRunStoneMove = false;
    float speed = 10;                   // track units a second, and degrees a second of spin
    MoveDir dir = MoveDir::forword;

    static void describe(engine::TypeBuilder<LevelB12>& t);

protected:
    void onCreated() override;
    void onStarted() override;
    void onFrame() override;

private:
    void OnClickBox();
    void RollBack(float step);
    void RollForward(float step);
    void FlyOff(float step);
    void ShowTail(bool rollingBack);

    engine::Image* boxAImg = nullptr;
    engine::Image* boxBImg = nullptr;
    engine::Button* boxBtn = nullptr;
    engine::Image* tailBackImg = nullptr;
    engine::Image* tailForwardImg = nullptr;
    engine::Image* girlSavedImg = nullptr;
    engine::Image* girlHitLaterImg = nullptr;
    engine::Vec2 shearsPos;
    engine::Vec2 runStoneB;
    engine::Vec2 offsetTailwithRunstone;
    float K2 = 0;

    bool isGirlfail = false;
    bool isGamePass = false;  // behind its start: flying off, being passed
    bool isGameOver = false;  // lost: everything stops
};

ENGINE_ENUM_NAMES(LevelB12::MoveDir, "forword", "back");
ENGINE_REGISTER(LevelB12);

namespace {

constexpr float kTiltedLeft = -0.8f;  // g along x, strictly below
constexpr float kPulseInterval = 0.05f;
constexpr float kShearsGrowSeconds = 0.2f;
constexpr float kShearsFlySeconds = 0.3f;
constexpr float kHitSeconds = 0.5f;
constexpr float kSavedSeconds = 0.2f;

}  // namespace

void LevelB12::describe(engine::TypeBuilder<LevelB12>& t) {
    using K = engine::ComponentKind;
    t.field("box", &LevelB12::box).needs(K::Button);
    t.field("shears", &LevelB12::shears).needs(K::Drag);
    t.field("runStone", &LevelB12::runStone).required();
    t.field("tail", &LevelB12::tail).required();
    t.field("runStoneC", &LevelB12::runStoneC).required();
    t.field("finalyPos", &LevelB12::finalyPos).required();
    t.field("girlRun", &LevelB12::girlRun).needs(K::Image);
    t.field("girDie", &LevelB12::girDie).needs(K::Image);
    t.field("isRunStoneMove", &LevelB12::isRunStoneMove);
    t.field("speed", &LevelB12::speed);
    t.field("dir", &LevelB12::dir);
    t.find("@box/#0", &LevelB12::boxAImg);
    t.find("@box/#1", &LevelB12::boxBImg);
    t.find("@box", &LevelB12::boxBtn);
    t.find("@tail/#0", &LevelB12::tailBackImg);
    t.find("@tail/#1", &LevelB12::tailForwardImg);
    t.find("@girlRun/#0", &LevelB12::girlSavedImg);
    t.find("@girDie/#0", &LevelB12::girlHitLaterImg);
}

void LevelB12::onCreated() {
    boxBtn->onClick.removeAll();
    boxBtn->onClick.add(this, [this] { OnClickBox(); });
    shearsPos = shears->anchoredPosition();
    runStoneB = runStone->anchoredPosition();
    offsetTailwithRunstone = runStone->anchoredPosition() - tail->anchoredPosition();
}

void LevelB12::onStarted() {
    shears->setAnchoredPosition(box->anchoredPosition());
    shears->setLocalScale({0, 0, 0});
    engine::Vec2 c = runStoneC->anchoredPosition();
    K2 = (c.y - runStoneB.y) / (c.x - runStoneB.x);
    GameState::GameStart();
    isRunStoneMove = true;
}

void LevelB12::OnClickBox() {
    boxBtn->setEnabled(false);
    boxAImg->setEnabled(false);
    boxBImg->setEnabled(true);
    engine::tween::scale(*shears, {1, 1, 1}, kShearsGrowSeconds);
    engine::tween::anchoredPos(*shears, shearsPos, kShearsFlySeconds).onComplete(this, [this] {
        shears->drag()->setEnabled(true);
    });
}

void LevelB12::onFrame() {
    if (isGameOver) return;
    dir = scene().input().acceleration().x < kTiltedLeft ? MoveDir::back : MoveDir::forword;
    if (!isRunStoneMove) return;
    VibratorManager::UpdateTrigger(HapticTypes::LightImpact, kPulseInterval);
    float step = speed * scene().deltaTime();
    if (runStone->anchoredPosition().x >= runStoneB.x && !isGamePass) {
        if (dir == MoveDir::back) RollBack(step);
        else RollForward(step);
        return;
    }
    FlyOff(step);
}

// Up the track at twice the speed, spinning the other way at the single rate.
void LevelB12::RollBack(float step) {
    engine::Vec3 r = runStone->localRotation();
    runStone->setLocalRotation({r.x, r.y, r.z + step});
    runStone->setAnchoredPosition(runStone->anchoredPosition() - engine::Vec2{2 * step, 2 * step * K2});
    ShowTail(true);
}

void LevelB12::RollForward(float step) {
    engine::Vec3 r = runStone->localRotation();
    runStone->setLocalRotation({r.x, r.y, r.z - step});
    runStone->setAnchoredPosition(runStone->anchoredPosition() + engine::Vec2{step, step * K2});
    ShowTail(false);
    if (!LevelContract::IsReduisArea(*runStone, *finalyPos) || isGirlfail) return;
    isGirlfail = true;
    girlRun->image()->setEnabled(false);
    girDie->image()->setEnabled(true);
    after(kHitSeconds, [this] {
        girlHitLaterImg->setEnabled(true);
        isGameOver = true;
        engine::logInfo("游戏失败！");
        LevelContract::RestLevel();
    });
}

// Behind its start the stone leaves to the left: x by the whole speed every
// frame, not scaled by the frame time, and without spinning.
void LevelB12::FlyOff(float step) {
    runStone->setAnchoredPosition(runStone->anchoredPosition() - engine::Vec2{speed, step * K2});
    ShowTail(true);
    if (isGamePass) return;
    isGamePass = true;
    after(kSavedSeconds, [this] {
        girlRun->image()->setEnabled(false);
        girlSavedImg->setEnabled(true);
        LevelContract::LevelPass();
    });
}

void LevelB12::ShowTail(bool rollingBack) {
    tailBackImg->setEnabled(rollingBack);
    tailForwardImg->setEnabled(!rollingBack);
    tail->setAnchoredPosition(runStone->anchoredPosition() - offsetTailwithRunstone);
}
