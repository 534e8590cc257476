// The game's random source: repeatable from its seed, restarted by each boot,
// and always inside the asked range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/scene.h"
#include "support/test_platform.h"

namespace {

// Taking n numbers moves r on, so two equal lists mean two sources at the same point of the same
// sequence.
std::vector<int> draws(engine::Random& r, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.range(0, 1000));
    return out;
}

TEST(Random, TheSameSeedGivesTheSameNumbersAndAnotherSeedOthers) {
    engine::Random a(7), b(7), c(8);
    std::vector<int> first = draws(a, 20);
    EXPECT_EQ(first, draws(b, 20));
    EXPECT_NE(first, draws(c, 20));
}

TEST(Random, StaysInsideItsRanges) {
    // The upper bound is left out: range(-2, 3) gives -2 to 2.
    engine::Random r(3);
    for (int i = 0; i < 10000; ++i) {
        int n = r.range(-2, 3);
        EXPECT_GE(n, -2);
        EXPECT_LT(n, 3);
        float f = r.range(0.5f, 0.75f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LT(f, 0.75f);
        float v = r.value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
    // An empty range (4, 4) and a reversed one (5, 1) both give the first argument.
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.range(5, 1), 5);
}

TEST(Random, EachBootRestartsTheScenesSourceFromItsSeed) {
    testing_support::TestPlatform tp;
    tp.resources.files["empty.json"] = R"({"name": "Empty"})";
    engine::Scene scene(tp.platform());
    scene.setRandomSeed(42);
    std::string error;
    ASSERT_TRUE(scene.boot("empty.json", &error)) << error;
    // These draws move the source on, so the equality below holds only if the second boot put it
    // back to the start of seed 42's sequence.
    std::vector<int> first = draws(engine::random(), 10);
    ASSERT_TRUE(scene.boot("empty.json", &error)) << error;
    EXPECT_EQ(draws(engine::random(), 10), first);
    scene.setRandomSeed(43);
    ASSERT_TRUE(scene.boot("empty.json", &error)) << error;
    EXPECT_NE(draws(engine::random(), 10), first);
}

}  // namespace
