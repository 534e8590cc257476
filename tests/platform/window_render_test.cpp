// The renderer on the software canvas: sprites, colours, fills, transforms,
// clipping and text, checked by their pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/scene.h"
#include "platform/sdl/mesh.h"
#include "platform/sdl/offscreen.h"
#include "support/asset_text.h"
#include "support/test_platform.h"

namespace {

using engine::Color;
using engine::DrawItem;
using engine::FillMethod;
using engine::Vec2;
using namespace platform::sdl;

// Paints lists of draw items onto an offscreen canvas and reads single pixels back to judge the
// result. The fixture serves this catalogue from files in memory, loads the art from it and makes
// the canvas; tests then fill `list`, call paint() and ask at() or is() about canvas points. Two
// tests use a second canvas in window mode, where pictures are prepared over several frames. The
// mesh tests at the end need no canvas and compare triangle areas instead.
const char* kCatalogue = R"({
  "girl":  { "emoji": "👧" },
  "white": { "shape": "roundrect", "color": "#FFFFFF" },
  "card":  { "shape": "roundrect", "color": "#2040C0", "radius": 30, "border": "#E02020", "borderWidth": 10 },
  "sun":   { "shape": "ellipse", "color": "#FFD000" },
  "sky":   { "shape": "gradient", "top": "#0000FF", "bottom": "#00FF00" },
  "rope":  { "shape": "line", "color": "#804000", "width": 20, "from": [0, 0.5], "to": [1, 0.5] },
  "wedge": { "shape": "polygon", "color": "#00C000", "points": [[0, 0], [1, 0], [0, 1]] }
})";

struct Rgba {
    int r, g, b, a;
};

class RenderTest : public ::testing::Test {
protected:
    // The order matters: the files must be there before the art loads, and the canvas is created
    // from loaded art. 1f467 is the code point of the girl emoji in the catalogue.
    void SetUp() override {
        tp.resources.files["sprites.json"] = R"({"include": ["sprites/test.json"]})";
        tp.resources.files["sprites/test.json"] = kCatalogue;
        tp.resources.files["art/noto/1f467.svg"] = testing_support::assetText("art/noto/1f467.svg");
        std::string error;
        ASSERT_TRUE(art.load(tp.resources, &error)) << error;
        canvas = Offscreen::create(art, &error);
        ASSERT_TRUE(canvas) << error;
    }

    // An item of `size` centred at `at`, pivot in the middle.
    DrawItem& add(const std::string& sprite, Vec2 at, Vec2 size) {
        DrawItem item;
        item.sprite = sprite;
        item.t = at;
        item.size = size;
        item.rectMin = size * -0.5f;
        list.items.push_back(item);
        // The reference points into a vector that may move when it grows, so it must not be used
        // after the next add(). Tests finish changing one item before they add another.
        return list.items.back();
    }

    Rgba at(Vec2 canvasPoint) const {
        SDL_Surface* s = canvas->surface();
        // At 1080 x 1920 the letterbox has scale 1 and no bars, so canvas (0, 0) is pixel (540,
        // 960). The index below is not checked: x must stay below 540 and y above -960.
        Vec2 p = canvasToWindow(letterboxFor({1080, 1920}), canvasPoint);
        // `pitch` counts bytes in a row, and dividing it by 4 gives 32-bit pixels, which need not
        // be the same number as the width.
        Uint32 px = static_cast<const Uint32*>(s->pixels)[static_cast<int>(p.y) * (s->pitch / 4) + static_cast<int>(p.x)];
        Uint8 r, g, b, a;
        SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }
    // Compares red, green and blue within `tol` of each other; alpha is passed in but plays no
    // part.
    bool is(Vec2 p, Rgba want, int tol = 8) const {
        Rgba got = at(p);
        return std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol;
    }
    // Many tests take this colour to mean that nothing was drawn here, so an item of nearly the
    // same colour would go unseen.
    bool isBackground(Vec2 p) const { return is(p, {250, 232, 200, 255}); }

    void paint() { canvas->paint(list); }

    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};
    Art art;
    // Declared after `art`, from which it is made, so it is destroyed first.
    std::unique_ptr<Offscreen> canvas;
    engine::DrawList list;
};

TEST_F(RenderTest, EmptyListShowsTheBackgroundOnTheWholeCanvas) {
    paint();
    EXPECT_EQ(canvas->surface()->w, 1080);
    EXPECT_EQ(canvas->surface()->h, 1920);
    for (Vec2 p : {Vec2{-539, 959}, Vec2{0, 0}, Vec2{539, -959}}) EXPECT_TRUE(isBackground(p));
}

TEST_F(RenderTest, EmojiIsAColourGlyphKeepingItsAspect) {
    add("girl", {0, 0}, {600, 300});  // wide rectangle: the glyph is 300 tall, centred
    paint();
    std::set<int> colours;
    // Counts samples whose strongest and weakest channels differ by more than 120. The background
    // differs by just 50 (250 - 200), so it cannot add to the count.
    int saturated = 0;
    for (int y = -140; y < 140; y += 4)
        for (int x = -140; x < 140; x += 4) {
            Rgba c = at({float(x), float(y)});
            colours.insert(c.r << 16 | c.g << 8 | c.b);
            if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 120) ++saturated;
        }
    EXPECT_GT(colours.size(), 50u) << "a colour emoji has many shades";
    EXPECT_GT(saturated, 200);
    // The square glyph reaches 150 to each side of the middle, while the rectangle goes on to 300.
    // At 280 nothing may be drawn, or the emoji was stretched.
    EXPECT_TRUE(isBackground({-280, 0}));
    EXPECT_TRUE(isBackground({280, 0}));
}

TEST_F(RenderTest, ShapesFillTheirRectangleInCatalogueColours) {
    add("card", {-300, 600}, {300, 300});
    add("sun", {200, 600}, {300, 200});
    add("sky", {-300, 0}, {300, 400});
    add("rope", {200, 0}, {300, 100});
    add("wedge", {0, -600}, {400, 400});
    paint();
    EXPECT_TRUE(is({-300, 600}, {0x20, 0x40, 0xC0, 255}));
    // The card's top edge is at 750 and its border 10 wide, so 745 is the middle of the border.
    EXPECT_TRUE(is({-300, 600 + 145}, {0xE0, 0x20, 0x20, 255})) << "the border lies inside the rectangle";
    EXPECT_TRUE(isBackground({-300 - 148, 600 + 148})) << "rounded corner";
    EXPECT_TRUE(is({200, 600}, {0xFF, 0xD0, 0x00, 255}));
    // With half axes 150 and 100, (140/150)² + (90/100)² is about 1.68, more than 1 and so
    // outside.
    EXPECT_TRUE(isBackground({200 + 140, 600 + 90})) << "outside the ellipse";
    // Five units below the top edge of a 400-unit gradient the colour has already moved a little
    // towards the other end, hence 6 and 249 rather than pure blue.
    EXPECT_TRUE(is({-300, 195}, {0, 6, 249, 255}, 12)) << "gradient top";
    EXPECT_TRUE(is({-300, -195}, {0, 249, 6, 255}, 12)) << "gradient bottom";
    EXPECT_TRUE(is({200, 0}, {0x80, 0x40, 0x00, 255}));
    EXPECT_TRUE(isBackground({200, 30})) << "the line is 20 units thick";
    EXPECT_TRUE(is({-100, -700}, {0, 0xC0, 0, 255}));
    EXPECT_TRUE(isBackground({100, -500})) << "the polygon's other half";
}

TEST_F(RenderTest, AWindowHoldsANewScreenBackWhileItsPicturesGoUpAFewAFrameThenShowsItAsPainted) {
    std::string error;
    // In this mode paint() may hold a frame back and tells by its result whether it was shown.
    auto window = Offscreen::create(art, &error, Renderer::Pictures::Smoothly);
    ASSERT_TRUE(window) << error;
    add("rope", {0, 0}, {100, 100});
    ASSERT_TRUE(window->paint(list)) << "a window's first frame waits for its pictures";
    // A new screen of pictures too tall for a page: each needs a texture of its own. (None
    // has a picture of another size that could stand in for it.)
    list.items.clear();
    add("sky", {0, 600}, {900, 500});
    add("sun", {0, 0}, {700, 500});
    add("wedge", {0, -600}, {800, 500});
    add("card", {-300, 900}, {200, 100});
    auto textures = [&] { return window->renderer().atlas().ownTextures() + window->renderer().atlas().pages(); };
    int held = 0;
    // `before` is read again ahead of each paint, so the check below limits what a single frame
    // adds and not the total.
    for (size_t before = textures();; before = textures()) {
        art.painters->waitForNow();  // so that only the uploads hold the frame back
        bool shown = window->paint(list);
        EXPECT_LE(textures(), before + 1) << "a frame makes one texture at most";
        if (shown) break;
        // Bounds the loop: if the screen were never shown, the test would fail here instead of
        // running on for ever.
        ASSERT_LT(++held, Renderer::kHoldFrames) << "held until it waited for every picture at once";
    }
    EXPECT_GE(held, 3) << "three textures to make";
    // Paints the same list on the ordinary canvas, to have a complete picture to compare with.
    paint();
    SDL_Surface* shown = window->surface();
    SDL_Surface* painted = canvas->surface();
    long differing = 0;
    for (int y = 0; y < shown->h; ++y)
        for (int x = 0; x < shown->w; ++x)
            differing += static_cast<const Uint32*>(shown->pixels)[y * shown->pitch / 4 + x] !=
                         static_cast<const Uint32*>(painted->pixels)[y * painted->pitch / 4 + x];
    EXPECT_EQ(differing, 0) << "the frame shown is the screen as painted whole";
}

// A window paints the size a tween comes to rest at, and none it passes
// through: those show a stand-in, and so they do when a surprise has the
// renderer prepare the screen. What is still hidden is painted meanwhile.
TEST_F(RenderTest, AWindowPaintsWhereATweenRestsButNoSizeItPassesThrough) {
    std::string error;
    auto window = Offscreen::create(art, &error, Renderer::Pictures::Smoothly);
    ASSERT_TRUE(window) << error;
    engine::Node& root = scene.createNode("screen");
    root.setSize({1080, 1920});
    auto child = [&](const char* sprite, Vec2 size) -> engine::Node& {
        engine::Node& n = root.createChild(sprite);
        n.setSize(size);
        n.addImage().sprite = sprite;
        return n;
    };
    child("card", {300, 300});  // shown all along
    engine::Node& popping = child("wedge", {300, 300});
    // Inactive, so it is not in the draw list; only prepare(), which is given the tree's root, can
    // come across it.
    child("sun", {200, 200}).setActive(false);  // a dialog still to open
    const Letterbox box = letterboxFor({1080, 1920});
    const Renderer& renderer = window->renderer();
    scene.frame(1.0f / 60);
    ASSERT_TRUE(window->paint(scene.drawList())) << "a window's first frame waits for its pictures";
    // Card and wedge. The hidden sun must not have been painted yet, so that its arrival later can
    // be counted.
    ASSERT_EQ(renderer.cachedPictures(), 2u);
    // Easing: each scale shows for a few frames, and every frame brings a surprise.
    for (int step = 1; step <= 10; ++step)
        for (int frame = 0; frame < Renderer::kSettledFrames / 2; ++frame) {
            const float scale = 1 + 0.03f * static_cast<float>(step);
            popping.setLocalScale({scale, scale, 1});
            scene.frame(1.0f / 60);
            EXPECT_TRUE(window->paint(scene.drawList())) << "a stand-in shows at scale " << scale;
            window->renderer().prepare(root, box);
        }
    // At rest: painted once it has stayed, beside the hidden dialog's picture.
    for (int frame = 0; frame < 500 && renderer.cachedPictures() < 4; ++frame) {
        window->paint(scene.drawList());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Waits once more after the fourth picture. A needless fifth one still being painted would
    // otherwise arrive after the count and go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window->paint(scene.drawList());
    EXPECT_EQ(renderer.cachedPictures(), 4u) << "the card, the wedge at its first and last scale, the dialog's sun";
}

TEST_F(RenderTest, ImageColourAndAlphaMultiply) {
    add("white", {-200, 0}, {200, 200}).color = {1, 0, 0, 1};
    add("white", {200, 0}, {200, 200}).color = {0, 0, 0, 0.5f};
    paint();
    EXPECT_TRUE(is({-200, 0}, {255, 0, 0, 255}));
    // Black at alpha 0.5 leaves half of the background's (250, 232, 200), which is (125, 116,
    // 100).
    EXPECT_TRUE(is({200, 0}, {125, 116, 100, 255}, 4)) << "half of the background shows through";
}

TEST_F(RenderTest, PressedButtonsAreSlightlyDarker) {
    add("white", {-200, 0}, {200, 200});
    add("white", {200, 0}, {200, 200}).pressed = true;
    paint();
    Rgba up = at({-200, 0}), down = at({200, 0});
    EXPECT_EQ(up.r, 255);
    // A range and not one value: the button must be clearly darker than 255 yet still look light.
    EXPECT_LT(down.r, 235);
    EXPECT_GT(down.r, 180);
}

struct FillCase {
    FillMethod method;
    float amount;
    // `shown` points must lie on the drawn part of the emoji as well as the shape, because a
    // transparent spot reads as background.
    std::vector<Vec2> shown, hidden;  // offsets inside a 400 x 400 box
};

// Takes the canvas from RenderTest and its case from the parameter, so each case starts with a
// fresh fixture.
class FillTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, ShowsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    // A plain shape and an emoji must both be cut the same way. The list is emptied first, or the
    // shape would still show where the emoji is hidden.
    for (const char* sprite : {"white", "girl"}) {
        list.items.clear();
        DrawItem& item = add(sprite, {0, 0}, {400, 400});
        item.fillMethod = c.method;
        item.fill = c.amount;
        paint();
        for (Vec2 p : c.shown) EXPECT_FALSE(isBackground(p)) << sprite << " at " << p.x << "," << p.y;
        for (Vec2 p : c.hidden) EXPECT_TRUE(isBackground(p)) << sprite << " at " << p.x << "," << p.y;
    }
}

// In a box from -200 to 200, half of a horizontal fill ends at x = 0 and a quarter of a vertical
// one, counted from the bottom, at y = -100: -120 shows and -60 does not. The amounts 0 and 1
// check that nothing and everything is left.
INSTANTIATE_TEST_SUITE_P(
    Methods, FillTest,
    ::testing::Values(FillCase{FillMethod::Horizontal, 0.5f, {{-60, 0}}, {{60, 0}}},
                      FillCase{FillMethod::Vertical, 0.25f, {{0, -120}}, {{0, -60}, {0, 60}}},
                      // A pie from the top, clockwise: a quarter is the top-right quadrant.
                      FillCase{FillMethod::Radial, 0.25f, {{60, 60}}, {{-60, 60}, {60, -60}, {-60, -60}}},
                      FillCase{FillMethod::Radial, 0.75f, {{60, 60}, {60, -60}, {-60, -60}}, {{-60, 60}}},
                      FillCase{FillMethod::Horizontal, 0, {}, {{0, 0}, {-60, 0}}},
                      FillCase{FillMethod::Radial, 1, {{60, 60}, {-60, 60}, {0, -30}}, {}}));

TEST_F(RenderTest, TheMatrixRotatesMirrorsAndScales) {
    // The wedge covers the lower-left half of its box.
    DrawItem& mirrored = add("wedge", {-270, 500}, {300, 300});
    // Turns (x, y) into (-x, y). The point checked, (100, -50), comes from (-100, -50), which lies
    // in the wedge. Mirroring also reverses the order of the triangles' corners, and they must
    // show all the same.
    mirrored.m[0][0] = -1;  // 180 degrees about y
    DrawItem& turned = add("wedge", {270, 500}, {300, 300});
    // Turns (x, y) into (-y, x), so the point (100, -50) comes from (-50, -100), again inside the
    // wedge.
    turned.m[0][0] = 0, turned.m[0][1] = -1, turned.m[1][0] = 1, turned.m[1][1] = 0;  // 90 degrees about z
    DrawItem& doubled = add("wedge", {0, -400}, {200, 200});
    doubled.m[0][0] = doubled.m[1][1] = 2;
    paint();
    // Unturned, the wedge shows where x + y < 0; both maps move it to x > y.
    EXPECT_TRUE(is({-270 + 100, 500 - 50}, {0, 0xC0, 0, 255})) << "mirrored";
    EXPECT_TRUE(isBackground({-270 - 100, 500 + 50}));
    EXPECT_TRUE(is({270 + 100, 500 - 50}, {0, 0xC0, 0, 255})) << "turned a quarter";
    EXPECT_TRUE(isBackground({270 - 100, 500 + 50}));
    // 150 units to the left of and below the centre: the 200-unit box alone reaches only 100, so
    // this is green only if the matrix scales the size.
    EXPECT_TRUE(is({-150, -550}, {0, 0xC0, 0, 255})) << "twice the size";
}

TEST_F(RenderTest, ClipBoxCutsWhatLiesOutsideIt) {
    DrawItem& item = add("white", {0, 0}, {800, 800});
    item.clipped = true;
    // The item covers -400 to 400 both ways, so each background point checked below lies inside it
    // and can only be empty because of the clip box. The box is uneven in y, which would show up a
    // flipped axis.
    item.clipMin = {-100, -100};
    item.clipMax = {100, 300};
    paint();
    EXPECT_TRUE(is({0, 0}, {255, 255, 255, 255}));
    EXPECT_TRUE(is({0, 290}, {255, 255, 255, 255}));
    EXPECT_TRUE(isBackground({150, 0}));
    EXPECT_TRUE(isBackground({0, -150}));
    EXPECT_TRUE(isBackground({0, 320}));
}

class TextRenderTest : public RenderTest {
protected:
    // The item points to the Text that the scene's node owns, so what a test sets on the returned
    // reference before paint() takes effect, and the node must outlive the painting.
    engine::Text& label(const std::string& text, Vec2 at, Vec2 size) {
        engine::Node& n = scene.createNode("label" + std::to_string(list.items.size()));
        engine::Text& t = n.addText();
        t.text = text;
        // In bytes this is 0.8 x 255 = 204 and 0.1 x 255 = 25.5, the {204, 26, 26} that the tests
        // look for.
        t.color = {0.8f, 0.1f, 0.1f, 1};
        DrawItem& item = add("", at, size);
        item.kind = DrawItem::Kind::Text;
        item.text = &t;
        return t;
    }
    // Pixels of roughly the colour inside a canvas box; their mean x and y.
    int count(Vec2 min, Vec2 max, Rgba colour, Vec2* mean = nullptr, int tol = 40) const {
        // Looks at every second unit both ways, so the result is about a quarter of the pixels
        // covered. The lower edges belong to the box and the upper ones do not.
        int n = 0;
        Vec2 sum;
        for (float y = min.y; y < max.y; y += 2)
            for (float x = min.x; x < max.x; x += 2)
                if (is({x, y}, colour, tol)) ++n, sum += Vec2{x, y};
        // With no match there is no mean, and the caller's value is left as it was; tests
        // therefore check the count before they use the mean.
        if (mean && n) *mean = sum / static_cast<float>(n);
        return n;
    }
};

TEST_F(TextRenderTest, TextIsDrawnInItsColourAndAlignment) {
    label("Rescue 救援", {0, 600}, {1000, 200}).align = engine::TextAlign::Left;
    label("Rescue 救援", {0, 0}, {1000, 200}).align = engine::TextAlign::Right;
    engine::Text& top = label("Hi", {0, -600}, {1000, 400});
    top.valign = engine::TextVAlign::Top;
    paint();
    Vec2 left, right, high;
    EXPECT_GT(count({-500, 500}, {500, 700}, {204, 26, 26, 255}, &left), 100);
    EXPECT_GT(count({-500, -100}, {500, 100}, {204, 26, 26, 255}, &right), 100);
    EXPECT_GT(count({-500, -800}, {500, -400}, {204, 26, 26, 255}, &high), 20);
    // Text pushed to one side moves the mean of its pixels that way, so no glyph position needs to
    // be known. Centred text would give a mean near 0 and fail both this check and the next.
    EXPECT_LT(left.x, -200);
    EXPECT_GT(right.x, 200);
    // The box runs from -800 to -400, so text at the top has its mean within 100 units of the
    // upper edge; centred it would be near -600.
    EXPECT_GT(high.y, -500);
}

TEST_F(TextRenderTest, OutlineSurroundsTheGlyphsInItsColour) {
    engine::Text& t = label("OUTLINE", {0, 0}, {1000, 300});
    t.fontSize = 120;
    t.outlineWidth = 6;
    t.outlineColor = {0, 0, 1, 1};
    paint();
    EXPECT_GT(count({-500, -150}, {500, 150}, {0, 0, 255, 255}), 300);
    // The fill must still be visible too: an outline drawn over the letters would pass the check
    // above and fail here.
    EXPECT_GT(count({-500, -150}, {500, 150}, {204, 26, 26, 255}), 300);
}

TEST_F(TextRenderTest, LongTextWrapsToTheRectangleWidth) {
    label("one two three four five six seven eight", {0, 0}, {300, 800});
    paint();
    // The rectangle ends at 150 on each side. Counting starts at 160, which leaves 10 units for
    // soft edges.
    EXPECT_EQ(count({-540, -400}, {-160, 400}, {204, 26, 26, 255}), 0) << "nothing left of the rectangle";
    EXPECT_EQ(count({160, -400}, {540, 400}, {204, 26, 26, 255}), 0) << "nothing right of it";
    int rows = 0;
    // Each call covers a single row of samples, so this counts the rows with any text in them.
    // More than 50 rows two units apart means over 100 units of lettering, too much for one line.
    for (float y = -400; y < 400; y += 2) rows += count({-150, y}, {150, y + 1}, {204, 26, 26, 255}) > 0;
    EXPECT_GT(rows, 50) << "three lines or more of 48-unit text";
}

TEST_F(RenderTest, HapticRingsShowOverTheCanvas) {
    // The list is empty, so any white comes from the ring, given as centre, radius, width and
    // alpha. The band is white at 90 from the centre, while the middle stays open.
    canvas->paint(list, {PulseRings::Ring{{0, 0}, 100, 20, 1}});
    EXPECT_TRUE(is({90, 0}, {255, 255, 255, 255}, 12));
    EXPECT_TRUE(isBackground({0, 0}));
    EXPECT_TRUE(isBackground({200, 0}));
}

// The triangles a mesh covers, in area.
float area(const Mesh& mesh) {
    float a = 0;
    for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
        Vec2 u = mesh[i + 1].pos - mesh[i].pos, v = mesh[i + 2].pos - mesh[i].pos;
        a += std::abs(u.x * v.y - u.y * v.x) / 2;
    }
    return a;
}

TEST(Mesh, FillKeepsTheFractionOfTheArea) {
    // A pie's area follows its angle only at whole quarters of a rectangle.
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial})
        for (float amount : method == FillMethod::Radial ? std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}
                                                         : std::vector<float>{0, 0.1f, 0.3f, 0.5f, 0.8f, 1}) {
            // A new quad each time, because cutToFill changes the mesh it is given. Its area is
            // 100 x 200 = 20000, so 0.3 must leave 6000.
            Mesh quad = texturedQuad({-50, -100}, {100, 200});
            cutToFill(quad, {-50, -100}, {100, 200}, method, amount);
            EXPECT_NEAR(area(quad), 20000 * amount, 20) << int(method) << " " << amount;
        }
}

TEST(Mesh, ShapesCoverTheirArea) {
    SpriteDef star;
    star.kind = SpriteDef::Kind::Polygon;  // concave: ear clipping must not overfill
    // A four-pointed star made of eight triangles of 0.025 each, 0.2 of the box and so 2000 of
    // 10000. Filling the notches between the points would give the diamond around it, 5000.
    star.points = {{0.5f, 1}, {0.6f, 0.6f}, {1, 0.5f}, {0.6f, 0.4f}, {0.5f, 0}, {0.4f, 0.4f}, {0, 0.5f}, {0.4f, 0.6f}};
    EXPECT_NEAR(area(shapeMesh(star, {0, 0}, {100, 100}, 1)), 2000, 1);

    SpriteDef round;
    round.radius = 20;
    // Rounding takes (4 - pi) r² off the four corners together, about 343 for a radius of 20. The
    // tolerance allows for curves made of straight pieces.
    EXPECT_NEAR(area(shapeMesh(round, {0, 0}, {200, 100}, 1)), 20000 - (4 - 3.14159f) * 400, 20);
    round.radius = 500;  // clamped to half the short side
    // Half of the short side is 50, hence 50² = 2500 in the formula; an unclamped 500 would make
    // the result meaningless.
    EXPECT_NEAR(area(shapeMesh(round, {0, 0}, {200, 100}, 1)), 20000 - (4 - 3.14159f) * 2500, 60);

    SpriteDef ellipse;
    ellipse.kind = SpriteDef::Kind::Ellipse;
    ellipse.borderWidth = 5;  // border and fill together cover the ellipse once
    // Half axes of 100 and 50 give about 15708. If the fill went on beneath the 5-unit border,
    // that band would count twice and add over 2000, far beyond the tolerance.
    EXPECT_NEAR(area(shapeMesh(ellipse, {0, 0}, {200, 100}, 1)), 3.14159f * 100 * 50, 60);
}

}  // namespace
