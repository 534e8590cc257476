// Ellipse masks on screen: the offscreen canvas (as --screenshot paints it)
// and a window's own renderer both show a masked subtree only inside the
// ellipse, turned and stretched with its node and cut by the rectangular mask
// around it, whatever it draws: shapes, emoji and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "engine/scene.h"
#include "platform/sdl/offscreen.h"
#include "support/asset_text.h"
#include "support/test_platform.h"

#include "support/leak_checked.h"

namespace {

using engine::Node;
using engine::Vec2;
using namespace platform::sdl;

// Builds one dark scene with a masked beam, paints it once in SetUp and lets the tests read pixels
// back in canvas coordinates. The fixture turns its node tree into a draw list and hands it to a
// Target, which hides whether the pixels come from an offscreen surface or from a read-back SDL
// renderer. The tests sweep a grid of points, ask the nodes through worldToLocal where each point
// lies, and compare the painted colour with what belongs there. Painting has to come first, since
// at() only looks at what the last paint left.
const char* kCatalogue = R"({
  "girl":  { "emoji": "👧" },
  "white": { "shape": "roundrect", "color": "#FFFFFF" },
  "night": { "shape": "roundrect", "color": "#281440" },
  "sky":   { "shape": "gradient", "top": "#40A0FF", "bottom": "#FFE060" }
})";

struct Rgb {
    int r, g, b;
    bool near(Rgb o, int tol = 10) const { return std::abs(r - o.r) <= tol && std::abs(g - o.g) <= tol && std::abs(b - o.b) <= tol; }
};
constexpr Rgb kNight{0x28, 0x14, 0x40};
constexpr Rgb kWhite{255, 255, 255};

// Where the draw list is painted, read back pixel by pixel.
class Target {
public:
    virtual ~Target() = default;
    virtual void paint(const engine::DrawList& list) = 0;
    virtual Rgb at(Vec2 canvasPoint) const = 0;

protected:
    // Expects a surface with 32-bit pixels. The pitch counts bytes and may include padding, so a
    // row is pitch / 4 pixels long, not w. A point off the surface is clamped to the nearest edge
    // pixel.
    static Rgb pixel(SDL_Surface* s, Vec2 windowPoint) {
        int x = std::clamp(static_cast<int>(windowPoint.x), 0, s->w - 1), y = std::clamp(static_cast<int>(windowPoint.y), 0, s->h - 1);
        Uint32 px = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        Uint8 r, g, b;
        SDL_GetRGB(px, s->format, &r, &g, &b);
        return {r, g, b};
    }
};

class OffscreenTarget : public Target {
public:
    explicit OffscreenTarget(std::unique_ptr<Offscreen> canvas) : canvas_(std::move(canvas)) {}
    void paint(const engine::DrawList& list) override { canvas_->paint(list); }
    Rgb at(Vec2 p) const override { return pixel(canvas_->surface(), canvasToWindow(letterboxFor({1080, 1920}), p)); }
    SDL_Surface* surface() const { return canvas_->surface(); }

private:
    std::unique_ptr<Offscreen> canvas_;
};

// A hidden window at half size with the renderer the game's window asks for;
// without a display, SDL's offscreen video driver stands in for one.
class WindowTarget : public Target {
public:
    static std::unique_ptr<WindowTarget> open(Art& art, std::string* why) {
        bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
        if (!display) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // The object exists before the first SDL call, so an early return destroys it and the
        // destructor undoes just the steps that succeeded. fail() has read SDL_GetError() by then,
        // before the clean-up could change it.
        std::unique_ptr<WindowTarget> t(new WindowTarget);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(why, "no video");
        // Set only once the init has succeeded, which keeps SDL_QuitSubSystem paired with it.
        t->video_ = true;
        t->window_ = SDL_CreateWindow("mask test", 0, 0, kSize.x, kSize.y, SDL_WINDOW_HIDDEN);
        // Without a window sdl_ stays null, so the one check below covers both calls.
        if (t->window_) t->sdl_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_ACCELERATED);
        if (!t->sdl_) return fail(why, "no accelerated renderer");
        t->pixels_ = SDL_CreateRGBSurfaceWithFormat(0, kSize.x, kSize.y, 32, SDL_PIXELFORMAT_ARGB8888);
        t->renderer_ = std::make_unique<Renderer>(t->sdl_, art);
        return t;
    }
    ~WindowTarget() override {
        // The Renderer was built on sdl_, so it must go first; left to the member destructors it
        // would outlive the SDL renderer destroyed below.
        renderer_.reset();
        if (pixels_) SDL_FreeSurface(pixels_);
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void paint(const engine::DrawList& list) override {
        renderer_->paint(list, box_);
        // Read before presenting: once SDL_RenderPresent has run, the back buffer's content is no
        // longer defined.
        SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_->pixels, pixels_->pitch);
        SDL_RenderPresent(sdl_);
    }
    Rgb at(Vec2 p) const override { return pixel(pixels_, canvasToWindow(box_, p)); }

private:
    static constexpr SDL_Point kSize{540, 960};
    WindowTarget() = default;
    static std::unique_ptr<WindowTarget> fail(std::string* why, const std::string& what) {
        *why = what + ": " + SDL_GetError();
        return nullptr;
    }
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Surface* pixels_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    // 540 x 960 is half the 1080 x 1920 canvas each way, so one window pixel covers two canvas
    // units.
    Letterbox box_ = letterboxFor({static_cast<float>(kSize.x), static_cast<float>(kSize.y)});
};

// A dark room; a beam (an ellipse mask, turned and stretched) shows a lit
// scene through a narrower rectangular window; a girl and a label each lie
// across the beam's edge; a white card is drawn after it all.
class FlashlightScene : public ::testing::TestWithParam<const char*> {
protected:
    // Loads the art, picks the target, builds the tree, then paints once. A failed assertion or a
    // skip in here keeps the test body from running, so the tests may use target and the node
    // pointers unchecked.
    void SetUp() override {
        tp.resources.files["sprites.json"] = R"({"include": ["sprites/test.json"]})";
        tp.resources.files["sprites/test.json"] = kCatalogue;
        tp.resources.files["art/noto/1f467.svg"] = testing_support::assetText("art/noto/1f467.svg");
        std::string error;
        ASSERT_TRUE(art.load(tp.resources, &error)) << error;
        if (std::string(GetParam()) == "offscreen") {
            auto canvas = Offscreen::create(art, &error);
            ASSERT_TRUE(canvas) << error;
            target = std::make_unique<OffscreenTarget>(std::move(canvas));
        } else {
#ifdef RT_LEAK_CHECKED
            GTEST_SKIP() << "the GL driver keeps allocations the leak checker reports; the offscreen case runs the same renderer";
#endif
            target = WindowTarget::open(art, &error);
            if (!target) GTEST_SKIP() << "no window to paint in: " << error;
        }

        picture(scene.root(), "night", {}, {1080, 1920}, "night");
        Node& window = scene.root().createChild("window");
        window.setSize({600, 1400});
        window.addMask().showGraphic = false;
        beam = &window.createChild("beam");
        beam->setAnchoredPosition({100, 200});
        // Radii of 250 and 150 in the beam's own units; the scale makes the long one 375 on the
        // canvas. Turned by 30 degrees it reaches about 333 to each side of x = 100, past the
        // window's right edge at 300, so both masks have something to cut.
        beam->setSize({500, 300});
        beam->setLocalRotation({0, 0, 30});
        beam->setLocalScale({1.5f, 1, 1});
        beam->addMask().shape = engine::MaskShape::Ellipse;
        // Larger than the beam's 500 x 300, so the sky fills the whole ellipse and spills over it
        // where the mask must hide it.
        picture(*beam, "room", {}, {600, 400}, "sky");
        // Spans y from -210 to -10 in the beam, across the ellipse's lower edge at -150.
        girl = &picture(*beam, "girl", {80, -110}, {200, 200}, "girl");
        label = &beam->createChild("label");
        // Spans x from -380 to -80 in the beam, across the ellipse's left end at -250.
        label->setAnchoredPosition({-230, 0});
        label->setSize({300, 150});
        engine::Text& t = label->addText();
        t.text = "RESCUE";
        t.fontSize = 100;
        t.color = {1, 0, 0, 1};
        // Lies across the window's lower edge at y = -700 and comes after the window in the tree,
        // so a clip left behind by the masks would cut it.
        card = &picture(scene.root(), "card", {0, -700}, {200, 200}, "white");
        engine::buildDrawList(scene.root(), list);
        target->paint(list);
    }

    Node& picture(Node& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite) {
        Node& n = parent.createChild(name);
        n.setAnchoredPosition(pos);
        n.setSize(size);
        n.addImage().sprite = sprite;
        return n;
    }

    // How far out in the beam's ellipse a canvas point lies: 1 on its edge.
    float inBeam(Vec2 p) const {
        // worldToLocal undoes the turn and the stretch, so the plain radii 250 and 150 apply here,
        // not the stretched 375.
        Vec2 q = beam->worldToLocal(engine::Vec3(p));
        return std::sqrt((q.x / 250) * (q.x / 250) + (q.y / 150) * (q.y / 150));
    }
    // A positive margin widens the rectangle and a negative one shrinks it, in the node's own
    // units.
    static bool inRect(const Node& n, Vec2 p, float margin) {
        Vec2 q = n.worldToLocal(engine::Vec3(p)), lo = n.rectMin(), hi = lo + n.size();
        return q.x > lo.x - margin && q.x < hi.x + margin && q.y > lo.y - margin && q.y < hi.y + margin;
    }

    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};
    Art art;
    // Declared after art so that it is destroyed first: the window's Renderer is built with a
    // reference to art.
    std::unique_ptr<Target> target;
    engine::DrawList list;
    Node* beam = nullptr;
    Node* girl = nullptr;
    Node* label = nullptr;
    Node* card = nullptr;
};

// Counts the points where a check fails and keeps the first.
struct Misses {
    int count = 0;
    std::string first;
    void check(bool ok, Vec2 p, Rgb c) {
        // A passing check stops at ok and leaves count alone. The first failure sees count++ yield
        // 0 and goes on to record the point; later ones see 1 or more and are only counted.
        if (ok || count++) return;
        first = "at " + std::to_string(p.x) + "," + std::to_string(p.y) + ": " + std::to_string(c.r) + " " +
                std::to_string(c.g) + " " + std::to_string(c.b);
    }
};

TEST_P(FlashlightScene, TheLitSceneShowsOnlyInsideTheBeamAndTheWindow) {
    int lit = 0, dark = 0;
    Misses unlit, leaked;
    for (float y = -950; y < 950; y += 10)
        for (float x = -530; x < 530; x += 10) {
            Vec2 p{x, y};
            if (inRect(*card, p, 4)) continue;
            float e = inBeam(p);
            // The window's edges are at 300 and 700. Points within 4 units of them, or with e from
            // 0.97 to 1.03, belong to neither side, because edge pixels may be blended.
            bool inWindow = std::abs(x) < 296 && std::abs(y) < 696;
            bool outWindow = std::abs(x) > 304 || std::abs(y) > 704;
            Rgb c = target->at(p);
            if (inWindow && e < 0.97f) {
                // The emoji and the letters have colours of their own, so they are left out of the
                // lit check only; outside the beam they must still give way to the night colour.
                if (inRect(*girl, p, 2) || inRect(*label, p, 2)) continue;
                // The sky's green runs from 160 to 224 and the night's is 20, so a lit point is
                // far beyond the tolerance of 30.
                unlit.check(!c.near(kNight, 30), p, c);
                ++lit;
            } else if (outWindow || e > 1.03f) {
                leaked.check(c.near(kNight), p, c);
                ++dark;
            }
        }
    // Guards against a sweep that passes because it checked next to nothing.
    EXPECT_GT(lit, 500);
    EXPECT_GT(dark, 10000);
    EXPECT_EQ(unlit.count, 0) << "dark inside the beam, first " << unlit.first;
    EXPECT_EQ(leaked.count, 0) << "drawn outside the beam or the window, first " << leaked.first;
    EXPECT_TRUE(target->at({0, -700}).near(kWhite)) << "drawn after the masks: not clipped";
}

TEST_P(FlashlightScene, EmojiAndTextAcrossTheEdgeShowTheirInsidePart) {
    std::set<int> girlShades;
    int red = 0;
    for (float y = -950; y < 950; y += 4)
        for (float x = -530; x < 530; x += 4) {
            Vec2 p{x, y};
            if (inBeam(p) > 0.97f || std::abs(x) > 296) continue;
            Rgb c = target->at(p);
            // Packs the three channels into one int, so the set's size is the number of different
            // colours.
            if (inRect(*girl, p, -2)) girlShades.insert(c.r << 16 | c.g << 8 | c.b);
            // The sky's green is never below 160, so a bare background point cannot count as red.
            if (inRect(*label, p, -2) && c.r > 180 && c.g < 80 && c.b < 80) ++red;
        }
    EXPECT_GT(girlShades.size(), 30u) << "the emoji's inside half is drawn";
    EXPECT_GT(red, 50) << "the label's inside part is drawn";
}

// The value picks the target in SetUp, where anything but "offscreen" means the window, and also
// becomes the test's name suffix, so it must stay alphanumeric.
INSTANTIATE_TEST_SUITE_P(Targets, FlashlightScene, ::testing::Values("offscreen", "window"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
