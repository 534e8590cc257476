#include "platform/sdl/shelf_packer.h"

#include <algorithm>

namespace platform::sdl {

namespace {

// New shelves come in steps of height, so that later pictures of about the same height share them.
int shelfHeight(int h) { return (h + 7) / 8 * 8; }

}  // namespace

bool ShelfPacker::take(Shelf& s, int w, int* x) {
    for (auto it = s.free.begin(); it != s.free.end(); ++it) {
        if (it->w < w) continue;
        *x = it->x;
        it->x += w;
        it->w -= w;
        if (it->w == 0) s.free.erase(it);
        return true;
    }
    return false;
}

int ShelfPacker::shelfFor(int w, int h, bool* fits) const {
    *fits = false;
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return -1;
    // The lowest shelf with room for w x h that wastes at most `waste` rows.
    auto lowest = [&](int waste) {
        int best = -1;
        for (size_t i = 0; i < shelves_.size(); ++i) {
            const Shelf& s = shelves_[i];
            bool room = s.h >= h && s.h - h <= waste && std::any_of(s.free.begin(), s.free.end(), [&](const Span& f) { return f.w >= w; });
            if (room && (best < 0 || s.h < shelves_[static_cast<size_t>(best)].h)) best = static_cast<int>(i);
        }
        return best;
    };
    int shelf = lowest(std::max(8, h / 2));
    if (shelf < 0) {
        int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().h;
        // No room for a new shelf: any taller one wastes less than another page.
        if (std::min(shelfHeight(h), height_ - top) < h) shelf = lowest(height_);
        else *fits = true;
    }
    if (shelf >= 0) *fits = true;
    return shelf;
}

bool ShelfPacker::fits(int w, int h) const {
    bool fits = false;
    shelfFor(w, h, &fits);
    return fits;
}

std::optional<PackedRect> ShelfPacker::add(int w, int h) {
    bool room = false;
    int shelf = shelfFor(w, h, &room);
    if (!room) return std::nullopt;
    if (shelf < 0) {
        int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().h;
        shelves_.push_back({top, std::min(shelfHeight(h), height_ - top), {{0, width_}}});
        shelf = static_cast<int>(shelves_.size()) - 1;
    }
    Shelf& s = shelves_[static_cast<size_t>(shelf)];
    int x = 0;
    take(s, w, &x);
    used_ += static_cast<long>(w) * h;
    return PackedRect{x, s.y, w, h};
}

void ShelfPacker::remove(const PackedRect& r) {
    auto shelf = std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == r.y; });
    if (shelf == shelves_.end()) return;
    used_ -= static_cast<long>(r.w) * r.h;
    auto& free = shelf->free;
    auto at = std::lower_bound(free.begin(), free.end(), r.x, [](const Span& s, int x) { return s.x < x; });
    at = free.insert(at, {r.x, r.w});
    if (at + 1 != free.end() && at->x + at->w == (at + 1)->x) {  // joins the span after it
        at->w += (at + 1)->w;
        free.erase(at + 1);
    }
    if (at != free.begin() && (at - 1)->x + (at - 1)->w == at->x) {  // and the one before
        (at - 1)->w += at->w;
        free.erase(at);
    }
    while (!shelves_.empty() && shelves_.back().free.size() == 1 && shelves_.back().free[0].w == width_) shelves_.pop_back();
}

long ShelfPacker::shelvedArea() const {
    return shelves_.empty() ? 0 : static_cast<long>(shelves_.back().y + shelves_.back().h) * width_;
}

}  // namespace platform::sdl
