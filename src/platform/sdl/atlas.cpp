#include "platform/sdl/atlas.h"

#include <algorithm>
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
    // Never cleared: only pictures and their borders are ever sampled, and
    // clearing a page took longer than a frame may.
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageWidth, kPageHeight);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto page = std::make_unique<Page>(Page{texture});
    for (auto& p : pages_)
        if (!p) return (p = std::move(page)).get();
    return pages_.emplace_back(std::move(page)).get();
}

bool Atlas::ownTexture(int w, int h) { return w + 2 * kBorder > kPageWidth || h + 2 * kBorder > kPageHeight; }

bool Atlas::makesTexture(int w, int h) const {
    if (ownTexture(w, h)) return true;
    return std::none_of(pages_.begin(), pages_.end(), [&](const auto& p) { return p && p->packer.fits(w + 2 * kBorder, h + 2 * kBorder); });
}

Atlas::Slot Atlas::reserve(int w, int h) {
    Slot slot;
    if (ownTexture(w, h)) {
        slot.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!slot.texture) return slot;
        SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
        slot.rect = {0, 0, w, h};
        ++own_;
        return slot;
    }
    const int framedW = w + 2 * kBorder, framedH = h + 2 * kBorder;
    std::optional<PackedRect> at;
    for (size_t i = 0; i < pages_.size() && !at; ++i)
        if (pages_[i] && (at = pages_[i]->packer.add(framedW, framedH))) slot.page = static_cast<int>(i);
    if (!at) {
        Page* page = newPage();
        if (!page || !(at = page->packer.add(framedW, framedH))) return slot;
        for (size_t i = 0; i < pages_.size(); ++i)
            if (pages_[i].get() == page) slot.page = static_cast<int>(i);
    }
    slot.texture = pages_[static_cast<size_t>(slot.page)]->texture;
    slot.packed = *at;
    slot.rect = {at->x + kBorder, at->y + kBorder, w, h};
    return slot;
}

bool Atlas::upload(const Slot& slot, const SDL_Surface* s, int first, int count) {
    const Uint8* rows = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(first) * s->pitch;
    if (slot.page < 0) {
        SDL_Rect band{0, first, s->w, count};
        return SDL_UpdateTexture(slot.texture, &band, rows, s->pitch) == 0;
    }
    // The rows go up with the border beside them, and above the first row or below the last,
    // over whatever an earlier picture left there.
    const bool top = first == 0, bottom = first + count == s->h;
    const int w = s->w + 2 * kBorder, h = count + (top ? kBorder : 0) + (bottom ? kBorder : 0);
    std::vector<Uint32>& framed = scratch_;
    framed.assign(static_cast<size_t>(w) * h, 0);
    const int firstRow = top ? kBorder : 0;
    for (int y = 0; y < count; ++y)
        std::memcpy(&framed[static_cast<size_t>(y + firstRow) * w + kBorder], rows + static_cast<ptrdiff_t>(y) * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    SDL_Rect area{slot.packed.x, slot.rect.y + first - (top ? kBorder : 0), w, h};
    return SDL_UpdateTexture(slot.texture, &area, framed.data(), w * 4) == 0;
}

Atlas::Slot Atlas::place(const SDL_Surface* s) {
    Slot slot = reserve(s->w, s->h);
    if (slot.texture && !upload(slot, s, 0, s->h)) {
        release(slot);
        slot = {};
    }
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
