#pragma once
// The reference canvas painted without a display: SDL's software renderer
// drawing into a 1080 x 1920 surface, written out as PNG.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/drawlist.h"
#include "platform/sdl/art.h"
#include "platform/sdl/renderer.h"

namespace platform::sdl {

class Offscreen {
public:
    // nullptr with the reason when SDL cannot make the surface.
    static std::unique_ptr<Offscreen> create(Art& art, std::string* error,
                                             Renderer::Pictures pictures = Renderer::Pictures::Exact);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // Every picture of the list is painted at the size shown; the canvas keeps
    // its pixels, so a paint draws again only what changed since the last.
    // False when the renderer held the frame back (a window's pictures).
    bool paint(const engine::DrawList& list, const std::vector<PulseRings::Ring>& rings = {});
    Renderer& renderer() { return *renderer_; }
    SDL_Surface* surface() const { return surface_; }
    bool savePng(const std::string& path, std::string* error) const;

private:
    Offscreen() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    Letterbox box_;
};

}  // namespace platform::sdl
