#pragma once
// The game's window on SDL's video, and the renderer that draws in it.
//
// SDL's GL on X11 starts 15 to 20 ms sooner through EGL, whose driver the
// warm-up loads, than through GLX, whose start makes a context of its own
// to read the driver's extensions. SDL's video picks one as it starts, so
// the choice is made before open(). Where GL then will not start through
// EGL, the video starts again for GLX, and the software renderer is last.
#include <SDL.h>

#include <string>

#include "platform/sdl/input_mapper.h"

namespace platform::sdl {

class GameWindow {
public:
    enum class Gl { ThroughEgl, AsSdlChooses };

    GameWindow(const char* title, int width, int height) : title_(title), width_(width), height_(height) {}
    ~GameWindow();  // the renderer, the window, then the video it started
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Starts SDL's video and opens the window; empty, or why not. A
    // player's own SDL_VIDEO_X11_FORCE_EGL wins over `gl`.
    std::string open(Gl gl);
    // GL with vsync where it starts, else the software renderer; false when
    // neither would draw (SDL_GetError says why).
    bool createRenderer();

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    WindowMetrics metrics() const;

private:
    std::string openWindow();
    void close();

    const char* title_;
    int width_, height_;
    bool throughEgl_ = false, videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace platform::sdl
