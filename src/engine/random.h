#pragma once
// The game's one source of chance. Each scene boot starts it again from the
// scene's seed, so a headless run or a test repeats exactly; the same seed
// gives the same numbers on every platform (no library distributions).
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t next();              // 64 random bits
    float value();                // [0, 1)
    int range(int min, int max);  // [min, max), min when the range is empty
    float range(float min, float max);  // [min, max)

private:
    uint64_t state_ = 0;
};

// The current scene's source (a fixed-seed one when no scene runs).
Random& random();

}  // namespace engine
