// Every control of every screen lies inside the safe area: below a phone's
// status bar and notch, above the banner ad, on screens of 9:16, 9:19.5 and
// 3:4. The canvas is scaled to fit the screen and centred, so the insets
// that matter are those the letterbox does not already cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/ads/simulated_ad_network.h"
#include "screen_tour.h"

using testing_support::GameHarness;

namespace {

struct Device {
    const char* name;
    engine::Vec2 pixels;
    float topInset;     // pixels: status bar and notch
    float bottomInset;  // pixels: the home indicator
};
std::ostream& operator<<(std::ostream& out, const Device& d) { return out << d.name; }

// 9:16: a 24 dp status bar at 3x and a little more; 9:19.5: a 44 pt notch and
// a 34 pt home indicator at 3x; 3:4: a 24 pt status bar and a 20 pt
// home indicator at 2x.
const Device kDevices[] = {
    {"9x16", {1080, 1920}, 80, 0}, {"9x19.5", {1080, 2340}, 132, 102}, {"3x4", {1536, 2048}, 48, 40}};

struct Box {
    engine::Vec2 min, max;
    bool empty() const { return !(min.x < max.x && min.y < max.y); }
    Box intersect(const Box& o) const {
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
                {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
    bool inside(const Box& o, float slack) const {
        return min.x >= o.min.x - slack && min.y >= o.min.y - slack && max.x <= o.max.x + slack &&
               max.y <= o.max.y + slack;
    }
};

std::string describe(const Box& b) {
    std::ostringstream out;
    out << "[" << b.min.x << ", " << b.min.y << "] .. [" << b.max.x << ", " << b.max.y << "]";
    return out.str();
}

// A node's rectangle on the canvas, cut by the masks above it.
Box shownBox(const engine::Node& n) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    Box box{{inf, inf}, {-inf, -inf}};
    engine::Vec2 lo = n.rectMin(), hi = lo + n.size();
    for (engine::Vec2 corner : {lo, engine::Vec2{hi.x, lo.y}, engine::Vec2{lo.x, hi.y}, hi}) {
        engine::Vec2 p = n.localToWorld(corner).xy();
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    for (const engine::Node* a = n.parent(); a; a = a->parent())
        if (a->mask() && a->mask()->enabled()) box = box.intersect(shownBox(*a));
    return box;
}

// The canvas area the player can see and reach on this device.
Box safeArea(const engine::Scene& scene, const Device& d) {
    engine::Vec2 top = scene.screenToWorld({0, d.pixels.y - d.topInset});
    engine::Vec2 bottom = scene.screenToWorld({0, d.bottomInset});
    engine::Vec2 half = engine::Scene::kCanvas / 2;
    float bannerTop = -half.y + platform::SimulatedAdNetwork::kBannerHeight;
    return {{-half.x, std::max(bottom.y, bannerTop)}, {half.x, std::min(top.y, half.y)}};
}

bool visible(const engine::Node& n) {
    if (const engine::Image* image = n.image(); image && (!image->enabled() || image->color.a <= 0)) return false;
    return true;
}

// Buttons and tap targets a player presses, and every label a player reads.
bool isControl(const engine::Node& n) {
    if (n.text() && !n.text()->text.empty() && n.text()->color.a > 0) return true;
    return (n.button() || n.tap()) && visible(n);
}

void eachControl(const engine::Node& n, const std::function<void(const engine::Node&)>& visit) {
    if (!n.activeSelf()) return;
    if (isControl(n)) visit(n);
    for (int i = 0; i < n.childCount(); ++i) eachControl(*n.child(i), visit);
}

}  // namespace

class SafeArea : public ::testing::TestWithParam<Device> {};

TEST_P(SafeArea, EveryControlOfEveryScreenLiesInside) {
    const Device& d = GetParam();
    GameHarness h(screen_tour::tourStore());
    h.scene().setScreenSize(d.pixels);
    Box safe = safeArea(h.scene(), d);
    int controls = 0;
    screen_tour::tour(h, [&](const std::string& state) {
        eachControl(*h.node("Main/UIManager"), [&](const engine::Node& n) {
            Box shown = shownBox(n);
            if (shown.empty()) return;  // scrolled out of its view
            ++controls;
            EXPECT_TRUE(shown.inside(safe, 0.5f))
                << state << ": " << n.path() << " at " << describe(shown) << ", safe area " << describe(safe);
        });
    });
    EXPECT_GT(controls, 100);
}

INSTANTIATE_TEST_SUITE_P(Screens, SafeArea, ::testing::ValuesIn(kDevices),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });
