#pragma once
// A desktop has no accelerometer: held arrow keys tilt the phone instead,
// 1 g towards each held arrow, and with none held it lies flat. The window
// and the input scripts share this, so a script's arrow key does what the
// player's does.
#include <optional>
#include <string>

#include "engine/math.h"

namespace platform {

enum class Arrow { Left, Right, Up, Down };

// The arrow a key name ("left", "right", "up", "down") stands for.
std::optional<Arrow> arrowNamed(const std::string& key);

class ArrowTilt {
public:
    static constexpr engine::Vec3 kFlat{0, 0, -1};  // gravity into the screen

    // The device's acceleration once `arrow` is held or let go.
    engine::Vec3 set(Arrow arrow, bool held);
    engine::Vec3 acceleration() const;
    void releaseAll();

private:
    bool held_[4] = {};
};

}  // namespace platform
