#pragma once
// SDL events to the engine's input: the mouse is pointer 0, fingers are
// pointers 1 and up, the wheel pinches, the arrow keys tilt the device, and
// focus changes become focus reports. A few keys are the host's own.
//
// The right button pins a second finger, so one mouse can hold a thing
// while the left button taps or drags another (or pinches against it): a
// right press puts a finger down at the cursor, it follows the mouse while
// the button is held and stays down where it is when it is let go; the next
// right press lifts it.
#include <SDL.h>

#include <map>
#include <optional>
#include <string>

#include "engine/math.h"
#include "platform/host/arrow_tilt.h"

namespace engine {
class Scene;
}

namespace platform::sdl {

struct WindowMetrics {
    engine::Vec2 points;  // the window's size as its events measure it
    engine::Vec2 pixels;  // the drawable size
};

class InputMapper {
public:
    enum class Command { None, Quit, Screenshot, TogglePause };
    static constexpr float kWheelPixels = 40;  // pinch pixels per wheel notch

    Command handle(const SDL_Event& e, engine::Scene& scene, const WindowMetrics& window);
    // While paused the game sees no pointer or key; pointers held when the
    // pause begins are let go, so nothing stays pressed.
    void setPaused(bool paused, engine::Scene& scene);
    bool paused() const { return paused_; }
    // Where the pinned finger is down, in the engine's screen pixels.
    std::optional<engine::Vec2> pinnedAt() const;

private:
    void down(engine::Scene& scene, int id, engine::Vec2 screen);
    void move(engine::Scene& scene, int id, engine::Vec2 screen);
    void up(engine::Scene& scene, int id, engine::Vec2 screen);
    int fingerId(SDL_FingerID finger);
    int freeFingerId() const;
    void rightButton(bool pressed, engine::Scene& scene, engine::Vec2 screen);

    std::map<int, engine::Vec2> held_;  // engine pointer id -> last screen position
    std::map<SDL_FingerID, int> fingers_;
    int pin_ = -1;              // the pinned finger's pointer id, -1 when none
    bool pinFollows_ = false;   // the right button that put it down is still held
    platform::ArrowTilt tilt_;
    bool paused_ = false;
};

// The engine's name of a key: SDL's name in lower case ("a", "space", "escape").
std::string keyName(SDL_Keycode key);

}  // namespace platform::sdl
