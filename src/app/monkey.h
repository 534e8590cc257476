#pragma once
// A hostile player: seeded random input over the whole canvas (taps, presses
// and moves, drags, swipes, pinches, long presses, tilts, keys, focus
// changes, and waits long enough for ads and verdicts), with the game's
// invariants checked after every frame. The same seed plays the same events.
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/math.h"

namespace engine {
class Scene;
}

class Monkey {
public:
    struct Figures {
        long events = 0, frames = 0;
        double gameSeconds = 0;
        long levelsStarted = 0, levelsPassed = 0;
    };

    Monkey(engine::Scene& scene, uint64_t seed) : scene_(scene), random_(seed) {}

    // Plays `events` events, a scene frame at a time through `sceneFrame`.
    // False at the first broken invariant, with `broken` saying which, after
    // which frame and during which event.
    bool run(long events, const std::function<void()>& sceneFrame, std::string* broken);
    const Figures& figures() const { return figures_; }

private:
    struct Event;
    Event next();
    bool frame(const std::function<void()>& sceneFrame, const Event& event, std::string* broken);
    void watchLevels();
    engine::Vec2 anywhere();  // a random point of the canvas, in screen pixels
    int between(int lo, int hi);
    float between(float lo, float hi);

    engine::Scene& scene_;
    std::mt19937_64 random_;
    Figures figures_;
    const void* lastLevel_ = nullptr;
    bool onPassedScreen_ = false;
};

// What must hold after every frame of the game, whatever the player did;
// empty when all of it does, else what is broken.
std::string brokenInvariant(engine::Scene& scene);
