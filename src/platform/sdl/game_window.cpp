/*
 * Starts SDL's video, opens a window and creates its renderer, trying again with less demanding
 * choices when one fails. open() has to succeed before createRenderer(), and metrics() needs both.
 * The members record what is open, so close() can undo a partial start and be called twice.
 */
#include "platform/sdl/game_window.h"

#include <utility>

namespace platform::sdl {

GameWindow::~GameWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    close();
}

void GameWindow::close() {
    if (window_) SDL_DestroyWindow(std::exchange(window_, nullptr));
    if (std::exchange(videoStarted_, false)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string GameWindow::open(Gl gl) {
    // SDL_SetHint returns false when the environment already sets the hint, so throughEgl_ is true
    // only for a choice made here, which createRenderer() may take back.
    throughEgl_ = gl == Gl::ThroughEgl && SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    return openWindow();
}

std::string GameWindow::openWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
    videoStarted_ = true;
    window_ = SDL_CreateWindow(title_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    return window_ ? "" : SDL_GetError();
}

bool GameWindow::createRenderer() {
    const Uint32 gl = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, gl);
    // Clearing throughEgl_ limits this retry to one.
    if (!renderer_ && std::exchange(throughEgl_, false) && SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0")) {
        close();
        if (openWindow().empty()) renderer_ = SDL_CreateRenderer(window_, -1, gl);
    }
    // window_ is null when the reopening failed, and then there is nothing to draw in.
    if (!renderer_ && window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    return renderer_ != nullptr;
}

WindowMetrics GameWindow::metrics() const {
    int pw = 0, ph = 0, w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &w, &h);
    return {{static_cast<float>(w), static_cast<float>(h)}, {static_cast<float>(pw), static_cast<float>(ph)}};
}

}  // namespace platform::sdl
