#pragma once
// Pictures kept in a few large textures ("pages") instead of a texture
// each, so that a frame binds few textures and a new picture is an upload
// into a page. Pages are wide and low, as labels are, and small enough to be
// made within a frame; a picture no page can hold gets a texture of its
// own. A picture may go up a band of rows at a time, so that no frame spends
// long on one.
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/sdl/shelf_packer.h"

namespace platform::sdl {

class Atlas {
public:
    static constexpr int kPageWidth = 1024, kPageHeight = 256;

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
    // Whether room for a w x h picture takes a new texture (its own, or a page).
    bool makesTexture(int w, int h) const;
    // Room for a w x h picture; nothing of it is uploaded yet. No texture
    // when SDL could not make one or no page has room.
    Slot reserve(int w, int h);
    // Uploads rows [first, first + count) of an ARGB8888 surface into its
    // slot (a page's transparent border with them); false when SDL could not.
    bool upload(const Slot& slot, const SDL_Surface* surface, int first, int count);
    // Reserves and uploads a whole surface; no texture when either failed.
    Slot place(const SDL_Surface* surface);
    void release(const Slot& slot);
    size_t pages() const { return pages_.size(); }
    size_t ownTextures() const { return own_; }

private:
    struct Page {
        SDL_Texture* texture;
        ShelfPacker packer{kPageWidth, kPageHeight};
    };
    static bool ownTexture(int w, int h);
    Page* newPage();

    SDL_Renderer* renderer_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<Uint32> scratch_;  // pixels on their way into a page, kept to spare allocations
    size_t own_ = 0;
};

}  // namespace platform::sdl
