#pragma once
// SDL events to the engine's input: the mouse is pointer 0, fingers are
// pointers 1 and up, the wheel pinches, the arrow keys tilt the device, and
// focus changes become focus reports. A few keys are the host's own.
#include <SDL.h>

#include <map>
#include <string>

#include "engine/math.h"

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

private:
    void down(engine::Scene& scene, int id, engine::Vec2 screen);
    void move(engine::Scene& scene, int id, engine::Vec2 screen);
    void up(engine::Scene& scene, int id, engine::Vec2 screen);
    int fingerId(SDL_FingerID finger);
    void arrow(SDL_Scancode code, bool held, engine::Scene& scene);

    std::map<int, engine::Vec2> held_;  // engine pointer id -> last screen position
    std::map<SDL_FingerID, int> fingers_;
    bool left_ = false, right_ = false, upKey_ = false, downKey_ = false;
    bool paused_ = false;
};

// The engine's name of a key: SDL's name in lower case ("a", "space", "escape").
std::string keyName(SDL_Keycode key);

}  // namespace platform::sdl
