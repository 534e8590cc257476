#pragma once
// Places rectangles in a page, row by row ("shelves"): a rectangle goes to
// the lowest-waste shelf of about its height with room for it, else onto a
// new shelf, else (no height left) onto any taller shelf with room. Freed
// space is used again by later rectangles that fit it, and an empty shelf
// at the bottom gives its height back.
#include <optional>
#include <vector>

namespace platform::sdl {

struct PackedRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PackedRect&) const = default;
};

class ShelfPacker {
public:
    ShelfPacker(int width, int height) : width_(width), height_(height) {}

    // A free place for w x h; nullopt when the page has none.
    std::optional<PackedRect> add(int w, int h);
    // Whether add(w, h) would find a place.
    bool fits(int w, int h) const;
    // Gives back a rectangle that add() returned.
    void remove(const PackedRect& r);
    bool empty() const { return used_ == 0; }
    // Area in use and area of the shelves opened, in pixels.
    long usedArea() const { return used_; }
    long shelvedArea() const;

private:
    struct Span {
        int x, w;
    };
    struct Shelf {
        int y, h;
        std::vector<Span> free;  // sorted by x, never touching
    };
    static bool take(Shelf& s, int w, int* x);
    // The shelf a w x h rectangle goes on, or -1 for a new one (fits: whether there is room for that).
    int shelfFor(int w, int h, bool* fits) const;

    int width_, height_;
    long used_ = 0;
    std::vector<Shelf> shelves_;  // top to bottom
};

}  // namespace platform::sdl
