#pragma once
// The screen the game opens on: the coin balance, the world carousel and a
// settings button that slides the vibration switch down into view and back.
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/tween.h"

class StartUI : public engine::Behaviour {
public:
    void _OnSetBtn();  // settings button: show or hide the vibration switch
    void _OnVibBtn();  // the switch: toggle vibration

    static void describe(engine::TypeBuilder<StartUI>& t);

protected:
    void onCreated() override;
    void onEnabled() override;

private:
    void _OpenVibrate();
    void _ColseVivrate();
    void ShowCoins();
    // Fades both looks of the switch to `alpha` and slides them to `y`.
    void MoveSwitch(float alpha, engine::Ease fade, float y);

    engine::Ref<engine::Node> txtTips;  // carries the coin balance's label
    engine::Ref<engine::Node> VibOn;
    engine::Ref<engine::Node> VibOff;
    bool _isShow = false;
};
