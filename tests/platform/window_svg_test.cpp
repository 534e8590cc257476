// SVG art: rasterised at the size it is shown, so a large emoji is as sharp
// as a small one.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "platform/host/folder_resources.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/picture.h"
#include "support/asset_text.h"
#include "support/test_platform.h"

namespace {

using engine::Vec2;
using namespace platform::sdl;

using testing_support::assetText;

TEST(SvgPicture, IsPaintedAtTheSizeShownKeepingTheAspect) {
    testing_support::MemoryResources res;
    res.files["sprites.json"] = R"({"include": ["sprites/test.json"]})";
    res.files["sprites/test.json"] = R"({"wide": {"svg": "art/wide.svg"}})";
    res.files["art/wide.svg"] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
                                   <rect width="200" height="100" fill="#F05A4A"/></svg>)";
    Art art;
    std::string error;
    ASSERT_TRUE(art.load(res, &error)) << error;
    for (auto [w, h] : {std::pair{300, 300}, std::pair{41, 20}}) {
        PictureKey key;
        key.source = "art/wide.svg";
        key.w = w, key.h = h;
        PaintedPicture pic = paintPicture(key, art.sprites, art.fonts);
        ASSERT_TRUE(pic.surface);
        EXPECT_EQ(pic.surface->w, std::min(w, 2 * h));
        EXPECT_EQ(pic.surface->h, std::min(h, w / 2));
        EXPECT_TRUE(pic.opaque);
        SDL_FreeSurface(pic.surface);
    }
    PictureKey missing;
    missing.source = "art/none.svg";
    missing.w = missing.h = 10;
    EXPECT_FALSE(paintPicture(missing, art.sprites, art.fonts).surface) << "an SVG the catalogue does not hold draws nothing";
}

// An emoji drawn 512 units tall on the 1080 x 1920 canvas (one pixel a unit).
class LargeEmoji : public ::testing::Test {
protected:
    struct Drawing {
        testing_support::MemoryResources res;
        Art art;
        std::unique_ptr<Offscreen> canvas;
    };

    void draw(Drawing& d) {
        d.res.files["sprites.json"] = R"({"include": ["sprites/test.json"]})";
        d.res.files["sprites/test.json"] = R"({"face": {"emoji": "😊"}})";
        d.res.files["art/noto/1f60a.svg"] = assetText("art/noto/1f60a.svg");
        std::string error;
        ASSERT_TRUE(d.art.load(d.res, &error)) << error;
        d.canvas = Offscreen::create(d.art, &error);
        ASSERT_TRUE(d.canvas) << error;
        engine::DrawList list;
        engine::DrawItem item;
        item.sprite = "face";
        item.size = {512, 512};
        item.rectMin = item.size * -0.5f;
        list.items.push_back(item);
        d.canvas->paint(list);
    }

    // How far a pixel is from the background's colour.
    static int distance(SDL_Surface* s, int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b);
        return std::abs(r - 250) + std::abs(g - 232) + std::abs(b - 200);
    }
    // Where a row enters the face, going right from its left side.
    static int entry(SDL_Surface* s, int y, int threshold) {
        int x = s->w / 2 - 300;
        while (x < s->w / 2 && distance(s, x, y) < threshold) ++x;
        return x;
    }
    // Pixels that are neither background nor face where the middle row enters
    // the face's outline: the width of a blurred edge.
    static int softEdge(SDL_Surface* s) {
        const int y = s->h / 2, x = entry(s, y, 12);
        int face = 0;
        for (int k = 0; k < 12; ++k) face = std::max(face, distance(s, x + k, y));
        int soft = 0;
        for (int k = -2; k < 12; ++k) {
            const int d = distance(s, x + k, y);
            soft += d > face / 10 && d < face * 9 / 10;
        }
        return soft;
    }
    // The largest step between the entries of neighbouring rows where the
    // outline runs at about 45 degrees: a bitmap blown up shows its pixels as stairs.
    static int staircase(SDL_Surface* s) {
        int largest = 0;
        for (int y = s->h / 2 - 170; y < s->h / 2 - 120; ++y)
            largest = std::max(largest, std::abs(entry(s, y + 1, 120) - entry(s, y, 120)));
        return largest;
    }
};

TEST_F(LargeEmoji, IsDrawnFromItsSvgWithEdgesAsSharpAsItsSize) {
    Drawing svg;
    draw(svg);
    EXPECT_EQ(svg.art.sprites.find("face")->svg, "art/noto/1f60a.svg");
    SDL_Surface* sharp = svg.canvas->surface();
    EXPECT_LE(softEdge(sharp), 2) << "an edge drawn at its size is one or two pixels wide";
    EXPECT_LE(staircase(sharp), 2) << "and follows the round outline row by row";
}

// An SVG sprite keeps its aspect, centred in the rectangle, and its fill is a
// fraction of the picture's own box, as an emoji's is.
TEST(SvgSprite, FitsItsRectangleAndFillsItsOwnBox) {
    testing_support::MemoryResources res;
    res.files["sprites.json"] = R"({"include": ["sprites/test.json"]})";
    res.files["sprites/test.json"] = R"({"flag": {"svg": "art/flag.svg"}})";
    res.files["art/flag.svg"] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100">
                                   <rect width="200" height="100" fill="#2040C0"/></svg>)";
    Art art;
    std::string error;
    ASSERT_TRUE(art.load(res, &error)) << error;
    auto canvas = Offscreen::create(art, &error);
    ASSERT_TRUE(canvas) << error;
    engine::DrawList list;
    auto add = [&](Vec2 at, engine::FillMethod method, float fill) {
        engine::DrawItem item;
        item.sprite = "flag";
        item.t = at;
        item.size = {400, 400};
        item.rectMin = item.size * -0.5f;
        item.fillMethod = method;
        item.fill = fill;
        list.items.push_back(item);
    };
    add({0, 500}, engine::FillMethod::Horizontal, 1);
    add({0, -500}, engine::FillMethod::Vertical, 0.25f);  // the picture is 200 of the 400 units tall
    canvas->paint(list);
    auto blue = [&](Vec2 p) {
        SDL_Surface* s = canvas->surface();
        Vec2 w = canvasToWindow(letterboxFor({1080, 1920}), p);
        Uint8 r, g, b;
        const Uint32* row = static_cast<const Uint32*>(s->pixels) + static_cast<int>(w.y) * (s->pitch / 4);
        SDL_GetRGB(row[static_cast<int>(w.x)], s->format, &r, &g, &b);
        return r < 60 && g < 90 && b > 160;
    };
    EXPECT_TRUE(blue({0, 500}));
    EXPECT_TRUE(blue({-190, 500 + 90}));
    EXPECT_FALSE(blue({0, 500 + 110})) << "a 2:1 picture in a square leaves bands above and below";
    EXPECT_FALSE(blue({0, 500 - 110}));
    EXPECT_TRUE(blue({0, -500 - 75})) << "the bottom quarter of the picture, not of the rectangle";
    EXPECT_FALSE(blue({0, -500 - 25}));
}

// Every SVG the game's catalogue names (Noto emoji and the heroine) draws a
// picture at 150 px that fills a fair part of its box.
TEST(SvgPicture, EveryGameSvgDrawsItsPicture) {
    SpriteCatalogue cat;
    std::string error;
    platform::FolderResources folder(RT_SOURCE_DIR "/assets");
    ASSERT_TRUE(cat.load(folder, &error)) << error;
    int heroine = 0;
    for (const auto& [name, def] : cat.all()) {
        if (def.svg.empty()) continue;
        heroine += def.kind == SpriteDef::Kind::Svg;
        const std::string* svg = cat.document(def.svg);
        ASSERT_TRUE(svg) << name;
        SDL_RWops* in = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
        SDL_Surface* s = IMG_LoadSizedSVG_RW(in, 150, 150);
        SDL_RWclose(in);
        ASSERT_TRUE(s) << name << ": " << IMG_GetError();
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        int opaque = 0;
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                opaque += (static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x] >> 24) > 128;
        EXPECT_GT(opaque, argb->w * argb->h / 10) << name << " (" << def.svg << ") draws almost nothing";
        SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
    }
    EXPECT_GE(heroine, 30) << "the heroine's pictures are in the catalogue";
}

}  // namespace
