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

std::optional<PackedRect> ShelfPacker::add(int w, int h) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        bool fits = s.h >= h && s.h - h <= std::max(8, h / 2) && std::any_of(s.free.begin(), s.free.end(), [&](const Span& f) { return f.w >= w; });
        if (fits && (!best || s.h < best->h)) best = &s;
    }
    if (!best) {
        int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().h;
        int sh = std::min(shelfHeight(h), height_ - top);
        if (sh < h) return std::nullopt;
        shelves_.push_back({top, sh, {{0, width_}}});
        best = &shelves_.back();
    }
    int x = 0;
    take(*best, w, &x);
    used_ += static_cast<long>(w) * h;
    return PackedRect{x, best->y, w, h};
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
