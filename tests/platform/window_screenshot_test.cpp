// The start screen painted offscreen, as `--screenshot` writes it: the
// picture must hold colour emoji and text, so that a missing font or package
// fails here and not on a player's screen.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "engine/node.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_services.h"
#include "platform/sdl/offscreen.h"

namespace {

using engine::DrawItem;
using engine::Vec2;
using namespace platform;

// Boots the game with its store in memory on a headless host, runs 30 frames and paints the
// scene's draw list into an offscreen surface, afresh for each fixture test. The two picture tests
// walk that draw list again, turn the items they care about into pixel boxes and count matching
// pixels inside them. The last test shares none of this: it runs the built program as a separate
// process and checks the size of the PNG it writes.
struct Rgb {
    int r, g, b;
};

class StartScreenPicture : public ::testing::Test {
protected:
    // Each step needs the one before it: the art loads from the services' resources, the host
    // boots on their platform, and the canvas paints what the booted scene shows. A failed ASSERT
    // here makes gtest skip the test body, so the tests use host and canvas without checking them.
    void SetUp() override {
        HostServices::Config config;
        config.storePath = kMemoryStorePath;
        config.info = config.errors = &log;
        std::string error;
        services = HostServices::open(config, &error);
        ASSERT_TRUE(services) << error;
        ASSERT_TRUE(art.load(services->resources(), &error)) << error;
        services->setAds(&ads);
        host = std::make_unique<HeadlessHost>(services->platform());
        ASSERT_TRUE(host->boot(&error)) << error;
        host->run(30);
        canvas = sdl::Offscreen::create(art, &error);
        ASSERT_TRUE(canvas) << error;
        canvas->paint(host->scene().drawList());
    }

    // The pitch is in bytes and a pixel takes four, so pitch / 4 is the length of a row in pixels.
    // There is no bounds check: callers pass only points from inside a boxOf result.
    Rgb at(int x, int y) const {
        SDL_Surface* s = canvas->surface();
        Uint32 px = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        Uint8 r, g, b;
        SDL_GetRGB(px, s->format, &r, &g, &b);
        return {r, g, b};
    }

    // The item's rectangle on the picture, as a pixel box inside the canvas.
    SDL_Rect boxOf(const DrawItem& item) const {
        // The bounds start inside out, so the first corner replaces all four.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        // All four corners are transformed because under a rotation any of them can be the
        // outermost.
        for (Vec2 c : {item.rectMin, item.rectMin + Vec2{item.size.x, 0}, item.rectMin + Vec2{0, item.size.y}, item.rectMin + item.size}) {
            Vec2 canvasPoint{item.m[0][0] * c.x + item.m[0][1] * c.y + item.t.x, item.m[1][0] * c.x + item.m[1][1] * c.y + item.t.y};
            Vec2 p = sdl::canvasToWindow(sdl::letterboxFor({1080, 1920}), canvasPoint);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        SDL_Rect r{int(x0), int(y0), int(x1 - x0), int(y1 - y0)}, canvasBox{0, 0, 1080, 1920}, both{};
        // Clipping keeps at() inside the surface: a box from x = -50 to 100 becomes 0 to 100. An
        // item wholly off the canvas gets a box without a positive width or height, and the
        // callers' loops then read nothing.
        SDL_IntersectRect(&r, &canvasBox, &both);
        return both;
    }

    // Members are destroyed in reverse order, so the canvas and host go before the art, ads and
    // services they were built on, and the log outlives the services that hold its address.
    std::ostringstream log;
    std::unique_ptr<HostServices> services;
    sdl::Art art;
    SimulatedAdNetwork ads{true};
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<sdl::Offscreen> canvas;
};

TEST_F(StartScreenPicture, HoldsColourEmojiPixels) {
    int emojiItems = 0, saturated = 0;
    std::set<int> shades;
    for (const DrawItem& item : host->scene().drawList().items) {
        const sdl::SpriteDef* def = item.kind == DrawItem::Kind::Sprite ? art.sprites.find(item.sprite) : nullptr;
        if (!def || def->kind != sdl::SpriteDef::Kind::Emoji || item.color.a < 0.5f) continue;
        ++emojiItems;
        SDL_Rect b = boxOf(item);
        for (int y = b.y; y < b.y + b.h; y += 2)
            for (int x = b.x; x < b.x + b.w; x += 2) {
                Rgb c = at(x, y);
                // The three channels are packed into one int, so the set's size is the number of
                // distinct colours seen.
                shades.insert(c.r << 16 | c.g << 8 | c.b);
                // The spread between the strongest and weakest channel measures saturation: a grey
                // gives 0, (200, 150, 100) gives 100 and is not counted, (255, 200, 0) gives 255
                // and is.
                if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 120) ++saturated;
            }
    }
    ASSERT_GT(emojiItems, 0) << "the start screen shows no emoji sprite";
    EXPECT_GT(saturated, 200) << "emoji regions hold saturated colours";
    EXPECT_GT(shades.size(), 100u) << "a colour glyph has many shades, a blank box has one";
}

TEST_F(StartScreenPicture, HoldsTextPixels) {
    int labels = 0, inked = 0;
    for (const DrawItem& item : host->scene().drawList().items) {
        if (item.kind != DrawItem::Kind::Text || !item.text || item.text->text.empty() || item.text->color.a < 0.5f) continue;
        ++labels;
        engine::Color want = item.text->color;
        Rgb ink{int(want.r * 255), int(want.g * 255), int(want.b * 255)};
        SDL_Rect b = boxOf(item);
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) {
                Rgb c = at(x, y);
                // The comparison applies to the whole sum and adds 0 or 1. A pixel 9 off in each
                // channel differs by 27 and counts; 10 off in each makes 30 and does not.
                inked += std::abs(c.r - ink.r) + std::abs(c.g - ink.g) + std::abs(c.b - ink.b) < 30;
            }
    }
    ASSERT_GT(labels, 0) << "the start screen shows no text";
    EXPECT_GT(inked, 500) << "text pixels in the labels' colours";
}

// The program itself, as the README runs it, on a machine with no display.
TEST(ScreenshotCommand, WritesTheReferenceCanvasAsPng) {
    const char* app = std::getenv("RT_APP");
    if (!app) GTEST_SKIP() << "RT_APP names the program when ctest runs this";
    // The process id keeps test runs going on at the same time from writing the same file.
    std::filesystem::path out = std::filesystem::temp_directory_path() / ("rt-shot-" + std::to_string(::getpid()) + ".png");
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + app + "' --screenshot '" + out.string() +
                          "' --store :memory: --frames 5 > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    SDL_Surface* png = IMG_Load(out.c_str());
    ASSERT_TRUE(png) << IMG_GetError();
    // EXPECT lets a wrong size still reach the lines that free the surface and remove the file.
    EXPECT_EQ(png->w, 1080);
    EXPECT_EQ(png->h, 1920);
    SDL_FreeSurface(png);
    std::filesystem::remove(out);
}

}  // namespace
