// Desert Island level 8: the girl chops a tree from whichever side she
// stands on; the seventh tap fells it towards the side cut the most. She
// wins when it falls away from her.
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

class Level8 : public engine::Behaviour {
public:
    enum class Direction { left = 0, right = 1 };

    engine::Node* GirlP = nullptr;  // dragged holder with the drag handle
    engine::Node* girl = nullptr;   // the picture node: mirrored, rotated, images switched
    engine::Node* leftPos = nullptr;
    engine::Node* rightPos = nullptr;
    std::vector<engine::Node*> treeSons;     // trunk segments at the cut, left to right
    std::vector<engine::Vec2> treePivots;    // the tree's pivot for each segment left standing last
    engine::Vec2 treePos;  // where the tree is put just before it falls
    engine::Node* tree = nullptr;
    engine::Button* treeBtn = nullptr;
    engine::Button* treeBtn2 = nullptr;
    engine::Button* treeBtn3 = nullptr;

    void _OnDragGirl();
    void _OnDragExitGirl();

    static void describe(engine::TypeBuilder<Level8>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    void OnClickTree();
    void AttackTree(Direction direction);
    // The chop lands: the segment at the cut goes and the girl steps in.
    void ApplyChop(Direction direction);
    void Treefell();
    void GirlHapply();
    void ChangeSide(engine::Node* spot, Direction side, engine::Vec3 facing);
    void SetTreeTouchable(bool on);

    engine::Image* attack1 = nullptr;
    engine::Image* attack2 = nullptr;
    engine::Image* unhapply = nullptr;
    int leftCount = 0;
    int rightCount = 0;
    float step = 0;
    engine::Vec2 curPivot;
    Direction dir = Direction::right;
};

ENGINE_REGISTER(Level8);

namespace {

constexpr int kChopsBeforeFelling = 6;
constexpr float kSwingSeconds = 0.1f;
constexpr float kGlideSeconds = 0.4f;
constexpr float kFallSeconds = 0.2f;
// Keeps the tree in place when a later left chop moves its pivot one segment right.
constexpr float kLeftChopTreeShift = 17.8f;
const engine::Vec3 kFacingFromLeft{0, 180, 0};
const engine::Vec3 kFacingFromRight{0, 0, 0};

void moveBy(engine::Node& n, float dx) { n.setAnchoredPosition(n.anchoredPosition() + engine::Vec2{dx, 0}); }

}  // namespace

void Level8::describe(engine::TypeBuilder<Level8>& t) {
    using K = engine::ComponentKind;
    t.field("GirlP", &Level8::GirlP).needs(K::Drag);
    t.field("girl", &Level8::girl).needs(K::Image);
    t.field("leftPos", &Level8::leftPos).required();
    t.field("rightPos", &Level8::rightPos).required();
    t.field("treeSons", &Level8::treeSons).needs(K::Image);
    t.field("treePivots", &Level8::treePivots).required();
    t.field("tree", &Level8::tree).required();
    t.field("treeBtn", &Level8::treeBtn).required();
    t.field("treeBtn2", &Level8::treeBtn2).required();
    t.field("treeBtn3", &Level8::treeBtn3).required();
    // The girl's pictures: standing, swinging the axe, and her face.
    t.find("@girl", &Level8::attack1);
    t.find("@girl/#0", &Level8::attack2);
    t.find("@girl/#0/#0", &Level8::unhapply);
    t.method("_OnDragGirl", &Level8::_OnDragGirl);
    t.method("_OnDragExitGirl", &Level8::_OnDragExitGirl);
}

void Level8::onCreated() {
    for (engine::Button* b : {treeBtn, treeBtn3, treeBtn2}) {
        b->onClick.removeAll();
        b->onClick.add(this, [this] { OnClickTree(); });
    }
    step = treeSons[0]->size().x;
    treePos = tree->anchoredPosition();
}

void Level8::onStarted() { GameState::GameStart(); }

void Level8::OnClickTree() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    if (leftCount + rightCount < kChopsBeforeFelling) {
        AttackTree(dir);
        return;
    }
    engine::logInfo("当前砍伐任务结束");
    engine::logInfo("leftCount" + std::to_string(leftCount));
    tree->setAnchoredPosition(treePos);
    Treefell();
}

void Level8::AttackTree(Direction direction) {
    attack1->setEnabled(false);
    attack2->setEnabled(true);
    after(kSwingSeconds, [this, direction] { ApplyChop(direction); });
}

void Level8::ApplyChop(Direction direction) {
    attack2->setEnabled(false);
    attack1->setEnabled(true);
    int segments = static_cast<int>(treeSons.size());
    int pivots = static_cast<int>(treePivots.size());
    // Taps within the swing of the sixth chop can schedule chops past the
    // trunk's lists: those are dropped.
    if (direction == Direction::left) {
        int segment = leftCount, pivot = leftCount + 1;
        if (segment >= segments || pivot >= pivots) return;
        moveBy(*GirlP, step);
        leftCount += 1;
        treeSons[segment]->image()->setEnabled(false);
        curPivot = treePivots[pivot];
        moveBy(*leftPos, step);
        if (leftCount >= 2) treePos += {kLeftChopTreeShift, 0};
        engine::logInfo("leftCount砍伐中" + std::to_string(leftCount));
    } else {
        int segment = segments - rightCount - 1, pivot = segment - 1;
        if (pivot < 0 || pivot >= pivots) return;
        moveBy(*GirlP, -step);
        rightCount += 1;
        treeSons[segment]->image()->setEnabled(false);
        curPivot = treePivots[pivot];
        moveBy(*rightPos, -step);
    }
}

void Level8::Treefell() {
    tree->setPivot(curPivot);
    if (leftCount == rightCount) {
        // Even cuts: the tree comes down on whichever side she stands.
        float angle = dir == Direction::right ? -90.0f : 90.0f;
        engine::tween::localRotation(*girl, {0, 0, angle}, kFallSeconds);
        engine::tween::localRotation(*tree, {0, 0, angle}, kFallSeconds).onComplete(this, [] {
            engine::logInfo("游戏失败！");
            LevelContract::RestLevel();
        });
        return;
    }
    Direction fallSide = leftCount > rightCount ? Direction::left : Direction::right;
    float angle = fallSide == Direction::left ? 90.0f : -90.0f;
    engine::tween::localRotation(*tree, {0, 0, angle}, kFallSeconds);
    if (dir == fallSide) {
        engine::tween::localRotation(*girl, {0, 0, angle}, kFallSeconds);
        engine::logInfo(fallSide == Direction::left ? "游戏失败" : "游戏失败！");
        LevelContract::RestLevel();
    } else {
        GirlHapply();
        engine::logInfo("游戏通过");
        LevelContract::LevelPass();
    }
}

void Level8::GirlHapply() {
    unhapply->setEnabled(false);
    attack1->setEnabled(false);
    attack2->setEnabled(true);
}

void Level8::_OnDragGirl() {
    SetTreeTouchable(false);
    if (dir == Direction::right && LevelContract::checkLimits(*GirlP, *leftPos)) {
        ChangeSide(leftPos, Direction::left, kFacingFromLeft);
    } else if (dir == Direction::left && LevelContract::checkLimits(*GirlP, *rightPos)) {
        ChangeSide(rightPos, Direction::right, kFacingFromRight);
    }
}

void Level8::ChangeSide(engine::Node* spot, Direction side, engine::Vec3 facing) {
    GirlP->drag()->setEnabled(false);
    engine::tween::anchoredPos(*GirlP, spot->anchoredPosition(), kGlideSeconds).onComplete(this, [this, facing] {
        girl->setLocalRotation(facing);
        GirlP->drag()->setEnabled(true);
    });
    dir = side;
}

void Level8::_OnDragExitGirl() {
    engine::DragHandle* handle = GirlP->drag();
    if (handle->enabled()) {
        handle->setEnabled(false);
        engine::Node* spot = dir == Direction::right ? rightPos : leftPos;
        engine::tween::anchoredPos(*GirlP, spot->anchoredPosition(), kGlideSeconds).onComplete(this, [this] {
            GirlP->drag()->setEnabled(true);
        });
    }
    SetTreeTouchable(true);
}

void Level8::SetTreeTouchable(bool on) {
    for (engine::Button* b : {treeBtn, treeBtn2, treeBtn3})
        if (engine::Image* img = b->node().image()) img->touchTarget = on;
}
