// Polylines from node to pixels: the draw list carries them (and orders them
// within a camera's view), the software canvas paints them as bands with
// round joins, widths and colours running along them, and a glow under an
// emitting line.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/clone.h"
#include "engine/drawlist.h"
#include "engine/scene.h"
#include "platform/sdl/mesh.h"
#include "platform/sdl/offscreen.h"
#include "support/test_platform.h"

namespace {

using engine::Color;
using engine::DrawItem;
using engine::Vec2;
using namespace platform::sdl;

// Draws polylines through the whole path from node to pixel and checks each stage: the items and
// order of the draw list, the colours on an offscreen canvas, and the triangles of the mesh. The
// fixture's line() adds a polyline node and returns it for later changes, paint() rebuilds the
// draw list and paints it, and is() compares one pixel with an expected colour. A change to a line
// shows only after another paint(). The mesh test needs no canvas and stands outside the fixture.
struct Rgb {
    int r, g, b;
};

class PolylineTest : public ::testing::Test {
protected:
    void SetUp() override {
        tp.resources.files["sprites.json"] = R"({"include": ["sprites/test.json"]})";
        tp.resources.files["sprites/test.json"] = R"({"white": {"shape": "roundrect", "color": "#FFFFFF"}})";
        std::string error;
        ASSERT_TRUE(art.load(tp.resources, &error)) << error;
        canvas = Offscreen::create(art, &error);
        ASSERT_TRUE(canvas) << error;
    }
    // Starts with an even width and colour; tests that want a gradient or a taper change the end
    // values through the returned reference.
    engine::Polyline& line(engine::Node& parent, const char* name, std::vector<Vec2> points, float width, Color colour) {
        engine::Node& n = parent.createChild(name);
        engine::Polyline& l = n.addPolyline();
        l.points = std::move(points);
        l.startWidth = l.endWidth = width;
        l.startColor = l.endColor = colour;
        return l;
    }
    // The list is built anew each time so that edited lines are picked up. Tests paint more than
    // once and expect background where an earlier, wider line had been, so a paint must not build
    // on the one before.
    void paint() {
        engine::buildDrawList(scene.root(), list);
        canvas->paint(list);
    }
    // Points count from the canvas centre and are not clamped, so they must lie on the 1080 x 1920
    // canvas. The pitch is in bytes; dividing by 4 gives the row length in 32-bit pixels.
    Rgb at(Vec2 canvasPoint) const {
        SDL_Surface* s = canvas->surface();
        Vec2 p = canvasToWindow(letterboxFor({1080, 1920}), canvasPoint);
        Uint32 px = static_cast<const Uint32*>(s->pixels)[static_cast<int>(p.y) * (s->pitch / 4) + static_cast<int>(p.x)];
        Uint8 r, g, b;
        SDL_GetRGB(px, s->format, &r, &g, &b);
        return {r, g, b};
    }
    bool is(Vec2 p, Rgb want, int tol = 8) const {
        Rgb got = at(p);
        return std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol;
    }
    // The colour the offscreen canvas has where nothing is drawn.
    bool isBackground(Vec2 p) const { return is(p, {250, 232, 200}); }

    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};
    Art art;
    std::unique_ptr<Offscreen> canvas;
    engine::DrawList list;
};

TEST_F(PolylineTest, ALineWithTwoPointsOrMoreIsAnItemInTreeOrder) {
    // Three lines, of which one has too few points and one sits under an inactive node, so just
    // "two" may reach the list.
    line(scene.root(), "one", {{0, 0}}, 10, {1, 0, 0, 1});
    line(scene.root(), "two", {{0, 0}, {100, 0}}, 10, {1, 0, 0, 1}).drawingOrder = 5;
    engine::Node& hidden = scene.root().createChild("hidden");
    line(hidden, "off", {{0, 0}, {100, 0}}, 10, {1, 0, 0, 1});
    hidden.setActive(false);
    engine::buildDrawList(scene.root(), list);
    ASSERT_EQ(list.items.size(), 1u) << "a single point draws nothing";
    EXPECT_EQ(list.items[0].kind, DrawItem::Kind::Polyline);
    EXPECT_EQ(list.items[0].node, scene.root().find("two"));
    EXPECT_EQ(list.items[0].order, 5);
}

TEST_F(PolylineTest, DrawingOrderSortsOnlyWhatACameraShows) {
    auto picture = [](engine::Node& parent, const char* name) {
        engine::Node& n = parent.createChild(name);
        n.addImage().sprite = "white";
        return &n;
    };
    engine::Node& world = scene.root().createChild("world");
    world.addBehaviour<engine::Camera>();
    // Comes before the crate in the tree, so only its drawing order can put it on top.
    line(world, "ink", {{0, 0}, {1, 0}}, 0.1f, {0, 0, 0, 1}).drawingOrder = 10;
    engine::Node* crate = picture(world, "crate");
    engine::Node* hud = picture(scene.root(), "hud");
    // Has the same order of 10 but no camera above it, so it must stay ahead of "after".
    line(scene.root(), "uiLine", {{0, 0}, {1, 0}}, 1, {0, 0, 0, 1}).drawingOrder = 10;
    engine::Node* after = picture(scene.root(), "after");
    engine::buildDrawList(scene.root(), list);
    std::vector<const engine::Node*> order;
    for (auto& it : list.items) order.push_back(it.node);
    EXPECT_EQ(order, (std::vector<const engine::Node*>{crate, world.find("ink"), hud, scene.root().find("uiLine"), after}))
        << "the ink goes over the world's crate, never over the HUD; outside a camera, tree order";
}

TEST_F(PolylineTest, ItPaintsABandWithRoundJoinsAndItsWidthAndColourRunAlongIt) {
    // An L: right along y = 0, then up; 40 units wide.
    engine::Polyline& l = line(scene.root(), "ell", {{-300, 0}, {0, 0}, {0, 300}}, 40, {1, 0, 0, 1});
    paint();
    EXPECT_TRUE(is({-150, 0}, {255, 0, 0}));
    EXPECT_TRUE(is({-150, 18}, {255, 0, 0})) << "half its width each side";
    EXPECT_TRUE(isBackground({-150, 24}));
    EXPECT_TRUE(is({0, 150}, {255, 0, 0}));
    // 17 units from the joint, inside the round join's radius of 20, but beyond a straight cut
    // from (0, -20) to (20, 0).
    EXPECT_TRUE(is({12, -12}, {255, 0, 0})) << "the outer corner is rounded off, not cut";
    // 25 units from the joint, so outside the round join; a mitred corner would reach (20, -20)
    // and cover it.
    EXPECT_TRUE(isBackground({18, -18})) << "round, not mitred";
    // A round cap would reach to -320 and cover this point.
    EXPECT_TRUE(isBackground({-310, 0})) << "flat ends";

    // From 40 wide and red to 4 wide and blue; the material's colour multiplies.
    l.endWidth = 4;
    l.endColor = {0, 0, 1, 1};
    l.material.color = {1, 1, 1, 1};
    paint();
    // 10 of the line's 600 units along, or 1/60: the half width is still 19.7, and the colour has
    // moved from red 255 to 251, with blue at 4.
    EXPECT_TRUE(is({-290, 16}, {250, 0, 5}, 12)) << "wide and red at the start";
    EXPECT_TRUE(is({0, 290}, {5, 0, 250}, 12)) << "blue at the end";
    // At 590 of 600 the width is 40 - 36 * 0.983 = 4.6, so the band reaches only 2.3 to each side.
    EXPECT_TRUE(isBackground({6, 290})) << "and thin there";
    // The corner is 300 of 600 units along: position is measured by length over the whole line.
    EXPECT_TRUE(is({0, 0}, {128, 0, 128}, 12)) << "halfway along, half of each";
    l.material.color = {1, 1, 0, 1};
    paint();
    EXPECT_TRUE(is({-290, 0}, {250, 0, 0}, 12));
    // The colours multiply channel by channel: the material has no blue, and the line has almost
    // nothing else left at this end.
    EXPECT_TRUE(is({0, 290}, {0, 0, 0}, 12)) << "yellow times blue is black";
}

TEST_F(PolylineTest, AnEmittingLineGlowsInItsEmissionColour) {
    engine::Polyline& l = line(scene.root(), "ink", {{-300, 0}, {300, 0}}, 20, {0, 0, 0, 1});
    paint();
    // The line's edge is at y = 10, so this point lies 6 units outside it and is bare until
    // emission is turned on.
    EXPECT_TRUE(isBackground({0, 16}));
    l.material.emission = true;
    l.material.emissionColor = {0, 1, 0, 1};
    paint();
    EXPECT_TRUE(is({0, 0}, {0, 0, 0})) << "the line over its glow";
    Rgb glow = at({0, 16});
    EXPECT_LT(glow.r, 200) << "a green glow beside it";
    // The background has less green than red (232 against 250), so this lead can only come from
    // the glow.
    EXPECT_GT(glow.g, glow.r + 50);
    EXPECT_TRUE(isBackground({0, 30}));
}

TEST_F(PolylineTest, InAWorldItsWidthIsInWorldUnits) {
    engine::Node& world = scene.root().createChild("world");
    world.addBehaviour<engine::Camera>();  // 192 canvas units per world unit
    line(world, "ink", {{-1, 1}, {1, 1}}, 0.25f, {0, 0, 1, 1});
    paint();
    // The line at y = 1 lands on 192, and its width of 0.25 becomes 48 canvas units, 24 to each
    // side: 22 is inside and 28 outside.
    EXPECT_TRUE(is({0, 192}, {0, 0, 255}));
    EXPECT_TRUE(is({0, 192 + 22}, {0, 0, 255}));
    EXPECT_TRUE(isBackground({0, 192 + 28}));
    // The line ends at x = 192, again without a cap.
    EXPECT_TRUE(isBackground({200, 192}));
}

TEST_F(PolylineTest, ALiveCopyKeepsTheLine) {
    engine::Polyline& l = line(scene.root(), "ink", {{0, 0}, {5, 5}, {9, 0}}, 3, {0, 1, 0, 1});
    l.drawingOrder = 10;
    // The material is compared as a whole below, so its colour, emission flag and emission colour
    // must all be carried over.
    l.material = {{1, 0.5f, 1, 1}, true, {1, 0, 0, 1}};
    engine::Node* copy = engine::clone(*scene.root().find("ink"), scene.root(), "copy");
    ASSERT_NE(copy, nullptr);
    const engine::Polyline* c = copy->polyline();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->points, l.points);
    EXPECT_EQ(c->startWidth, 3);
    EXPECT_EQ(c->startColor, l.startColor);
    EXPECT_EQ(c->drawingOrder, 10);
    EXPECT_EQ(c->material, l.material);
}

TEST(PolylineMesh, SkipsRepeatedPointsAndStaysWithinItsWidth) {
    testing_support::TestPlatform tp;
    engine::Scene scene(tp.platform());
    engine::Polyline& l = scene.root().addPolyline();
    // The repeated point makes a segment of length zero, which has no direction; normalising it
    // would put NaN into the vertices.
    l.points = {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}};
    l.startWidth = l.endWidth = 2;
    Mesh mesh;
    polylineMesh(l, 1, mesh);
    ASSERT_FALSE(mesh.empty());
    // The mesh is a plain list of triangles, three vertices each.
    EXPECT_EQ(mesh.size() % 3, 0u);
    for (const MeshVertex& v : mesh) {
        // Both ends lie on x = 0 and are flat, so nothing may stick out to the left. On the other
        // sides the half width of 1 is allowed: 10 + 1 = 11 at the right and top, and -1 at the
        // bottom.
        EXPECT_GE(v.pos.x, -1e-4f);
        EXPECT_LE(v.pos.x, 11 + 1e-4f);
        EXPECT_GE(v.pos.y, -1 - 1e-4f);
        EXPECT_LE(v.pos.y, 11 + 1e-4f);
        EXPECT_FALSE(std::isnan(v.pos.x) || std::isnan(v.pos.y));
    }
}

}  // namespace
