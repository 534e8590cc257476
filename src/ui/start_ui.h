#pragma once
// The screen the game opens on: the coin balance, the world carousel and a
// settings button that slides the settings down into view and back: the
// vibration switch, the sound button, and the haptics button while haptics
// are off.
#include <string>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/tween.h"
#include "ui/coin_counter.h"

class StartUI : public engine::Behaviour {
public:
    void _OnSetBtn();  // settings button: show or hide the settings
    void _OnVibBtn();  // the switch: toggle vibration
    // A short note over the screen (a closed world's card sends it up).
    void ShowNote(const std::string& text);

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
    // The panel behind the switch slides with it, from under the top bar.
    void SlidePanel(bool in);

    engine::Ref<engine::Node> txtTips;  // carries the coin balance's label
    engine::Ref<engine::Node> VibOn;
    engine::Ref<engine::Node> VibOff;
    bool _isShow = false;
    CoinCounter coins;
    engine::Ref<engine::Node> panel;        // "SettingsPanel"
    engine::Ref<engine::Node> hapticsRow;   // its "HapticsRow"
    engine::Vec2 panelShownAt;
    engine::TweenRef panelSlide;
};
