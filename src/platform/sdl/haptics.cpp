/*
 * Plays a pulse as a rumble, or adds a ring at the touch point when no device is open or the
 * rumble will not start.
 */
#include "platform/sdl/haptics.h"

namespace platform::sdl {

using engine::HapticKind;

DesktopHaptics::~DesktopHaptics() {
    if (device_) SDL_HapticClose(device_);
}

bool DesktopHaptics::openDevice() {
    if (device_) return true;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleInit(h) == 0) {
            device_ = h;
            return true;
        }
        if (h) SDL_HapticClose(h);
    }
    return false;
}

void DesktopHaptics::pulse(HapticKind kind) {
    float s = hapticStrength(kind);
    // Strength sets the length as well: s = 0.5 lasts 30 + 45 = 75 ms.
    if (device_ && SDL_HapticRumblePlay(device_, s, static_cast<Uint32>(30 + 90 * s)) == 0) return;
    rings_.add(touchPoint_(), kind, clock_());
}

}  // namespace platform::sdl
