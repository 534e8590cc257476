#pragma once
// Haptic pulses on the desktop: a rumble where SDL finds a haptic device,
// otherwise a ring at the last touch point that a player sees instead.
#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/platform.h"

namespace platform::sdl {

// 0..1: how strongly each kind is felt (or seen).
float hapticStrength(engine::HapticKind kind);

class PulseRings {
public:
    static constexpr double kSeconds = 0.25;
    struct Ring {
        engine::Vec2 centre;  // canvas units
        float radius = 0, width = 0, alpha = 0;
    };
    void add(engine::Vec2 centre, engine::HapticKind kind, double now);
    // The rings showing at `now`; rings that have faded are dropped.
    std::vector<Ring> at(double now);

private:
    struct Pulse {
        engine::Vec2 centre;
        float strength;
        double start;
    };
    std::vector<Pulse> pulses_;
};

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
