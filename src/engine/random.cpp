/*
 * Draws whole numbers and fractions from one 64-bit state. Each draw goes through next(), which
 * moves that state on, so the number and order of draws decide what later callers get.
 */
#include "engine/random.h"

#include "engine/scene.h"

namespace engine {

void Random::reseed(uint64_t seed) { state_ = seed; }

// splitmix64: small, fast, and the same everywhere.
uint64_t Random::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Random::value() { return static_cast<float>(static_cast<double>(next() >> 11) * 0x1.0p-53); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int. An empty range has already
    // returned without a draw, leaving the sequence where it was.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(next() % span));
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    float v = min + (max - min) * value();
    return v < max ? v : min;  // rounding must not reach max
}

Random& random() {
    static Random fallback;
    Scene* s = Scene::current();
    return s ? s->random() : fallback;
}

}  // namespace engine
