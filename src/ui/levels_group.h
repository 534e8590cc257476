#pragma once
// The level-select grid: one item per level of the current world, rebuilt
// from the progress store at every showing and scrolled to the current level.
#include "engine/object.h"
#include "engine/registry.h"

class ScrollCenterOnItem;

class LevelsGroup : public engine::Behaviour {
public:
    engine::TemplateRef LevelItem;          // one grid item, carrying ItemLevels
    ScrollCenterOnItem* onItem = nullptr;   // on the grid's scroll view, an ancestor of this node

    static void describe(engine::TypeBuilder<LevelsGroup>& t);

protected:
    void onEnabled() override;
    void onStarted() override;

private:
    void ShowCurrentLevel();
    void CreateAllLevels();
    void DestroyAllLevels();

    // Each item reads the passed level itself when it starts.
    int MaxLevels = 0;
    int currLevel = 0;
    engine::Ref<engine::Node> _crrtem;  // the item centred last
};
