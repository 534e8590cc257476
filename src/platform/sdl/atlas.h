#pragma once
// Pictures kept in a few large textures ("pages") instead of a texture
// each, so that a frame binds few textures and a new picture is an upload
// into a page. A picture over half a page gets a texture of its own.
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/sdl/shelf_packer.h"

namespace platform::sdl {

class Atlas {
public:
    static constexpr int kPage = 1024;

    explicit Atlas(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    struct Slot {
        SDL_Texture* texture = nullptr;  // null when SDL could not make or fill it
        SDL_Rect rect{};                 // the picture's pixels in the texture
        int page = -1;                   // -1: a texture of its own
        PackedRect packed;               // with its transparent border, in the page
    };
    // Uploads an ARGB8888 surface.
    Slot place(SDL_Surface* surface);
    void release(const Slot& slot);
    size_t pages() const { return pages_.size(); }
    size_t ownTextures() const { return own_; }

private:
    struct Page {
        SDL_Texture* texture;
        ShelfPacker packer{kPage, kPage};
    };
    Page* newPage();

    SDL_Renderer* renderer_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<Uint32> scratch_;  // pixels on their way into a page, kept to spare allocations
    size_t own_ = 0;
};

}  // namespace platform::sdl
