// The game's window draws with GL through EGL where it asks for it, and
// through GLX where EGL will not start GL.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/driver_warmup.h"
#include "platform/sdl/game_window.h"
#include "support/cleared_pixel.h"
#include "support/leak_checked.h"

namespace {

using platform::sdl::GameWindow;

// Whether the calling thread has a current context of the API in `library`
// (loaded already, or it has none).
bool current(const char* library, const char* getter) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) return false;
    auto get = reinterpret_cast<void* (*)()>(dlsym(handle, getter));
    bool has = get && get();
    dlclose(handle);
    return has;
}

TEST(GameWindow, DrawsWithGlThroughEglOrThroughGlxWhereEglWillNotStart) {
#ifdef RT_LEAK_CHECKED
    GTEST_SKIP() << "the GL driver keeps allocations the leak checker reports";
#endif
    if (!std::getenv("DISPLAY") || std::getenv("SDL_VIDEODRIVER") || std::getenv("SDL_VIDEO_X11_FORCE_EGL"))
        GTEST_SKIP() << "needs an X display, and SDL left to choose its driver and GL";
    struct Case {
        const char* eglLibrary;  // SDL_VIDEO_EGL_DRIVER, or unset
        bool throughEgl;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"/nonexistent/libEGL.so.1", false}}) {
        SCOPED_TRACE(c.eglLibrary ? c.eglLibrary : "SDL's own EGL");
        if (c.eglLibrary) setenv("SDL_VIDEO_EGL_DRIVER", c.eglLibrary, 1);
        {
            platform::sdl::DriverWarmup warmup;
            warmup.wait();
            GameWindow window("game window test", 64, 64);
            ASSERT_EQ(window.open(GameWindow::Gl::ThroughEgl), "");
            ASSERT_TRUE(window.createRenderer()) << SDL_GetError();
            SDL_RendererInfo info;
            ASSERT_EQ(SDL_GetRendererInfo(window.renderer(), &info), 0);
            // Where SDL's own EGL gives no GL, there is none to fall back from.
            if (c.throughEgl && (info.flags & SDL_RENDERER_SOFTWARE)) GTEST_SKIP() << "no GL here";
            EXPECT_FALSE(info.flags & SDL_RENDERER_SOFTWARE) << info.name;
            EXPECT_EQ(current("libEGL.so.1", "eglGetCurrentContext"), c.throughEgl);
            EXPECT_EQ(current("libGLX.so.0", "glXGetCurrentContext"), !c.throughEgl);
            EXPECT_EQ(clearedPixel(window.renderer(), 0x20, 0x80, 0xF0), 0xFF2080F0u);
        }
        unsetenv("SDL_VIDEO_EGL_DRIVER");
        SDL_ResetHint(SDL_HINT_VIDEO_X11_FORCE_EGL);
    }
}

}  // namespace
