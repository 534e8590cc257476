#pragma once
// Haptic pulses on the desktop: a rumble where SDL finds a haptic device,
// otherwise a ring at the last touch point that a player sees instead.
#include <SDL.h>

#include <functional>

#include "engine/math.h"
#include "engine/platform.h"
#include "platform/host/pulse_rings.h"

namespace platform::sdl {

using platform::hapticStrength;
using platform::PulseRings;

class DesktopHaptics : public engine::HapticOut {
public:
    // clock: seconds now; touchPoint: where the player last touched, canvas units.
    DesktopHaptics(std::function<double()> clock, std::function<engine::Vec2()> touchPoint)
        : clock_(std::move(clock)), touchPoint_(std::move(touchPoint)) {}
    ~DesktopHaptics() override;
    DesktopHaptics(const DesktopHaptics&) = delete;
    DesktopHaptics& operator=(const DesktopHaptics&) = delete;

    // Opens the first rumble device, if there is one; true when found.
    bool openDevice();
    void pulse(engine::HapticKind kind) override;
    PulseRings& rings() { return rings_; }

private:
    std::function<double()> clock_;
    std::function<engine::Vec2()> touchPoint_;
    SDL_Haptic* device_ = nullptr;
    PulseRings rings_;
};

}  // namespace platform::sdl
