// The software canvas keeps its pixels and draws again only what changed
// since the frame before. After any run of frames of the real game it must
// hold exactly the pixels of its last frame drawn whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "levels/level_catalogue.h"
#include "platform/sdl/offscreen.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "support/game_harness.h"
#include "support/test_platform.h"

namespace {

using testing_support::GameHarness;

// A place in the game at which the canvases are compared. The reach function drives an already
// booted harness there before the first frame is painted, and the name labels the test.
struct Screen {
    const char* name;
    std::function<void(GameHarness&)> reach;
};

// GoogleTest finds this overload by the type of the parameter and uses it in its output. Without
// it a Screen would be printed as raw bytes.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

// Pixels that differ between two canvases of one size.
long differing(SDL_Surface* a, SDL_Surface* b) {
    // The pitch is the length of a row in bytes and may exceed the width times four, so each row
    // is found by byte steps and only then read as 32-bit pixels. Both surfaces must have the same
    // size and four bytes to a pixel, since the loops take their bounds from the first alone.
    long n = 0;
    for (int y = 0; y < a->h; ++y) {
        const Uint32* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const Uint32* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) n += ra[x] != rb[x];
    }
    return n;
}

// A list whose items change from frame to frame in every way they can.
TEST(Repaint, DrawingWhatChangedEqualsDrawingItAll) {
    testing_support::TestPlatform tp;
    tp.resources.files["sprites.json"] = R"({"include": ["sprites/test.json"]})";
    tp.resources.files["sprites/test.json"] = R"({
      "sky":  { "shape": "gradient", "top": "#2040C0", "bottom": "#80C0FF" },
      "card": { "shape": "roundrect", "color": "#E02020", "radius": 20 },
      "dim":  { "shape": "roundrect", "color": "#000000" },
      "sun":  { "shape": "ellipse", "color": "#FFD00080" }
    })";
    engine::Scene scene{tp.platform()};
    engine::Node& node = scene.createNode("label");
    engine::Text& label = node.addText();
    platform::sdl::Art art;
    std::string error;
    ASSERT_TRUE(art.load(tp.resources, &error)) << error;
    // Both canvases share the loaded art and get the same lists. One relies on what it drew
    // before, the other is told to forget it, so a difference can only come from drawing in part.
    auto kept = platform::sdl::Offscreen::create(art, &error);
    auto whole = platform::sdl::Offscreen::create(art, &error);
    ASSERT_TRUE(kept && whole) << error;
    auto item = [](const char* sprite, engine::Vec2 at, engine::Vec2 size, float turn = 0) {
        engine::DrawItem i;
        i.sprite = sprite;
        i.t = at;
        i.size = size;
        // The rectangle runs from minus half the size, which puts the item's centre at its
        // position and makes it turn about that centre.
        i.rectMin = size * -0.5f;
        // A plain rotation by an angle in radians. With the default turn of 0 the cosines are 1
        // and the sines 0, which leaves the item upright.
        i.m[0][0] = i.m[1][1] = std::cos(turn);
        i.m[0][1] = -std::sin(turn), i.m[1][0] = std::sin(turn);
        return i;
    };
    for (int frame = 0; frame < 12; ++frame) {
        const float f = static_cast<float>(frame);
        engine::DrawList list;
        list.items.push_back(item("sky", {0, 0}, {1080, 1920}));
        list.items.push_back(item("card", {-300 + 40 * f, 400}, {200, 200}));           // moves
        list.items.push_back(item("sun", {200, 300}, {400 - 30 * f, 400 - 30 * f}));   // shrinks
        list.items.push_back(item("card", {0, -300}, {300, 300}, 0.2f * f));          // turns
        // Frames 1, 4, 7 and 10 go without this card, so the canvas has to restore what lay
        // beneath it and draw the card again a frame later.
        if (frame % 3 != 1) list.items.push_back(item("card", {300, -700}, {150, 150}));  // comes and goes
        // The reference points into the vector and may dangle once another item is added, so the
        // colour is set before the text item goes in.
        engine::DrawItem& dim = list.items.emplace_back(item("dim", {0, -200}, {1080, 300}));
        dim.color = {1, 1, 1, 0.1f * f};                                                // fades in
        engine::DrawItem& text = list.items.emplace_back(item("", {0, 700}, {900, 200}));
        text.kind = engine::DrawItem::Kind::Text;
        label.text = "frame " + std::to_string(frame % 4);                              // says something else
        // The list holds the same label pointer in each frame while its string changes, so
        // comparing pointers would not reveal the new text.
        text.text = &label;
        if (frame % 4 == 3) std::swap(list.items[1], list.items[2]);                   // changes places
        kept->paint(list);
        // This must come before the paint it applies to, and is repeated in each frame because
        // this canvas is the measure for the other.
        whole->renderer().redrawAll();
        whole->paint(list);
        ASSERT_EQ(differing(kept->surface(), whole->surface()), 0) << "frame " << frame;
        // Frame 0 has no earlier frame to build on, so it may be drawn whole. From frame 1 on the
        // drawn area must stay under 1080 x 1920 = 2,073,600 pixels.
        if (frame > 0) {
            EXPECT_LT(kept->renderer().drawnArea(), 1080L * 1920) << "frame " << frame << " was drawn whole";
        }
    }
}

class RepaintTest : public ::testing::TestWithParam<Screen> {};

TEST_P(RepaintTest, DrawingWhatChangedEqualsDrawingItAll) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    GetParam().reach(h);
    platform::sdl::Art art;
    std::string error;
    ASSERT_TRUE(art.load(h.resources(), &error)) << error;
    auto kept = platform::sdl::Offscreen::create(art, &error);
    auto whole = platform::sdl::Offscreen::create(art, &error);
    ASSERT_TRUE(kept && whole) << error;
    long drawnInPart = 0;
    for (int frame = 0; frame < 40; ++frame) {
        h.step();
        kept->paint(h.scene().drawList());
        long area = kept->renderer().drawnArea();
        // A frame counts only if some of the canvas was drawn but not all of it. A frame with no
        // change has area 0 and adds nothing.
        drawnInPart += area > 0 && area < 1080L * 1920;
    }
    // This canvas is painted for the first time here, so it holds nothing from earlier frames. No
    // step may come between the last kept paint and this one, or the two would show different
    // moments.
    whole->paint(h.scene().drawList());
    EXPECT_EQ(differing(kept->surface(), whole->surface()), 0);
    EXPECT_GT(drawnInPart, 0) << "something moves, and only it was drawn again";
}

INSTANTIATE_TEST_SUITE_P(
    Game, RepaintTest,
    ::testing::Values(Screen{"level", [](GameHarness& h) { h.playLevel(LevelType::Sara, 1); }},
                      Screen{"dark room", [](GameHarness& h) { h.playLevel(LevelType::Underground, 5); }},
                      Screen{"swinging", [](GameHarness& h) { h.playLevel(LevelType::Underground, 1); }},
                      Screen{"passed", [](GameHarness& h) {
                                 h.playLevel(LevelType::Sara, 1);
                                 std::string why;
                                 // ASSERT_TRUE may stand here because the lambda returns void; a
                                 // failure leaves the lambda.
                                 ASSERT_TRUE(h.playWalkthrough(LevelType::Sara, 1, LevelCatalogue::Line::Win, &why)) << why;
                             }}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "dark room"
        // becomes "dark_room".
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

}  // namespace
