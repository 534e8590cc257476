/*
 * Keeps one flag per arrow key and derives the acceleration from all four on each call, so the
 * order of presses and releases doesn't matter.
 */
#include "platform/host/arrow_tilt.h"

namespace platform {

std::optional<Arrow> arrowNamed(const std::string& key) {
    if (key == "left") return Arrow::Left;
    if (key == "right") return Arrow::Right;
    if (key == "up") return Arrow::Up;
    if (key == "down") return Arrow::Down;
    return std::nullopt;
}

engine::Vec3 ArrowTilt::set(Arrow arrow, bool held) {
    held_[static_cast<int>(arrow)] = held;
    return acceleration();
}

engine::Vec3 ArrowTilt::acceleration() const {
    auto on = [this](Arrow a) { return held_[static_cast<int>(a)] ? 1.0f : 0.0f; };
    float x = on(Arrow::Right) - on(Arrow::Left), y = on(Arrow::Up) - on(Arrow::Down);
    // Opposite arrows cancel, so left and right together read as flat. Right and up give {1, 1,
    // 0}.
    return x == 0 && y == 0 ? kFlat : engine::Vec3{x, y, 0};
}

void ArrowTilt::releaseAll() {
    for (bool& h : held_) h = false;
}

}  // namespace platform
