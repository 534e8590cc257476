// Atlas packing: the places of a screen's worth of pictures (labels, props,
// backdrop pieces) in a page, and the churn of a running game, where
// pictures of one screen go and another's come.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/sdl/atlas.h"
#include "platform/sdl/shelf_packer.h"

namespace {

using platform::sdl::PackedRect;
using platform::sdl::ShelfPacker;

struct Size {
    int w, h;
};

// Sizes as a level's pictures have them: many small, some labels, a few large.
std::vector<Size> screenSizes(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> kind(0, 9), small(16, 96), wide(120, 420), large(200, 500);
    std::vector<Size> out;
    for (int i = 0; i < count; ++i) {
        int k = kind(random);
        if (k < 6) out.push_back({small(random), small(random)});
        else if (k < 9) out.push_back({wide(random), small(random) / 2 + 20});  // a label
        else out.push_back({large(random), large(random)});
    }
    return out;
}

void BM_AtlasPackScreen(benchmark::State& state) {
    const std::vector<Size> sizes = screenSizes(static_cast<int>(state.range(0)), 1);
    long placed = 0;
    for (auto _ : state) {
        ShelfPacker page(platform::sdl::Atlas::kPageWidth, platform::sdl::Atlas::kPageHeight);
        for (const Size& s : sizes) placed += page.add(s.w, s.h).has_value();
        benchmark::DoNotOptimize(page.usedArea());
    }
    state.counters["placed"] = static_cast<double>(placed) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_AtlasPackScreen)->Arg(40)->Arg(150)->Unit(benchmark::kMicrosecond);

// A half-full page where a picture goes and another comes, as a screen changes.
void BM_AtlasChurn(benchmark::State& state) {
    const std::vector<Size> sizes = screenSizes(400, 2);
    ShelfPacker page(platform::sdl::Atlas::kPageWidth, platform::sdl::Atlas::kPageHeight);
    std::vector<std::optional<PackedRect>> held;
    size_t next = 0;
    for (; next < sizes.size() && page.usedArea() < platform::sdl::Atlas::kPageWidth * platform::sdl::Atlas::kPageHeight / 2; ++next)
        if (auto r = page.add(sizes[next].w, sizes[next].h)) held.push_back(r);
    std::mt19937 random(3);
    long missed = 0;
    for (auto _ : state) {
        size_t i = std::uniform_int_distribution<size_t>(0, held.size() - 1)(random);
        if (held[i]) page.remove(*held[i]);
        const Size& s = sizes[next++ % sizes.size()];
        held[i] = page.add(s.w, s.h);
        missed += !held[i];
    }
    state.counters["missed"] = static_cast<double>(missed) / static_cast<double>(state.iterations());
    state.counters["shelved"] = static_cast<double>(page.shelvedArea()) / (1.0 * platform::sdl::Atlas::kPageWidth * platform::sdl::Atlas::kPageHeight);
}
BENCHMARK(BM_AtlasChurn);

}  // namespace
