// Copying a 200-node template and destroying the copy again, as the level
// loader does on every load.
#include <benchmark/benchmark.h>

#include <string>

#include "support/test_platform.h"
#include "engine/registry.h"
#include "engine/scene.h"

namespace {

// The template sets the fields and the button finds the handler by the names given in describe(),
// so those strings must match the JSON in twoHundredNodes().
class BenchMover : public engine::Behaviour {
public:
    engine::Node* target = nullptr;
    engine::Text* label = nullptr;
    float speed = 0;
    int taps = 0;
    void _OnClick() { ++taps; }
    static void describe(engine::TypeBuilder<BenchMover>& t) {
        t.field("target", &BenchMover::target);
        t.field("label", &BenchMover::label);
        t.field("speed", &BenchMover::speed);
        t.method("_OnClick", &BenchMover::_OnClick);
    }
};
ENGINE_REGISTER(BenchMover);

// A root, groups with a behaviour, a button and a label, and plain image
// leaves: 201 nodes in all.
std::string twoHundredNodes() {
    // 1 root + 10 groups x (the group, its label and 18 leaves) = 201. Each group's target is its
    // leaf3, so kLeaves must stay above 3.
    constexpr int kGroups = 10, kLeaves = 18;
    std::string groups;
    for (int g = 0; g < kGroups; ++g) {
        std::string leaves;
        for (int l = 0; l < kLeaves; ++l)
            leaves += std::string(l ? "," : "") + R"({"name": "leaf)" + std::to_string(l) +
                      R"(", "pos": [10, 20], "size": [40, 40], "image": {"color": "#80FF80", "touch": false}})";
        std::string name = "group" + std::to_string(g);
        // The comma goes before each group but the first. The group's name is repeated in the
        // paths, so "group4" points at "group4/leaf3" and "group4/label" within its own part of
        // the tree.
        groups += std::string(g ? "," : "") + R"({"name": ")" + name + R"(", "pos": [0, 100],
          "button": {"onClick": [{"node": ")" + name + R"(", "behaviour": "BenchMover", "handler": "_OnClick"}]},
          "behaviours": [{"type": "BenchMover", "fields": {"target": ")" + name + R"(/leaf3", "speed": 2,
                          "label": {"node": ")" + name + R"(/label", "component": "text"}}}],
          "children": [{"name": "label", "text": {"text": "hello"}},)" + leaves + "]}";
    }
    return R"({"name": "level", "size": [1080, 1920], "children": [)" + groups + "]}";
}

void BM_InstantiateAndDestroy200Nodes(benchmark::State& state) {
    testing_support::TestPlatform tp;
    tp.resources.files["bench.json"] = twoHundredNodes();
    engine::Scene scene(tp.platform());
    std::string error;
    // Loaded once, outside the timed loop, so parsing the JSON is not part of the result.
    const engine::Template* t = scene.templates().load("bench.json", &error);
    if (!t) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The time reported covers the copy, the destroy and one whole scene frame. Each round
    // destroys its own copy, so copies do not pile up under the root.
    for (auto _ : state) {
        engine::Node* copy = engine::instantiate(*t, scene.root());
        engine::destroy(copy);
        scene.frame(1.0f / 60);
    }
}
BENCHMARK(BM_InstantiateAndDestroy200Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
