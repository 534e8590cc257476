/*
 * Fills in the hooks of ToggleButton for sound, while the base class decides when each one runs.
 */
#pragma once
// Mutes and unmutes the game's sound.
#include <string>

#include "engine/registry.h"
#include "services/toggle_button.h"

class SoundBtnUI : public ToggleButton {
public:
    // Sprite names from the scene data; UpdateInfo picks one through OnSprite or OffSprite.
    std::string soundOnSprite;
    std::string soundOffSprite;

    static void describe(engine::TypeBuilder<SoundBtnUI>& t);

protected:
    void OnClick() override;
    void BindToService() override;
    const std::string& OnSprite() const override { return soundOnSprite; }
    const std::string& OffSprite() const override { return soundOffSprite; }
};
