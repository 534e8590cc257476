// Window pixels, canvas units and the engine's screen pixels, letterbox included.
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "platform/sdl/canvas_mapping.h"
#include "support/game_harness.h"
#include "support/test_platform.h"
#include "ui/scroll_center_on_item.h"

namespace {

using engine::Vec2;
using namespace platform::sdl;

// Checks the conversions between window pixels (y down), canvas units (origin in the middle, y up)
// and the engine's screen pixels (y up). The letterbox tests run once for each window size in the
// table near the end, and hold the platform's arithmetic against the engine's own. The last test
// boots the game and resizes its screen to see that the layout follows.
void expectNear(Vec2 a, Vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// One window size with its expected letterbox, worked out by hand so the function under test is
// not compared with itself.
struct BoxCase {
    Vec2 window;
    float scale;
    Vec2 offset;  // canvas top-left in the window
};

class LetterboxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LetterboxTest, PlacesTheCanvasCentredAndScaledToFit) {
    const BoxCase& c = GetParam();
    Letterbox box = letterboxFor(c.window);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    expectNear(box.offset, c.offset);
    // The canvas corners land on the letterbox's corners.
    expectNear(canvasToWindow(box, {-540, 960}), c.offset);
    expectNear(canvasToWindow(box, {540, -960}), c.offset + Vec2{1080, 1920} * c.scale);
    expectNear(canvasToWindow(box, {0, 0}), c.window / 2);
}

// Neither direction may clamp to the canvas, or (700, 1200), beyond its edges at 540 and 960,
// would not come back.
TEST_P(LetterboxTest, WindowAndCanvasRoundTrip) {
    Letterbox box = letterboxFor(GetParam().window);
    for (Vec2 p : {Vec2{0, 0}, Vec2{-540, 960}, Vec2{123.5f, -777}, Vec2{700, 1200}})  // the last lies in a bar
        expectNear(windowToCanvas(box, canvasToWindow(box, p)), p);
}

// Drawing places things through the letterbox and touches are found through the scene, so both
// must agree on each pixel or a tap would miss what is seen under it.
TEST_P(LetterboxTest, AgreesWithTheEngineScreenMapping) {
    testing_support::TestPlatform tp;
    engine::Scene scene(tp.platform());
    Vec2 window = GetParam().window;
    scene.setScreenSize(window);
    Letterbox box = letterboxFor(window);
    for (Vec2 pixel : {Vec2{0, 0}, Vec2{10, 20}, window / 2, window - Vec2{1, 1}}) {
        Vec2 viaEngine = scene.screenToWorld(windowToScreen(pixel, window.y));
        expectNear(viaEngine, windowToCanvas(box, pixel));
        expectNear(windowToScreen(canvasToWindow(box, viaEngine), window.y), scene.worldToScreen(viaEngine));
    }
}

// The scale is the smaller of width / 1080 and height / 1920, and the rest is split evenly. For
// 1000 x 960 that is 0.5, so the canvas is 540 wide and (1000 - 540) / 2 = 230 is left on each
// side. For 1920 x 1080 it is 0.5625, a width of 607.5 and bars of 656.25.
INSTANTIATE_TEST_SUITE_P(Windows, LetterboxTest,
                         ::testing::Values(BoxCase{{540, 960}, 0.5f, {0, 0}},          // exact fit
                                           BoxCase{{1080, 1920}, 1, {0, 0}},           // the reference size
                                           BoxCase{{1000, 960}, 0.5f, {230, 0}},       // bars left and right
                                           BoxCase{{540, 1200}, 0.5f, {0, 120}},       // bars above and below
                                           BoxCase{{1920, 1080}, 0.5625f, {656.25f, 0}}));  // landscape

TEST(WindowScreen, FlipsYAndKeepsX) {
    expectNear(windowToScreen({0, 0}, 960), {0, 960});
    expectNear(windowToScreen({100, 960}, 960), {100, 0});
    expectNear(windowToScreen({12, 300}, 960), {12, 660});
}

TEST(WindowScreen, HighDpiPointsBecomePixels) {
    expectNear(pointsToPixels({100, 200}, {540, 960}, {1080, 1920}), {200, 400});
    expectNear(pointsToPixels({100, 200}, {540, 960}, {540, 960}), {100, 200});
    // A size of zero points would mean dividing by zero; the position has to come back unscaled
    // instead.
    expectNear(pointsToPixels({100, 200}, {0, 0}, {540, 960}), {100, 200});  // a window not yet sized
}

// The window reports its pixels as the game's screen, from before the boot
// and at every resize: the carousel's layout for 4:3 screens follows it.
TEST(WindowScreen, TheCarouselFollowsTheWindowsAspectAcrossResizes) {
    const std::string carousel = "Main/UIManager/StartUI/Carousel", row = carousel + "/Viewport/Content";
    testing_support::GameHarness h;
    h.scene().setScreenSize({768, 1024});  // a 3:4 portrait window
    ASSERT_TRUE(h.boot()) << h.error();
    const engine::GridLayout* grid = h.node(row)->grid();
    EXPECT_EQ(grid->paddingLeft, 150);
    EXPECT_EQ(grid->cellSize, (Vec2{600, 656}));

    h.stepSeconds(0.5f);  // the first centring is over
    h.node(carousel)->behaviour<ScrollCenterOnItem>()->CenterOnItem(h.node(row + "/Underground"));
    h.stepSeconds(0.5f);
    // Measured anew at each call, as the distance in x between the card and the carousel's middle.
    auto offCentre = [&] {
        return h.node(row + "/Underground")->worldPosition().x - h.node(carousel)->worldPosition().x;
    };
    ASSERT_NEAR(offCentre(), 0, 0.5f);

    struct Resize {
        Vec2 window;
        float padding;
    };
    // 1536 x 2048 has the shape of the first window at twice its size and must give the same
    // padding: the aspect decides, not the pixel count. The list ends on 9:16 so that the cell
    // size checked afterwards is the template's.
    for (const Resize& r : {Resize{{540, 960}, -80}, Resize{{1536, 2048}, 150}, Resize{{1080, 1920}, -80}}) {
        h.scene().setScreenSize(r.window);
        // One step must be enough for the new padding; the card then gets half a second to come
        // back to the middle.
        h.step();
        EXPECT_EQ(grid->paddingLeft, r.padding) << r.window.x << "x" << r.window.y;
        h.stepSeconds(0.5f);
        EXPECT_NEAR(offCentre(), 0, 0.5f) << "the middle card stays there at " << r.window.x << "x" << r.window.y;
    }
    EXPECT_EQ(grid->cellSize, (Vec2{1240, 760})) << "the template's cells are back";
}

}  // namespace
