#pragma once
// One numbered item of the level-select grid: passed, next to play or ahead,
// and a button that plays its level whichever look it has.
#include "engine/object.h"
#include "engine/registry.h"

class ItemLevels : public engine::Behaviour {
public:
    int thisLevels = 0;  // 1-based, set by the grid when it makes the item

    void _OnLevelBtn();

    static void describe(engine::TypeBuilder<ItemLevels>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    enum class Look { Passed, NextToPlay, Ahead };
    void Show(Look look);

    engine::Ref<engine::Node> unLockIcon;  // the look of a level still ahead
    engine::Ref<engine::Node> LockIcon;    // a reachable level; its child 0 marks a passed one
    engine::Ref<engine::Node> number;
};
