/*
 * Runs the coin balance, the settings panel and the vibration switch of the opening screen. The
 * flag _isShow records whether the settings are out; _OnSetBtn flips it and starts the matching
 * moves of the switch and the panel. At creation the panel's shown place is recorded, then the
 * panel is parked 420 higher and deactivated. Enabling the screen with the settings still out
 * closes them through the same button handler. Notes sent up by a card are passed to the NoteToast
 * on the child Note.
 */
#include "ui/start_ui.h"

#include <string>

#include "core/data.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "services/vibrator_manager.h"
#include "ui/feedback.h"
#include "ui/note_toast.h"

ENGINE_REGISTER(StartUI);

namespace {

constexpr float kSlideSeconds = 0.2f;
constexpr float kShownY = -180;  // in its row of the settings panel
constexpr float kHiddenY = 80;   // under the top bar
constexpr float kPanelRise = 420;  // the hidden panel lies under the top bar

}  // namespace

void StartUI::describe(engine::TypeBuilder<StartUI>& t) {
    t.method("_OnSetBtn", &StartUI::_OnSetBtn);
    t.method("_OnVibBtn", &StartUI::_OnVibBtn);
    t.method("ShowNote", &StartUI::ShowNote);
}

void StartUI::onCreated() {
    engine::Node* tips = node().find("Tips");
    txtTips = tips ? tips->child(0) : nullptr;
    if (!txtTips || !txtTips->text()) engine::logError(node().path() + ": no label in the first child of Tips");
    ShowCoins();
    VibOn = node().find("VibOn");
    VibOff = node().find("VibOff");
    if (!VibOn || !VibOff) engine::logError(node().path() + ": the vibration switch needs VibOn and VibOff");
    panel = node().find("SettingsPanel");
    if (engine::Node* p = panel.get()) {
        hapticsRow = p->find("HapticsRow");
        // Read before the panel is moved, because both ends of the slide are worked out from it.
        panelShownAt = p->anchoredPosition();
        p->setAnchoredPosition(panelShownAt + engine::Vec2{0, kPanelRise});
        p->setActive(false);
    }
}

void StartUI::onEnabled() {
    ShowCoins();
    if (_isShow) _OnSetBtn();  // coming back hides the switch again
}

void StartUI::ShowCoins() {
    if (engine::Node* n = txtTips.get()) coins.Show(n->text(), Data::GetCoin());
}

void StartUI::ShowNote(const std::string& text) {
    engine::Node* note = node().find("Note");
    if (NoteToast* toast = note ? note->behaviour<NoteToast>() : nullptr) toast->Show(text);
    else engine::logError(node().path() + ": no NoteToast on a child Note");
}

void StartUI::_OnSetBtn() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    if (!_isShow) {
        // Puts the look that matches the stored setting in place before it fades in.
        if (Data::IsVib()) _OpenVibrate();
        else _ColseVivrate();
        MoveSwitch(1, engine::Ease::InExpo, kShownY);
        SlidePanel(true);
        _isShow = true;
    } else {
        MoveSwitch(0, engine::Ease::OutExpo, kHiddenY);
        SlidePanel(false);
        _isShow = false;
    }
}

void StartUI::SlidePanel(bool in) {
    engine::Node* p = panel.get();
    if (!p) return;
    // Reopening during a slide out must drop that slide, whose completion would deactivate the
    // panel just shown.
    panelSlide.kill();
    if (in) {
        // Haptics have a button of their own only while they are off, so the
        // settings never show two vibration controls that disagree.
        if (engine::Node* row = hapticsRow.get()) row->setActive(!VibratorManager::VibratorEnable());
        p->setActive(true);
    }
    // With a shown y of -200 the hidden y is 220.
    engine::Vec2 to = in ? panelShownAt : panelShownAt + engine::Vec2{0, kPanelRise};
    panelSlide = engine::tween::anchoredPos(*p, to, kSlideSeconds).ease(engine::Ease::OutQuad);
    if (!in) panelSlide.onComplete(this, [this] {
        if (engine::Node* hidden = panel.get()) hidden->setActive(false);
    });
}

// Both looks get the same tweens, so _OnVibBtn just has to swap which of them is active.
void StartUI::MoveSwitch(float alpha, engine::Ease fade, float y) {
    for (engine::Node* look : {VibOn.get(), VibOff.get()}) {
        if (!look) continue;
        if (engine::Image* image = look->image()) engine::tween::alpha(*image, alpha, kSlideSeconds).ease(fade);
        feedback::fadeDescendants(*look, alpha, kSlideSeconds, fade);  // its knob and label with it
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

// Changes the look alone and leaves the stored setting as it is, so _OnSetBtn can use it to bring
// the switch up to date.
void StartUI::_OpenVibrate() {
    if (VibOn) VibOn->setActive(true);
    if (VibOff) VibOff->setActive(false);
}

void StartUI::_ColseVivrate() {
    if (VibOff) VibOff->setActive(true);
    if (VibOn) VibOn->setActive(false);
}
