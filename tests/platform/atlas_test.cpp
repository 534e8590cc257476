// Pictures share a few atlas pages: every place handed out lies in its page,
// overlaps no other, and is free again once given back.
#include <gtest/gtest.h>

#include <random>

#include "platform/sdl/atlas.h"
#include "platform/sdl/shelf_packer.h"

namespace {

using platform::sdl::Atlas;
using platform::sdl::PackedRect;
using platform::sdl::ShelfPacker;

// Rectangles are half-open, covering x up to but not including x + w, so the strict comparisons
// let neighbours touch: one at x 0 with w 50 and one at x 50 do not overlap, since 50 < 50 is
// false.
bool overlap(const PackedRect& a, const PackedRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Adds and removes rectangles at random while `held` mirrors what the packer should be holding.
// The fixed seed keeps the sequence repeatable, and the round number in a failure says where in it
// things went wrong.
TEST(ShelfPacker, PlacesApartWithinThePageAndReusesWhatIsGivenBack) {
    ShelfPacker packer(512, 512);
    std::vector<PackedRect> held;
    std::mt19937 random(7);
    // The coin gives 0 one time in three, so additions outnumber removals about two to one and the
    // page fills up, which brings the refusals and the reuse of gaps into play.
    std::uniform_int_distribution<int> side(4, 120), coin(0, 2);
    for (int round = 0; round < 2000; ++round) {
        if (!held.empty() && coin(random) == 0) {
            size_t i = std::uniform_int_distribution<size_t>(0, held.size() - 1)(random);
            packer.remove(held[i]);
            held.erase(held.begin() + static_cast<long>(i));
            continue;
        }
        auto r = packer.add(side(random), side(random));
        if (!r) continue;  // full for now
        ASSERT_TRUE(r->x >= 0 && r->y >= 0 && r->x + r->w <= 512 && r->y + r->h <= 512) << "round " << round;
        for (const PackedRect& other : held) ASSERT_FALSE(overlap(*r, other)) << "round " << round;
        held.push_back(*r);
    }
    long area = 0;
    for (const PackedRect& r : held) area += static_cast<long>(r.w) * r.h;
    // The used area counts the rectangles as asked for, w times h, without the height a shelf is
    // rounded up by.
    EXPECT_EQ(packer.usedArea(), area);
    // Each rectangle goes back exactly as add() returned it. Once the last one is gone no shelf
    // may keep its height, or the page would stay divided for sizes nobody needs any more.
    for (const PackedRect& r : held) packer.remove(r);
    EXPECT_TRUE(packer.empty());
    EXPECT_EQ(packer.shelvedArea(), 0) << "empty shelves give their height back";
}

TEST(ShelfPacker, AFullPageTakesNothingMoreUntilSpaceIsGivenBack) {
    ShelfPacker packer(100, 112);  // two shelves of 50 (rounded up to 56)
    std::vector<PackedRect> quarters;
    for (int i = 0; i < 4; ++i) {
        auto r = packer.add(50, 50);
        ASSERT_TRUE(r) << "quarter " << i;
        quarters.push_back(*r);
    }
    // Two quarters of 50 fill a shelf's width of 100, and two shelves of 56 fill the height of
    // 112, so even a small rectangle finds neither a gap nor rows for a new shelf.
    EXPECT_FALSE(packer.add(10, 10));
    EXPECT_FALSE(packer.add(101, 1)) << "wider than the page";
    // A side of zero is refused like a lack of room, with an empty result.
    EXPECT_FALSE(packer.add(0, 5));
    // This leaves a single gap, 50 wide on one shelf, so the next 50 x 50 can only land there and
    // must equal the rectangle given back.
    packer.remove(quarters[1]);
    auto again = packer.add(50, 50);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, quarters[1]);
}

TEST(ShelfPacker, WithNoHeightLeftAShortRectangleGoesOnATallerShelfWithRoom) {
    ShelfPacker packer(100, 112);
    auto tall = packer.add(40, 100);  // a shelf of 104, leaving 8 rows
    ASSERT_TRUE(tall);
    // The 8 rows left are too few for a height of 30, so it goes beside the tall picture, at x 40.
    // That shelf then has 100 - 40 - 30 = 30 columns free.
    auto small = packer.add(30, 30);
    ASSERT_TRUE(small) << "refused while the tall shelf has room beside its picture";
    EXPECT_EQ(*small, (PackedRect{40, 0, 30, 30}));
    // The tall shelf could take this one too, with 20 of its 30 columns. A height of 6 fits the 8
    // free rows, though, and a new shelf at y 104 is preferred to wasting a tall one.
    auto tiny = packer.add(20, 6);
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->y, 104) << "what fits a shelf of its own still gets one";
    EXPECT_FALSE(packer.add(31, 30)) << "no shelf has the width";
}

SDL_Surface* filled(int w, int h, Uint32 argb) {
    // The caller owns the surface and frees it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return s;
}

// What the renderer's target shows at a pixel.
Uint32 pixelAt(SDL_Surface* target, int x, int y) {
    // The pitch is in bytes and a pixel takes four: a pitch of 4800 makes 1200 pixels per row.
    return static_cast<const Uint32*>(target->pixels)[y * target->pitch / 4 + x];
}

TEST(Atlas, SmallPicturesShareAPageBigOnesHaveTheirOwnAndEachDrawsItsPixels) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1200, 1200, 32, SDL_PIXELFORMAT_ARGB8888);
    // The software renderer draws straight into `target`, so the test reads its results from that
    // surface's memory.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer) << SDL_GetError();
    {
        // The inner block ends the atlas while the renderer its textures belong to still exists.
        Atlas atlas(renderer);
        struct Case {
            int w, h;
            Uint32 color;
        };
        // Each colour is opaque and different, so a picture drawn from the wrong place shows. The
        // 600 x 100 one still shares the page, while the 300 x 300 one gets a texture of its own.
        const Case cases[] = {{40, 30, 0xFFFF0000}, {64, 64, 0xFF00FF00}, {600, 100, 0xFF0000FF}, {300, 300, 0xFFFFFF00}};
        std::vector<Atlas::Slot> slots;
        for (const Case& c : cases) {
            SDL_Surface* s = filled(c.w, c.h, c.color);
            slots.push_back(atlas.place(s));
            // The surface goes before anything is drawn, so the slot has to draw from its texture
            // alone.
            SDL_FreeSurface(s);
            ASSERT_TRUE(slots.back().texture);
            EXPECT_EQ(slots.back().rect.w, c.w);
            EXPECT_EQ(slots.back().rect.h, c.h);
        }
        EXPECT_EQ(atlas.pages(), 1u);
        EXPECT_EQ(slots[0].texture, slots[1].texture);
        EXPECT_EQ(slots[2].texture, slots[1].texture);
        EXPECT_EQ(slots[3].page, -1) << "taller than a page";
        EXPECT_EQ(atlas.ownTextures(), 1u);
        for (size_t i = 0; i < slots.size(); ++i) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_Rect dst{100, 100, slots[i].rect.w, slots[i].rect.h};
            SDL_RenderCopy(renderer, slots[i].texture, &slots[i].rect, &dst);
            // SDL may queue drawing commands; without the flush the target could still lack the
            // copy when its pixels are read.
            SDL_RenderFlush(renderer);
            // Checks the first and last pixel of the picture and the one diagonally past it. For
            // 40 x 30 these are (100, 100), (139, 129) and (140, 130), the last still black from
            // the clear.
            EXPECT_EQ(pixelAt(target, 100, 100), cases[i].color) << "picture " << i;
            EXPECT_EQ(pixelAt(target, 99 + dst.w, 99 + dst.h), cases[i].color) << "picture " << i;
            EXPECT_EQ(pixelAt(target, 100 + dst.w, 100 + dst.h), 0xFF000000u) << "nothing of a neighbour, picture " << i;
        }
        for (const Atlas::Slot& s : slots) atlas.release(s);
        EXPECT_EQ(atlas.ownTextures(), 0u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// Rows that differ, so that a band in the wrong place shows.
SDL_Surface* striped(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        SDL_Rect row{0, y, w, 1};
        // Red is y * 37 and blue is y, both modulo 256, so row 7 is 0xFF030007. Colours repeat
        // only after 256 rows, far more than the highest band used here.
        SDL_FillRect(s, &row, 0xFF000000u | static_cast<Uint32>((y * 37) % 256) << 16 | static_cast<Uint32>(y % 256));
    }
    return s;
}

TEST(Atlas, APictureUploadedInBandsDrawsAsOneUploadedWholeAndLeavesItsNeighboursAlone) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1200, 1200, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer) << SDL_GetError();
    {
        Atlas atlas(renderer);
        SDL_Surface* below = filled(50, 40, 0xFFFF00FF);
        // Placed before the striped pictures and kept throughout, so an upload that writes outside
        // its own slot can show up in it.
        Atlas::Slot neighbour = atlas.place(below);
        struct Case {
            int w, h, band;
        };
        const Case cases[] = {{60, 50, 1}, {60, 50, 7}, {60, 50, 50}, {300, 400, 33}};  // the last has its own texture
        for (const Case& c : cases) {
            SDL_Surface* s = striped(c.w, c.h);
            Atlas::Slot slot = atlas.reserve(c.w, c.h);
            ASSERT_TRUE(slot.texture);
            // Bands run from the top, and the last is cut to the rows that remain: 50 rows in
            // bands of 7 end with a single row at 49, and 400 in bands of 33 end with 4 rows at
            // 396.
            for (int first = 0; first < c.h; first += c.band) ASSERT_TRUE(atlas.upload(slot, s, first, std::min(c.band, c.h - first)));
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_Rect dst{100, 100, c.w, c.h};
            SDL_RenderCopy(renderer, slot.texture, &slot.rect, &dst);
            // The widest picture ends at x 399, so the neighbour drawn at 500 is not covered by
            // it.
            SDL_Rect beside{500, 100, neighbour.rect.w, neighbour.rect.h};
            SDL_RenderCopy(renderer, neighbour.texture, &neighbour.rect, &beside);
            SDL_RenderFlush(renderer);
            // A source row has one colour, so its first pixel stands for the whole row. The column
            // read moves along with the row and wraps at the width, which samples different
            // columns too: row 350 of the 300-wide picture is read at column 50.
            for (int y = 0; y < c.h; ++y)
                ASSERT_EQ(pixelAt(target, 100 + y % c.w, 100 + y), static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4])
                    << c.w << " x " << c.h << " in bands of " << c.band << ", row " << y;
            EXPECT_EQ(pixelAt(target, 500, 100), 0xFFFF00FFu) << "the picture placed before";
            EXPECT_EQ(pixelAt(target, 549, 139), 0xFFFF00FFu) << "the picture placed before";
            atlas.release(slot);
            SDL_FreeSurface(s);
        }
        SDL_FreeSurface(below);
        atlas.release(neighbour);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
