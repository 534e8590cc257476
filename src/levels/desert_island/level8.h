#pragma once
// Desert Island level 8: the girl chops a tree from whichever side she
// stands on; the seventh tap fells it towards the side cut the most. She
// wins when it falls away from her.
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"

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
