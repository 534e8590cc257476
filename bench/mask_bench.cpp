// A full-screen mask every frame, as a flashlight beam over a whole room:
// a screen-sized backdrop and a grid of emoji and shapes under one mask,
// painted at 1080 x 1920 with no mask, a rectangle and an ellipse.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "engine/drawlist.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/host/host_services.h"
#include "platform/sdl/offscreen.h"

namespace {

using platform::sdl::SpriteDef;

// Members are destroyed in reverse order, so the scene goes before the services it was built on,
// and the log they write to goes last.
struct Room {
    std::ostringstream log;
    std::unique_ptr<platform::HostServices> services;
    std::unique_ptr<engine::Scene> scene;
    platform::sdl::Art art;
    engine::Node* beam = nullptr;

    Room() {
        platform::HostServices::Config config;
        config.storePath = platform::kMemoryStorePath;
        config.info = config.errors = &log;
        std::string error;
        services = platform::HostServices::open(config, &error);
        if (!services || !art.load(services->resources(), &error)) {
            std::cerr << error << "\n";
            // There is no benchmark state here to skip with, so a failed setup ends the program.
            std::abort();
        }
        scene = std::make_unique<engine::Scene>(services->platform());
        std::vector<std::string> emoji, shapes;
        // Whatever is not an emoji counts as a shape here.
        for (const auto& [name, def] : art.sprites.all()) (def.kind == SpriteDef::Kind::Emoji ? emoji : shapes).push_back(name);
        beam = &scene->createNode("beam");
        beam->setSize(engine::Scene::kCanvas);
        beam->setLocalRotation({0, 0, 10});
        beam->addMask();
        engine::Node& backdrop = beam->createChild("backdrop");
        // A fifth larger than the beam and turned along with it, so it reaches past all four edges
        // and the mask has something to cut.
        backdrop.setSize(engine::Scene::kCanvas * 1.2f);
        backdrop.addImage().sprite = "sara1_sky";
        // 6 x 10 cells of 180 units, emoji and shapes in turn.
        for (int i = 0; i < 60; ++i) {
            engine::Node& cell = beam->createChild("cell" + std::to_string(i));
            cell.setSize({160, 160});
            // Centred on the beam: cell 0 lies at (-450, -810) and cell 59, in column 5 of row 9,
            // at (450, 810).
            cell.setAnchoredPosition({-450.0f + 180 * (i % 6), -810.0f + 180 * (i / 6)});
            const auto& names = i % 2 ? emoji : shapes;
            // Halving i steps through each list without gaps, as the two take turns: cells 0 and 1
            // use entry 0, cells 2 and 3 entry 1. The remainder wraps round a short list.
            cell.addImage().sprite = names[static_cast<size_t>(i / 2) % names.size()];
        }
        // The benchmarks build their lists straight from the root, so a frame has to run over the
        // new nodes first.
        scene->frame(1.0f / 60);
    }
};

// Built on the first call and shared by the benchmarks below, which call it ahead of their timed
// loops so that the setup is not measured.
Room& room() {
    static Room r;
    return r;
}

enum Clip { kNone, kRectangle, kEllipse };

// The room is shared, so the mask still has the last benchmark's setting; both enabled and shape
// are therefore set each time. With kNone the nodes stay the same and the mask is just switched
// off.
void setClip(Room& r, int clip) {
    r.beam->mask()->setEnabled(clip != kNone);
    r.beam->mask()->shape = clip == kEllipse ? engine::MaskShape::Ellipse : engine::MaskShape::Rectangle;
}

void BM_FullScreenMaskDrawList(benchmark::State& state) {
    Room& r = room();
    setClip(r, static_cast<int>(state.range(0)));
    engine::DrawList list;
    for (auto _ : state) {
        engine::buildDrawList(r.scene->root(), list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_FullScreenMaskDrawList)->Arg(kNone)->Arg(kRectangle)->Arg(kEllipse)->Unit(benchmark::kMicrosecond);

// Caches are warm after the first frame, as in a running game.
void BM_FullScreenMaskPaint1080x1920(benchmark::State& state) {
    Room& r = room();
    setClip(r, static_cast<int>(state.range(0)));
    engine::DrawList list;
    // Built once, so the loop times painting alone.
    engine::buildDrawList(r.scene->root(), list);
    std::string error;
    auto canvas = platform::sdl::Offscreen::create(r.art, &error);
    if (!canvas) {
        state.SkipWithError(error.c_str());
        return;
    }
    canvas->paint(list);
    for (auto _ : state) canvas->paint(list);
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_FullScreenMaskPaint1080x1920)->Arg(kNone)->Arg(kRectangle)->Arg(kEllipse)->Unit(benchmark::kMillisecond);

// The window's renderer (OpenGL) in a hidden 540 x 960 window; without a
// display SDL's offscreen video driver stands in for one.
void BM_FullScreenMaskPaintWindow540x960(benchmark::State& state) {
    Room& r = room();
    setClip(r, static_cast<int>(state.range(0)));
    engine::DrawList list;
    engine::buildDrawList(r.scene->root(), list);
    // The hint has to be set before the video subsystem starts, and it is left alone when the
    // environment names a display or a driver.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Each step gives null if the one before it failed, so the single test of sdl below covers all
    // three.
    SDL_Window* window = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_HIDDEN) : nullptr;
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdl) {
        state.SkipWithError(SDL_GetError());
    } else {
        auto renderer = std::make_unique<platform::sdl::Renderer>(sdl, r.art);
        platform::sdl::Letterbox box = platform::sdl::letterboxFor({540, 960});
        std::vector<Uint32> pixel(1);
        auto frame = [&] {
            renderer->paint(list, box);
            // Reading a pixel back waits for the drawing to finish.
            SDL_Rect one{270, 480, 1, 1};
            // One ARGB8888 pixel is 4 bytes, which is also the pitch; the point read is the middle
            // of the 540 x 960 window.
            SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, pixel.data(), 4);
            SDL_RenderPresent(sdl);
        };
        frame();
        for (auto _ : state) frame();
        // The painter was made on this SDL renderer, so it must go before the renderer is
        // destroyed; the window follows after that.
        renderer.reset();
    }
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_FullScreenMaskPaintWindow540x960)->Arg(kNone)->Arg(kRectangle)->Arg(kEllipse)->Unit(benchmark::kMillisecond);

}  // namespace
