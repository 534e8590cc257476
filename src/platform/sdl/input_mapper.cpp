/*
 * Turns SDL events into pointer, key, pinch, tilt and focus calls on a scene, and returns a
 * command for what the host does itself. Presses, moves and releases pass through down(), move()
 * and up(), whose held_ map pairs each press with one release. Fingers and the pin draw their ids
 * from one range, leaving 0 to the mouse. handle() deals with window and key events before its
 * pause check, so quitting and unpausing work while paused.
 */
#include "platform/sdl/input_mapper.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/scene.h"
#include "platform/sdl/canvas_mapping.h"

namespace platform::sdl {

using engine::Scene;
using engine::Vec2;
using Command = InputMapper::Command;

std::string keyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

namespace {

Vec2 mouseScreen(int x, int y, const WindowMetrics& w) {
    // In a window of 800 x 600 points and 1600 x 1200 pixels, the mouse at (100, 50) becomes pixel
    // (200, 100) and then screen (200, 1100).
    Vec2 px = pointsToPixels({static_cast<float>(x), static_cast<float>(y)}, w.points, w.pixels);
    return windowToScreen(px, w.pixels.y);
}

Vec2 fingerScreen(float x, float y, const WindowMetrics& w) {
    // SDL gives finger positions as fractions of the window, so they scale straight to pixels.
    return windowToScreen({x * w.pixels.x, y * w.pixels.y}, w.pixels.y);
}

// By position on the keyboard, whatever its layout.
std::optional<platform::Arrow> arrowKey(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_LEFT: return platform::Arrow::Left;
    case SDL_SCANCODE_RIGHT: return platform::Arrow::Right;
    case SDL_SCANCODE_UP: return platform::Arrow::Up;
    case SDL_SCANCODE_DOWN: return platform::Arrow::Down;
    default: return std::nullopt;
    }
}

}  // namespace

void InputMapper::down(Scene& scene, int id, Vec2 screen) {
    if (held_.count(id)) return;
    held_[id] = screen;
    scene.input().pointerDown(id, screen);
}

void InputMapper::move(Scene& scene, int id, Vec2 screen) {
    auto it = held_.find(id);
    // A pointer that is not down is dropped, so hovering with the mouse does not reach the scene.
    if (it == held_.end() || it->second == screen) return;
    it->second = screen;
    scene.input().pointerMove(id, screen);
}

void InputMapper::up(Scene& scene, int id, Vec2 screen) {
    // A release whose press was never passed on, or was already ended by a pause, stops here.
    if (!held_.erase(id)) return;
    scene.input().pointerUp(id, screen);
}

int InputMapper::fingerId(SDL_FingerID finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    return fingers_[finger] = freeFingerId();
}

int InputMapper::freeFingerId() const {
    auto taken = [this](int id) {
        auto holds = [&](const auto& finger) { return finger.second == id; };
        // The pin is not in fingers_, so it is tested apart: with fingers on 1 and 3 and the pin
        // on 2, the next id is 4.
        return id == pin_ || std::any_of(fingers_.begin(), fingers_.end(), holds);
    };
    int id = 1;  // the lowest id no finger holds
    while (taken(id)) ++id;
    return id;
}

void InputMapper::rightButton(bool pressed, Scene& scene, Vec2 screen) {
    if (!pressed) {
        pinFollows_ = false;
        return;
    }
    if (pin_ >= 0) {
        // up() takes the position by value, so erasing the held_ entry does not disturb it.
        up(scene, pin_, held_[pin_]);
        pin_ = -1;
        return;
    }
    pin_ = freeFingerId();
    pinFollows_ = true;
    down(scene, pin_, screen);
}

std::optional<Vec2> InputMapper::pinnedAt() const {
    auto it = held_.find(pin_);
    if (it == held_.end()) return std::nullopt;
    return it->second;
}

void InputMapper::setPaused(bool paused, Scene& scene) {
    paused_ = paused;
    if (!paused) return;
    // up() erases from held_, so the loop walks a copy.
    auto held = held_;
    for (auto& [id, pos] : held) up(scene, id, pos);
    // A finger still on the glass is now unknown; its motion and release are ignored until it goes
    // down again.
    fingers_.clear();
    pin_ = -1;
    pinFollows_ = false;
}

Command InputMapper::handle(const SDL_Event& e, Scene& scene, const WindowMetrics& w) {
    switch (e.type) {
    case SDL_QUIT: return Command::Quit;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return Command::Quit;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) scene.reportFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) scene.reportFocus(true);
        return Command::None;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool pressed = e.type == SDL_KEYDOWN;
        SDL_Scancode code = e.key.keysym.scancode;
        if (auto arrow = arrowKey(code)) {
            // Arrows are handled while paused too, with a press passed on as not pressed, so a key
            // let go during the pause does not stay down.
            scene.input().setAcceleration(tilt_.set(*arrow, pressed && !paused_));
            return Command::None;
        }
        if (!pressed || e.key.repeat) return Command::None;
        if (code == SDL_SCANCODE_F12) return Command::Screenshot;
        if (code == SDL_SCANCODE_P) return Command::TogglePause;
        if (!paused_) scene.input().keyDown(keyName(e.key.keysym.sym));
        return Command::None;
    }
    default: break;
    }
    if (paused_) return Command::None;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL also reports touches as mouse events under this id; taking them would count a finger
        // twice.
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
        Vec2 at = mouseScreen(e.button.x, e.button.y, w);
        if (e.button.button == SDL_BUTTON_LEFT) pressed ? down(scene, 0, at) : up(scene, 0, at);
        if (e.button.button == SDL_BUTTON_RIGHT) rightButton(pressed, scene, at);
        break;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Vec2 at = mouseScreen(e.motion.x, e.motion.y, w);
        move(scene, 0, at);
        // Without the left button the move of pointer 0 is dropped, while the pin can still
        // follow.
        if (pinFollows_) move(scene, pin_, at);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // A flipped wheel reports the opposite sign, which is undone here; 1.5 notches then pinch
        // by 60 pixels.
        float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        if (notches != 0) scene.input().pinchAt(mouseScreen(e.wheel.mouseX, e.wheel.mouseY, w), notches * kWheelPixels);
        break;
    }
    case SDL_FINGERDOWN: down(scene, fingerId(e.tfinger.fingerId), fingerScreen(e.tfinger.x, e.tfinger.y, w)); break;
    case SDL_FINGERMOTION: {
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it != fingers_.end()) move(scene, it->second, fingerScreen(e.tfinger.x, e.tfinger.y, w));
        break;
    }
    case SDL_FINGERUP: {
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it == fingers_.end()) break;
        up(scene, it->second, fingerScreen(e.tfinger.x, e.tfinger.y, w));
        // Erased after up() has used the id, which is then free for the next finger.
        fingers_.erase(it);
        break;
    }
    default: break;
    }
    return Command::None;
}

}  // namespace platform::sdl
