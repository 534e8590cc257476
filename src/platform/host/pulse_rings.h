#pragma once
// What a haptic pulse looks like where nothing can vibrate: a ring that grows
// and fades at the last touch point. The window and the browser draw the same.
#include <vector>

#include "engine/math.h"
#include "engine/platform.h"

namespace platform {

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

}  // namespace platform
