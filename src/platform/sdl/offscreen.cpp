#include "platform/sdl/offscreen.h"

#include <SDL_image.h>

#include <filesystem>

#include "engine/scene.h"

namespace platform::sdl {

std::unique_ptr<Offscreen> Offscreen::create(Art& art, std::string* error, Renderer::Pictures pictures) {
    std::unique_ptr<Offscreen> o(new Offscreen);
    const engine::Vec2 canvas = engine::Scene::kCanvas;
    o->surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(canvas.x), static_cast<int>(canvas.y), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
    if (o->surface_) o->sdl_ = SDL_CreateSoftwareRenderer(o->surface_);
    if (!o->sdl_) {
        *error = std::string("cannot make an offscreen canvas: ") + SDL_GetError();
        return nullptr;
    }
    o->box_ = letterboxFor(canvas);
    o->renderer_ = std::make_unique<Renderer>(o->sdl_, art, pictures);
    return o;
}

Offscreen::~Offscreen() {
    renderer_.reset();  // its textures belong to the renderer below
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool Offscreen::paint(const engine::DrawList& list, const std::vector<PulseRings::Ring>& rings) {
    if (!renderer_->paint(list, box_, rings)) return false;
    SDL_RenderPresent(sdl_);
    return true;
}

bool Offscreen::savePng(const std::string& path, std::string* error) const {
    // IMG_SavePNG ignores a failed close, when buffered bytes meet a full
    // disk: the file is closed here and that is checked too.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    if (!file) {
        *error = "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    bool encoded = IMG_SavePNG_RW(surface_, file, 0) == 0;
    std::string why = encoded ? "" : IMG_GetError();
    if (SDL_RWclose(file) != 0 && encoded) why = SDL_GetError();
    if (encoded && why.empty()) return true;
    *error = "cannot write " + path + ": " + why;
    // Half a picture is no picture; a device (/dev/full) is left alone.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return false;
}

}  // namespace platform::sdl
