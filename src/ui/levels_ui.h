#pragma once
// The level-select screen: the coin balance, the back button, and the grid,
// which is shown and hidden with the screen.
#include "engine/object.h"
#include "engine/registry.h"
#include "ui/coin_counter.h"

class LevelsUI : public engine::Behaviour {
public:
    engine::Node* LevelGroup = nullptr;  // the grid's node, inside this screen

    void _OnClickBack();

    static void describe(engine::TypeBuilder<LevelsUI>& t);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;

private:
    void ShowCoins();
    void SetGridActive(bool on);

    engine::Ref<engine::Node> txtTips;  // the first child of "Tips"
    CoinCounter coins;
};
