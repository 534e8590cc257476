// Underground level 9: a troll corners the girl; a magic jug stands on a
// table. Tap the box for the saw and saw at the table until it breaks: the jug
// tumbles to the floor and sucks the troll in. Nothing loses it.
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

class LevelB9 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;       // child 0 unhappy, child 1 happy
    engine::Node* saw = nullptr;        // in the box, small; drag handle
    engine::Node* finSawPos = nullptr;  // where the saw lands, and where a dropped one returns
    engine::Node* dask = nullptr;       // the table, its rectangle the sawing area; child 0 whole, child 1 sawn
    engine::Node* jug = nullptr;        // child 0 before, child 1 with the man inside
    engine::Node* jugB = nullptr;       // the jug's first fall: position and angles
    engine::Node* jugC = nullptr;       // where it rests on the floor; the man flies there
    engine::Node* numan = nullptr;      // the man
    engine::Node* box = nullptr;        // button; child 0 closed, child 1 open
    float number = 0.5f;                // seconds of sawing still needed; never reset

    void OnClickBox();
    void _OnDragSaw(const engine::Gesture& drag);
    void _OnDragEndSaw();

    static void describe(engine::TypeBuilder<LevelB9>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    void Tumble();
    void Swallow();

    engine::Image* girlUnhapplyImg = nullptr;
    engine::Image* girlHapplyImg = nullptr;
    engine::Image* daskAImg = nullptr;
    engine::Image* daskBImg = nullptr;
    engine::Image* jugAImg = nullptr;
    engine::Image* jugBImg = nullptr;
    engine::Image* boxAImg = nullptr;
    engine::Image* boxBImg = nullptr;
    engine::Button* boxBtn = nullptr;
    engine::Vec2 oldSawPos;
};

ENGINE_REGISTER(LevelB9);

namespace {

constexpr float kSawGrowSeconds = 0.2f;
constexpr float kSawFlySeconds = 0.3f;
constexpr float kSawBackSeconds = 0.2f;
constexpr float kFallSeconds = 0.1f;  // each of the jug's two steps
constexpr float kSwallowSeconds = 1;
constexpr float kPassDelay = 0.5f;
constexpr engine::Vec3 kFullSize{1, 1, 1};

}  // namespace

void LevelB9::describe(engine::TypeBuilder<LevelB9>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &LevelB9::girl).required();
    t.field("saw", &LevelB9::saw).needs(K::Drag, K::Image);
    t.field("finSawPos", &LevelB9::finSawPos).required();
    t.field("dask", &LevelB9::dask).required();
    t.field("jug", &LevelB9::jug).required();
    t.field("jugB", &LevelB9::jugB).required();
    t.field("jugC", &LevelB9::jugC).required();
    t.field("numan", &LevelB9::numan).required();
    t.field("box", &LevelB9::box).needs(K::Button);
    t.field("number", &LevelB9::number);
    t.find("@girl/#0", &LevelB9::girlUnhapplyImg);
    t.find("@girl/#1", &LevelB9::girlHapplyImg);
    t.find("@dask/#0", &LevelB9::daskAImg);
    t.find("@dask/#1", &LevelB9::daskBImg);
    t.find("@jug/#0", &LevelB9::jugAImg);
    t.find("@jug/#1", &LevelB9::jugBImg);
    t.find("@box/#0", &LevelB9::boxAImg);
    t.find("@box/#1", &LevelB9::boxBImg);
    t.find("@box", &LevelB9::boxBtn);
    t.method("_OnDragSaw", &LevelB9::_OnDragSaw);
    t.method("_OnDragEndSaw", &LevelB9::_OnDragEndSaw);
}

void LevelB9::onCreated() {
    oldSawPos = finSawPos->anchoredPosition();
    boxBtn->onClick.removeAll();
    boxBtn->onClick.add(this, [this] { OnClickBox(); });
}

void LevelB9::onStarted() {
    saw->drag()->setEnabled(false);
    GameState::GameStart();
}

void LevelB9::OnClickBox() {
    boxBtn->setEnabled(false);
    boxAImg->setEnabled(false);
    boxBImg->setEnabled(true);
    engine::tween::scale(*saw, kFullSize, kSawGrowSeconds);
    engine::tween::anchoredPos(*saw, finSawPos->anchoredPosition(), kSawFlySeconds).onComplete(this, [this] {
        saw->drag()->setEnabled(true);
    });
}

void LevelB9::_OnDragSaw(const engine::Gesture& drag) {
    if (!LevelContract::IsInArea(*dask, saw->anchoredPosition())) return;
    engine::logInfo("正在....");
    engine::logInfo("满足条件！");
    number -= drag.deltaTime;
    if (number > 0) return;
    VibratorManager::Trigger(HapticTypes::LightImpact);
    engine::logInfo("成功！");
    saw->drag()->setEnabled(false);
    saw->image()->setEnabled(false);
    daskBImg->setEnabled(true);
    daskAImg->setEnabled(false);
    Tumble();
}

// Two quick steps: off the edge of the table, then onto the floor.
void LevelB9::Tumble() {
    engine::tween::rotation(*jug, jugB->localRotation(), kFallSeconds);
    engine::tween::anchoredPos(*jug, jugB->anchoredPosition(), kFallSeconds).onComplete(this, [this] {
        engine::tween::rotation(*jug, jugC->localRotation(), kFallSeconds);
        engine::tween::anchoredPos(*jug, jugC->anchoredPosition(), kFallSeconds).onComplete(this, [this] {
            Swallow();
        });
    });
}

void LevelB9::Swallow() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    engine::tween::scale(*numan, {0, 0, 0}, kSwallowSeconds);
    engine::tween::anchoredPos(*numan, jugC->anchoredPosition(), kSwallowSeconds).onComplete(this, [this] {
        numan->setActive(false);
        jugAImg->setEnabled(false);
        jugBImg->setEnabled(true);
        girlHapplyImg->setEnabled(true);
        girlUnhapplyImg->setEnabled(false);
        after(kPassDelay, [] { LevelContract::LevelPass(); });
    });
}

void LevelB9::_OnDragEndSaw() {
    engine::DragHandle* handle = saw->drag();
    if (!handle->enabled()) return;
    handle->setEnabled(false);
    engine::tween::anchoredPos(*saw, oldSawPos, kSawBackSeconds).onComplete(this, [this] {
        saw->drag()->setEnabled(true);
    });
}
