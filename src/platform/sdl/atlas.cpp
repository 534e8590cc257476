#include "platform/sdl/atlas.h"

#include <cstring>

namespace platform::sdl {

namespace {

// A picture with a transparent pixel all round: filtering at its edge never
// reaches a neighbour's pixels.
constexpr int kBorder = 1;

}  // namespace

Atlas::~Atlas() {
    for (auto& p : pages_)
        if (p && p->texture) SDL_DestroyTexture(p->texture);
}

Atlas::Page* Atlas::newPage() {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPage, kPage);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Cleared a band at a time from one small buffer, kept for the next page.
    constexpr int kBand = 32;
    scratch_.assign(static_cast<size_t>(kPage) * kBand, 0);
    for (int y = 0; y < kPage; y += kBand) {
        SDL_Rect band{0, y, kPage, kBand};
        SDL_UpdateTexture(texture, &band, scratch_.data(), kPage * 4);
    }
    auto page = std::make_unique<Page>(Page{texture});
    for (auto& p : pages_)
        if (!p) return (p = std::move(page)).get();
    return pages_.emplace_back(std::move(page)).get();
}

Atlas::Slot Atlas::place(SDL_Surface* s) {
    Slot slot;
    if (s->w > kPage / 2 || s->h > kPage / 2) {
        slot.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
        if (!slot.texture) return slot;
        SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(slot.texture, nullptr, s->pixels, s->pitch);
        slot.rect = {0, 0, s->w, s->h};
        ++own_;
        return slot;
    }
    const int w = s->w + 2 * kBorder, h = s->h + 2 * kBorder;
    std::optional<PackedRect> at;
    for (size_t i = 0; i < pages_.size() && !at; ++i)
        if (pages_[i] && (at = pages_[i]->packer.add(w, h))) slot.page = static_cast<int>(i);
    if (!at) {
        Page* page = newPage();
        if (!page || !(at = page->packer.add(w, h))) return slot;
        for (size_t i = 0; i < pages_.size(); ++i)
            if (pages_[i].get() == page) slot.page = static_cast<int>(i);
    }
    // The picture and its border go up together, over whatever an earlier picture left there.
    std::vector<Uint32>& framed = scratch_;
    framed.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&framed[static_cast<size_t>(y + kBorder) * w + kBorder], static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    Page& page = *pages_[static_cast<size_t>(slot.page)];
    SDL_Rect area{at->x, at->y, w, h};
    if (SDL_UpdateTexture(page.texture, &area, framed.data(), w * 4) != 0) {
        page.packer.remove(*at);
        slot.page = -1;
        return slot;
    }
    slot.texture = page.texture;
    slot.packed = *at;
    slot.rect = {at->x + kBorder, at->y + kBorder, s->w, s->h};
    return slot;
}

void Atlas::release(const Slot& slot) {
    if (!slot.texture) return;
    if (slot.page < 0) {
        SDL_DestroyTexture(slot.texture);
        --own_;
        return;
    }
    auto& page = pages_[static_cast<size_t>(slot.page)];
    page->packer.remove(slot.packed);
    // An empty page goes, but the first stays for the next pictures.
    if (page->packer.empty() && slot.page > 0) {
        SDL_DestroyTexture(page->texture);
        page.reset();
    }
}

}  // namespace platform::sdl
