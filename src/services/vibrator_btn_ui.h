/*
 * Gives the toggle button base its on and off sprite names and overrides its click and binding
 * steps, which talk to the haptic service.
 */
#pragma once
// Switches the haptic pulses on and off.
#include <string>

#include "engine/registry.h"
#include "services/toggle_button.h"

class VibratorBtnUI : public ToggleButton {
public:
    std::string vibratorOnSprite;
    std::string vibratorOffSprite;

    static void describe(engine::TypeBuilder<VibratorBtnUI>& t);

protected:
    void OnClick() override;
    void BindToService() override;
    const std::string& OnSprite() const override { return vibratorOnSprite; }
    const std::string& OffSprite() const override { return vibratorOffSprite; }
};
