// The GL driver loaded ahead of the window: never for the software renderer,
// and SDL's GL renderer draws the same beside it, before and after it ends.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>

#include "platform/sdl/driver_warmup.h"

#if defined(__SANITIZE_ADDRESS__)
#define RT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RT_LEAK_CHECKED 1
#endif
#endif

namespace {

using platform::sdl::DriverWarmup;

TEST(DriverWarmup, IsWantedUnlessTheSoftwareRendererIsAskedFor) {
    struct Case {
        const char* renderDriver;
        bool wanted;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"", true}, Case{"opengl", true}, Case{"opengles2", true},
                          Case{"software", false}, Case{"SOFTWARE", false}})
        EXPECT_EQ(DriverWarmup::wanted(c.renderDriver), c.wanted) << (c.renderDriver ? c.renderDriver : "unset");
}

// The colour a hidden window's GL renderer reads back after a clear; nullopt
// where SDL has no GL renderer here.
std::optional<Uint32> clearedPixel(Uint8 r, Uint8 g, Uint8 b) {
    SDL_Window* window = SDL_CreateWindow("warm-up test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    std::optional<Uint32> pixel;
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE)) {
        SDL_SetRenderDrawColor(renderer, r, g, b, 255);
        SDL_RenderClear(renderer);
        Uint32 read = 0;
        SDL_Rect one{10, 10, 1, 1};
        if (SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &read, 4) == 0) pixel = read;
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    return pixel;
}

TEST(DriverWarmup, SdlsRendererDrawsBesideItAndAfterItEnds) {
#ifdef RT_LEAK_CHECKED
    GTEST_SKIP() << "the GL driver keeps allocations the leak checker reports";
#endif
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
    if (!display) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::optional<Uint32> beside, after;
    {
        DriverWarmup warmup;
        bool loaded = warmup.wait();
        EXPECT_EQ(warmup.wait(), loaded) << "waiting again answers the same";
        beside = clearedPixel(0x20, 0x80, 0xF0);
    }
    after = clearedPixel(0xF0, 0x40, 0x20);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!beside) GTEST_SKIP() << "no GL renderer here";
    EXPECT_EQ(*beside, 0xFF2080F0u);
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, 0xFFF04020u);
}

TEST(DriverWarmup, EndsWhileStillLoading) {
#ifdef RT_LEAK_CHECKED
    GTEST_SKIP() << "the GL driver keeps allocations the leak checker reports";
#endif
    for (int i = 0; i < 3; ++i) DriverWarmup warmup;
}

}  // namespace
