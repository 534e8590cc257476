// Desert Island level 14: a crab scuttles towards the girl. A hand within its
// reach is pinched and the level lost; a branch within its reach is gripped,
// and the crab is lifted away on it and dropped into the sea.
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

class Level14 : public engine::Behaviour {
public:
    engine::Node* hand = nullptr;      // child 0 shows it hurt
    engine::Node* branch = nullptr;
    engine::Node* crabAs = nullptr;    // these two sway opposite ways while the crab walks
    engine::Node* crabBs = nullptr;
    engine::Node* crab = nullptr;      // children: 0 the gripped branch, 1 where a hand is pinched, 2 closed claws
    engine::Node* crabPos1 = nullptr;  // where the gripped crab is lifted to
    engine::Node* crabPos2 = nullptr;  // its y: where the crab then drops to
    float time = 4;                    // seconds before the walk turns round
    float speed = 20;                  // units a second

    void OnDragHand();
    void _OnDragEndHand();
    void _OnDragBranch();

    static void describe(engine::TypeBuilder<Level14>& t);

protected:
    void onCreated() override;
    void onStarted() override;
    void onFrame() override;

private:
    void CrabMove(bool move, bool change, bool isOk);
    static bool checkLimits(const engine::Node& crab, const engine::Node& other);
    void GripBranch();
    void DropCrab();

    engine::Image* imgHurt = nullptr;
    engine::Vec2 handOldPos;
    engine::Node* handPos = nullptr;
    engine::Node* brachPos = nullptr;
    engine::Image* imgCrabClose = nullptr;
    engine::AnimationPlayer* crabWalk = nullptr;
    bool isStopCrabMove = false;
    bool isChange = false;  // walking left
    bool isCrabOk = false;  // it has the branch: the crab itself walks no more
};

ENGINE_REGISTER(Level14);

namespace {

constexpr float kTurnEvery = 2;
constexpr float kDrawInSeconds = 0.2f;
constexpr float kGlideHomeSeconds = 0.2f;
constexpr float kFreeAgainSeconds = 0.2f;
constexpr float kLiftSeconds = 0.4f;
constexpr float kDropSeconds = 0.2f;

void moveBy(engine::Node& n, engine::Vec2 v) { n.setAnchoredPosition(n.anchoredPosition() + v); }

}  // namespace

void Level14::describe(engine::TypeBuilder<Level14>& t) {
    using K = engine::ComponentKind;
    t.field("hand", &Level14::hand).needs(K::Drag);
    t.field("branch", &Level14::branch).needs(K::Drag, K::Image);
    t.field("crabAs", &Level14::crabAs).required();
    t.field("crabBs", &Level14::crabBs).required();
    t.field("crab", &Level14::crab).needs(K::Animation);
    t.field("crabPos1", &Level14::crabPos1).required();
    t.field("crabPos2", &Level14::crabPos2).required();
    t.field("time", &Level14::time);
    t.field("speed", &Level14::speed);
    t.find("@hand/#0", &Level14::imgHurt);
    t.find("@crab/#0", &Level14::brachPos).needs(K::Image);
    t.find("@crab/#1", &Level14::handPos);
    t.find("@crab/#2", &Level14::imgCrabClose);
    t.find("@crab", &Level14::crabWalk);
    t.method("OnDragHand", &Level14::OnDragHand);
    t.method("_OnDragEndHand", &Level14::_OnDragEndHand);
    t.method("_OnDragBranch", &Level14::_OnDragBranch);
}

void Level14::onCreated() { handOldPos = hand->anchoredPosition(); }

void Level14::onStarted() { GameState::GameStart(); }

void Level14::onFrame() {
    CrabMove(!isStopCrabMove, isChange, isCrabOk);
    // The clock runs on while the walking is stopped.
    time -= scene().deltaTime();
    if (time <= 0) {
        time = kTurnEvery;
        isChange = !isChange;
    }
}

void Level14::CrabMove(bool move, bool change, bool isOk) {
    if (!move) return;
    // v is crabAs's way: right while the crab walks left, left while it walks right.
    engine::Vec2 v{speed * scene().deltaTime(), 0};
    if (!change) v = -v;
    moveBy(*crabAs, v);
    moveBy(*crabBs, -v);
    if (!isOk) moveBy(*crab, -v);
}

// Within reach: no further apart than half the diagonal of a rectangle whose
// sides are the averages of the two nodes' widths and heights.
bool Level14::checkLimits(const engine::Node& crab, const engine::Node& other) {
    engine::Vec2 d = crab.anchoredPosition() - other.anchoredPosition();
    float hx = (crab.size().x / 2 + other.size().x / 2) / 2;
    float hy = (crab.size().y / 2 + other.size().y / 2) / 2;
    return d.x * d.x + d.y * d.y <= hx * hx + hy * hy;
}

void Level14::OnDragHand() {
    if (!checkLimits(*crab, *hand)) return;
    isStopCrabMove = true;
    hand->drag()->setEnabled(false);
    hand->setParent(crab, true);
    engine::tween::anchoredPos(*hand, handPos->anchoredPosition(), kDrawInSeconds).onComplete(this, [this] {
        imgHurt->setEnabled(true);
        engine::logInfo("痛！！");
        VibratorManager::Trigger(HapticTypes::LightImpact);
        LevelContract::RestLevel();
    });
}

void Level14::_OnDragEndHand() {
    // A pinched hand stays in the claws; only a free one glides home.
    engine::DragHandle* handle = hand->drag();
    if (!handle->enabled()) return;
    handle->setEnabled(false);
    engine::tween::anchoredPos(*hand, handOldPos, kGlideHomeSeconds).onComplete(this, [this] {
        after(kFreeAgainSeconds, [this] {
            imgHurt->setEnabled(false);
            hand->drag()->setEnabled(true);
        });
    });
}

void Level14::_OnDragBranch() {
    if (!checkLimits(*crab, *branch)) return;
    isStopCrabMove = true;
    branch->drag()->setEnabled(false);
    branch->setParent(crab, true);
    engine::tween::anchoredPos(*branch, brachPos->anchoredPosition(), kDrawInSeconds).onComplete(this, [this] {
        GripBranch();
    });
}

void Level14::GripBranch() {
    brachPos->image()->setEnabled(true);
    branch->image()->setEnabled(false);
    crabWalk->setEnabled(false);
    isCrabOk = true;
    imgCrabClose->setEnabled(true);
    isStopCrabMove = false;
    branch->drag()->setEnabled(false);
    engine::tween::anchoredPos(*crab, crabPos1->anchoredPosition(), kLiftSeconds).onComplete(this, [this] {
        DropCrab();
    });
}

void Level14::DropCrab() {
    // The branch stays up there; the crab lets go of it.
    brachPos->setParent(crabPos1, true);
    imgCrabClose->setEnabled(false);
    engine::tween::anchoredY(*crab, crabPos2->anchoredPosition().y, kDropSeconds).onComplete(this, [] {
        engine::logInfo("游戏胜利！");
        LevelContract::LevelPass();
    });
}
