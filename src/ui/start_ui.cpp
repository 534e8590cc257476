#include "ui/start_ui.h"

#include <string>

#include "core/data.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "services/vibrator_manager.h"

ENGINE_REGISTER(StartUI);

namespace {

constexpr float kSlideSeconds = 0.2f;
constexpr float kShownY = -180;  // just under the settings button
constexpr float kHiddenY = 80;   // above the top bar

}  // namespace

void StartUI::describe(engine::TypeBuilder<StartUI>& t) {
    t.method("_OnSetBtn", &StartUI::_OnSetBtn);
    t.method("_OnVibBtn", &StartUI::_OnVibBtn);
}

void StartUI::onCreated() {
    engine::Node* tips = node().find("Tips");
    txtTips = tips ? tips->child(0) : nullptr;
    if (!txtTips || !txtTips->text()) engine::logError(node().path() + ": no label in the first child of Tips");
    ShowCoins();
    VibOn = node().find("VibOn");
    VibOff = node().find("VibOff");
    if (!VibOn || !VibOff) engine::logError(node().path() + ": the vibration switch needs VibOn and VibOff");
}

void StartUI::onEnabled() {
    ShowCoins();
    if (_isShow) _OnSetBtn();  // coming back hides the switch again
}

void StartUI::ShowCoins() {
    if (engine::Node* n = txtTips.get(); n && n->text()) n->text()->text = std::to_string(Data::GetCoin());
}

void StartUI::_OnSetBtn() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    if (!_isShow) {
        if (Data::IsVib()) _OpenVibrate();
        else _ColseVivrate();
        MoveSwitch(1, engine::Ease::InExpo, kShownY);
        _isShow = true;
    } else {
        MoveSwitch(0, engine::Ease::OutExpo, kHiddenY);
        _isShow = false;
    }
}

void StartUI::MoveSwitch(float alpha, engine::Ease fade, float y) {
    for (engine::Node* look : {VibOn.get(), VibOff.get()}) {
        if (!look) continue;
        if (engine::Image* image = look->image()) engine::tween::alpha(*image, alpha, kSlideSeconds).ease(fade);
        engine::tween::anchoredY(*look, y, kSlideSeconds).ease(engine::Ease::OutQuad);
    }
}

void StartUI::_OnVibBtn() {
    // The pulse goes by the setting before the toggle: switching off still pulses.
    VibratorManager::Trigger(HapticTypes::LightImpact);
    if (Data::IsVib()) {
        Data::SetVib(false);
        _ColseVivrate();
    } else {
        Data::SetVib(true);
        _OpenVibrate();
    }
}

void StartUI::_OpenVibrate() {
    if (VibOn) VibOn->setActive(true);
    if (VibOff) VibOff->setActive(false);
}

void StartUI::_ColseVivrate() {
    if (VibOff) VibOff->setActive(true);
    if (VibOn) VibOn->setActive(false);
}
