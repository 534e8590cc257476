/*
 * Stores haptic pulses and, when asked for a moment, drops those outside their quarter second and
 * turns the rest into rings that widen and fade.
 */
#include "platform/host/pulse_rings.h"

namespace platform {

using engine::HapticKind;

float hapticStrength(HapticKind kind) {
    switch (kind) {
    case HapticKind::Selection: return 0.2f;
    case HapticKind::LightImpact: return 0.35f;
    case HapticKind::MediumImpact: return 0.55f;
    case HapticKind::HeavyImpact: return 1.0f;
    case HapticKind::Success: return 0.8f;
    case HapticKind::Warning: return 0.7f;
    case HapticKind::Failure: return 0.9f;
    }
    return 0.5f;
}

void PulseRings::add(engine::Vec2 centre, HapticKind kind, double now) {
    pulses_.push_back({centre, hapticStrength(kind), now});
}

std::vector<PulseRings::Ring> PulseRings::at(double now) {
    // Dropping starts later than now as well keeps t from going negative below.
    std::erase_if(pulses_, [&](const Pulse& p) { return now - p.start >= kSeconds || now < p.start; });
    std::vector<Ring> out;
    for (const Pulse& p : pulses_) {
        float t = static_cast<float>((now - p.start) / kSeconds);  // 0..1
        // At strength 1 and 0.125 s, t is 0.5: radius 105, width 20, alpha 0.45.
        out.push_back({p.centre, 30 + 150 * p.strength * t, 6 + 14 * p.strength, (1 - t) * (0.4f + 0.5f * p.strength)});
    }
    return out;
}

}  // namespace platform
