// Underground level 4: bees buzz in a hole beside the girl's bed every few
// seconds and she cannot sleep. Fit each shaped stone into its own slot of
// the lock; then the stone cover slides over the hole with a push, and all
// is quiet.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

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

class LevelB4 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;            // child 0 unhappy, child 1 happy
    engine::Image* shakeImg = nullptr;       // shown while the noise is on
    engine::Node* Saying = nullptr;          // her complaint
    engine::Node* cover = nullptr;           // moved by the finger, reports its pushes
    engine::Node* coverFin = nullptr;        // where the cover ends up
    engine::Image* imgTriangle = nullptr;    // shown once every piece is in place
    std::vector<engine::Node*> operates;     // the loose pieces (at most 5)
    std::vector<engine::Node*> debrisAim;    // entry i is piece i's slot

    void _OnDragDebris();
    void _OnDragEndDebris();
    void _OnSwipeUp();

    static void describe(engine::TypeBuilder<LevelB4>& t);

protected:
    void onCreated() override;
    void onStarted() override;
    void onFrame() override;

private:
    static constexpr int kMaxPieces = 5;

    void PlacePiece(int i);
    void UnlockCover();

    engine::Image* girlUnhapplyImg = nullptr;
    engine::Image* girlHapplyImg = nullptr;
    engine::Vec2 oldCoverPos;
    std::array<engine::Vec2, kMaxPieces> oldPosS{};
    int countDebris = 0;     // pieces still to place
    bool isGamePass = false;  // the cover is in place: the noise is over
    bool isShoke = false;     // the noise is on
    float timer = 1;          // seconds left in this phase of the noise
};

ENGINE_REGISTER(LevelB4);

namespace {

constexpr float kNoiseSeconds = 1;
constexpr float kQuietSeconds = 2;
constexpr float kBuzzInterval = 0.05f;
constexpr float kSnapSeconds = 0.2f;
constexpr float kReturnSeconds = 0.2f;
constexpr float kPushedDistance = 10;  // a cover moved further than this has been pushed
constexpr float kSlideSeconds = 0.4f;

// The cover follows the finger only while it reports its pushes.
void setPushable(engine::Node& cover, bool on) {
    cover.swipe()->setEnabled(on);
    cover.drag()->setEnabled(on);
    cover.image()->touchTarget = on;
}

bool isLoose(const engine::Node& piece) { return piece.image()->touchTarget && piece.drag()->enabled(); }

}  // namespace

void LevelB4::describe(engine::TypeBuilder<LevelB4>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &LevelB4::girl).required();
    t.field("shakeImg", &LevelB4::shakeImg).required();
    t.field("Saying", &LevelB4::Saying).required();
    t.field("cover", &LevelB4::cover).needs(K::Swipe, K::Drag, K::Image);
    t.field("coverFin", &LevelB4::coverFin).required();
    t.field("imgTriangle", &LevelB4::imgTriangle).required();
    t.field("operates", &LevelB4::operates).needs(K::Drag, K::Image);
    t.field("debrisAim", &LevelB4::debrisAim).required();
    t.find("@girl/#0", &LevelB4::girlUnhapplyImg);
    t.find("@girl/#1", &LevelB4::girlHapplyImg);
    t.method("_OnDragDebris", &LevelB4::_OnDragDebris);
    t.method("_OnDragEndDebris", &LevelB4::_OnDragEndDebris);
    t.method("_OnSwipeUp", &LevelB4::_OnSwipeUp);
}

void LevelB4::onCreated() {
    oldCoverPos = cover->anchoredPosition();
    countDebris = static_cast<int>(operates.size());
    for (size_t i = 0; i < operates.size() && i < oldPosS.size(); ++i) oldPosS[i] = operates[i]->anchoredPosition();
}

void LevelB4::onStarted() {
    setPushable(*cover, false);
    GameState::GameStart();
}

// One second of quiet, then one of buzzing and two of quiet, over and over.
void LevelB4::onFrame() {
    if (isGamePass) return;
    timer -= scene().deltaTime();
    if (timer <= 0) {
        isShoke = !isShoke;
        shakeImg->setEnabled(isShoke);
        timer = isShoke ? kNoiseSeconds : kQuietSeconds;
    }
    if (isShoke) VibratorManager::UpdateTrigger(HapticTypes::LightImpact, kBuzzInterval);
}

// A piece snaps into its own slot as soon as it is dragged inside it.
void LevelB4::_OnDragDebris() {
    size_t pieces = std::min({operates.size(), debrisAim.size(), oldPosS.size()});
    for (size_t i = 0; i < pieces; ++i) {
        engine::Node& piece = *operates[i];
        if (piece.drag()->enabled() && LevelContract::IsInArea(*debrisAim[i], piece.anchoredPosition()))
            PlacePiece(static_cast<int>(i));
    }
}

void LevelB4::PlacePiece(int i) {
    engine::Node& piece = *operates[i];
    piece.image()->touchTarget = false;
    piece.drag()->setEnabled(false);
    engine::tween::anchoredPos(piece, debrisAim[i]->anchoredPosition(), kSnapSeconds).onComplete(this, [this] {
        countDebris -= 1;
        engine::logInfo(std::to_string(countDebris) + "当前声音次数");
        if (countDebris == 0) UnlockCover();
    });
}

void LevelB4::UnlockCover() {
    imgTriangle->setEnabled(true);
    setPushable(*cover, true);
}

void LevelB4::_OnDragEndDebris() {
    size_t pieces = std::min(operates.size(), oldPosS.size());
    for (size_t i = 0; i < pieces; ++i) {
        engine::Node& piece = *operates[i];
        // A piece at rest has nowhere to go: a tween would only pin it where
        // it is, against the finger that picks it up next.
        if (!isLoose(piece) || piece.anchoredPosition() == oldPosS[i]) continue;
        // Its handle stays on (it was never off), so it can be caught on the
        // way back; switching it on at the end could re-arm a piece that
        // another drag snapped into its slot meanwhile, and count it twice.
        engine::tween::anchoredPos(piece, oldPosS[i], kReturnSeconds);
    }
}

void LevelB4::_OnSwipeUp() {
    if (engine::distance(cover->anchoredPosition(), oldCoverPos) <= kPushedDistance) return;
    // One push is enough: later reports of the same stroke must not slide it again.
    setPushable(*cover, false);
    engine::tween::anchoredPos(*cover, coverFin->anchoredPosition(), kSlideSeconds).onComplete(this, [this] {
        isGamePass = true;
        shakeImg->setEnabled(false);
        Saying->setActive(false);
        girlHapplyImg->setEnabled(true);
        girlUnhapplyImg->setEnabled(false);
        LevelContract::LevelPass();
    });
}
