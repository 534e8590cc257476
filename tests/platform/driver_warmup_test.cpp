// The GL driver loaded ahead of the window: never for the software renderer,
// and SDL's GL renderer draws the same beside it, before and after it ends.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/sdl/driver_warmup.h"
#include "support/cleared_pixel.h"
#include "support/leak_checked.h"

namespace {

using platform::sdl::DriverWarmup;

// Null stands for an unset variable. Only "software", in upper or lower case, turns the warm-up
// off; an empty value does not.
TEST(DriverWarmup, IsWantedUnlessTheSoftwareRendererIsAskedFor) {
    struct Case {
        const char* renderDriver;
        bool wanted;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"", true}, Case{"opengl", true}, Case{"opengles2", true},
                          Case{"software", false}, Case{"SOFTWARE", false}})
        EXPECT_EQ(DriverWarmup::wanted(c.renderDriver), c.wanted) << (c.renderDriver ? c.renderDriver : "unset");
}

// A hidden window's GL renderer, read back after a clear.
class GlWindow {
public:
    GlWindow() {
        window_ = SDL_CreateWindow("warm-up test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info;
        // A renderer that reports itself as software is dropped, so open() is true only for an
        // accelerated one.
        if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    // The renderer goes before the window it draws into; either may be null if its creation
    // failed.
    ~GlWindow() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    bool open() const { return renderer_ != nullptr; }
    Uint32 cleared(Uint8 r, Uint8 g, Uint8 b) { return clearedPixel(renderer_, r, g, b); }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST(DriverWarmup, SdlsRendererDrawsBesideItAndAfterItEnds) {
#ifdef RT_LEAK_CHECKED
    GTEST_SKIP() << "the GL driver keeps allocations the leak checker reports";
#endif
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
    // SDL picks its video driver during initialisation, so the hint has to be set before that.
    if (!display) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        // Held in an optional so that it can be ended below while the window stays open.
        std::optional<DriverWarmup> warmup(std::in_place);
        // A machine may have no driver to load, so the result itself is not checked, only that a
        // second wait agrees with it.
        bool loaded = warmup->wait();
        EXPECT_EQ(warmup->wait(), loaded) << "waiting again answers the same";
        GlWindow window;
        if (window.open()) {
            EXPECT_EQ(window.cleared(0x20, 0x80, 0xF0), 0xFF2080F0u);
            warmup.reset();
            EXPECT_EQ(window.cleared(0xF0, 0x40, 0x20), 0xFFF04020u) << "the driver stays for the renderer that uses it";
        }
    }
    bool gl = false;
    {
        // By now the first window and the warm-up are both gone, so this renderer starts without
        // either.
        GlWindow later;
        if ((gl = later.open())) {
            EXPECT_EQ(later.cleared(0x30, 0xC0, 0x50), 0xFF30C050u) << "and loads again for the next";
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The skip comes last, so the video subsystem is shut down on this path as well.
    if (!gl) GTEST_SKIP() << "no GL renderer here";
}

TEST(DriverWarmup, EndsWhileStillLoading) {
#ifdef RT_LEAK_CHECKED
    GTEST_SKIP() << "the GL driver keeps allocations the leak checker reports";
#endif
    // Nothing waits here: each warm-up is destroyed right after it starts, so its destructor has
    // to cope with a load still under way.
    for (int i = 0; i < 3; ++i) DriverWarmup warmup;
}

}  // namespace
