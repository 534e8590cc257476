// A frame of the engine with 2D physics at work: 200 boxes falling into a
// heap on Box2D while a finger draws a 500-point ink stroke above them (a ray
// cast, a segment child and a point per frame), then the same heap with the
// finished stroke falling onto it as one body of 499 boxes; and the
// triangles the renderer makes of a 500-point line.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/camera.h"
#include "engine/physics2d.h"
#include "engine/scene.h"
#include "platform/physics/box2d_physics.h"
#include "platform/sdl/mesh.h"
#include "props/draw_line.h"
#include "support/test_platform.h"

namespace {

constexpr int kBodies = 200, kStrokePoints = 500;
constexpr float kFrame = 1 / 60.f;

struct Heap {
    testing_support::TestPlatform tp;
    platform::Box2DPhysics physics;
    engine::Scene scene{withPhysics()};
    engine::Node& world = scene.root().createChild("World");
    engine::Camera& camera = world.addBehaviour<engine::Camera>();
    DrawLine* pen = nullptr;
    std::vector<engine::Vec2> stroke;

    engine::Platform withPhysics() {
        engine::Platform p = tp.platform();
        p.physics = &physics;
        return p;
    }
    struct Size2 {
        float x, y;
    };
    void solid(Size2 at, Size2 size, bool body) {
        engine::Node& n = world.createChild("box");
        n.setAnchoredPosition({at.x, at.y});
        n.setSize({size.x, size.y});
        n.addBehaviour<engine::BoxCollider2D>().size = {size.x, size.y};
        if (body) n.addBehaviour<engine::Rigidbody2D>();
    }
    Heap() {
        solid({0, -4.9f}, {6, 0.2f}, false);
        solid({-2.8f, -2}, {0.2f, 6}, false);
        solid({2.8f, -2}, {0.2f, 6}, false);
        // Loosely stacked, a little apart, so the heap is still settling while the stroke is drawn.
        for (int i = 0; i < kBodies; ++i)
            solid({-2.4f + 0.25f * static_cast<float>(i % 20) + 0.02f * static_cast<float>(i / 20 % 2),
                   -4.4f + 0.32f * static_cast<float>(i / 20)},
                  {0.2f, 0.2f}, true);
        engine::Node& board = world.createChild("pen");
        engine::Node& spark = world.createChild("spark");
        pen = &board.addBehaviour<DrawLine>();
        pen->lineFX = &spark;
        pen->lineColor = {0.2f, 0.3f, 0.8f, 1};
        pen->failedLineColor = {0.9f, 0.2f, 0.2f, 1};
        pen->lineStartWidth = 0.1f;
        pen->lineEndWidth = 0.06f;
        pen->useGravity = true;
        pen->canDraw = true;
        // A wave above the heap, a point every 2 pixels or so.
        for (int i = 0; i < kStrokePoints; ++i) {
            float t = static_cast<float>(i) / (kStrokePoints - 1);
            stroke.push_back({-2.5f + 5 * t, 2.5f + 0.6f * std::sin(t * 12)});
        }
        scene.frame(kFrame);
    }
    engine::Vec2 screen(int i) const { return camera.worldToScreen(stroke[static_cast<size_t>(i)]); }
    void draw(int i) {
        if (i == 0) scene.input().pointerDown(0, screen(0));
        else scene.input().pointerMove(0, screen(i));
        scene.frame(kFrame);
    }
    void finish() {
        for (int i = 0; i < kStrokePoints; ++i) draw(i);
        scene.input().pointerUp(0, screen(kStrokePoints - 1));
        scene.frame(kFrame);
    }
};

void BM_FrameWith200BodiesWhileDrawingA500PointStroke(benchmark::State& state) {
    Heap heap;
    int i = 0;
    for (auto _ : state) heap.draw(i++);
    if (heap.pen->GetlistPointCount() != kStrokePoints) state.SkipWithError("the stroke did not take every point");
    state.counters["bodies"] = static_cast<double>(heap.scene.physics2d().bodyCount());
    state.counters["points"] = heap.pen->GetlistPointCount();
}
BENCHMARK(BM_FrameWith200BodiesWhileDrawingA500PointStroke)->Iterations(kStrokePoints)->Unit(benchmark::kMicrosecond);

void BM_FrameWith200BodiesAndAFalling500PointLine(benchmark::State& state) {
    Heap heap;
    heap.finish();
    for (auto _ : state) heap.scene.frame(kFrame);
    state.counters["bodies"] = static_cast<double>(heap.scene.physics2d().bodyCount());
    state.counters["colliders"] = static_cast<double>(heap.scene.physics2d().colliderCount());
}
BENCHMARK(BM_FrameWith200BodiesAndAFalling500PointLine)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_MeshOfA500PointLine(benchmark::State& state) {
    testing_support::TestPlatform tp;
    engine::Scene scene(tp.platform());
    engine::Polyline& line = scene.root().addPolyline();
    for (int i = 0; i < kStrokePoints; ++i) {
        float t = static_cast<float>(i) / (kStrokePoints - 1);
        line.points.push_back({-500 + 1000 * t, 300 * std::sin(t * 12)});
    }
    line.startWidth = 20;
    line.endWidth = 12;
    platform::sdl::Mesh mesh;
    for (auto _ : state) {
        mesh.clear();
        platform::sdl::polylineMesh(line, 1, mesh);
        benchmark::DoNotOptimize(mesh.data());
    }
    state.counters["triangles"] = static_cast<double>(mesh.size() / 3);
}
BENCHMARK(BM_MeshOfA500PointLine)->Unit(benchmark::kMicrosecond);

}  // namespace
