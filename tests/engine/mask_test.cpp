// Ellipse masks: the template key, touches clipped to the ellipse as it is
// drawn, and the clip the draw list carries to the renderers.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/drawlist.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "support/test_platform.h"

namespace {

using engine::ClipEllipse;
using engine::DrawItem;
using engine::MaskShape;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// Holds one scene on in-memory files. The helpers add nodes to it; then hit() asks which node
// takes a touch, while build() and itemOf() ask what would be drawn, so touch and drawing are
// checked on the same kind of tree.
class MaskTest : public ::testing::Test {
protected:
    MaskTest() {
        tp.resources.files["sprites.json"] = R"({"include": ["sprites/a.json"]})";
        tp.resources.files["sprites/a.json"] = R"({"dot": {"shape": "ellipse", "color": "#FFFFFF"}})";
    }

    Node& picture(Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
        Node& n = parent.createChild(name);
        n.setAnchoredPosition(pos);
        n.setSize(size);
        n.addImage().sprite = "dot";
        return n;
    }
    Node& ellipseMask(Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
        Node& n = picture(parent, name, pos, size);
        n.addMask().shape = MaskShape::Ellipse;
        return n;
    }
    Node* hit(Vec2 p) { return engine::hitTest(scene.root(), p); }

    // The pointer goes into list.items, so it is good until the next build(). Null means the node
    // has no item, which the tests below read as "not drawn".
    const DrawItem* itemOf(const Node& n) const {
        for (const auto& it : list.items)
            if (it.node == &n) return &it;
        return nullptr;
    }
    void build(const Node* from = nullptr) { engine::buildDrawList(from ? *from : scene.root(), list); }

    // tp comes first because scene is built from its platform: members are made in the order they
    // are declared and destroyed in reverse.
    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};
    engine::DrawList list;
};

TEST_F(MaskTest, TheTemplateNamesTheShape) {
    tp.resources.files["ok.json"] = R"({"name": "beam", "mask": {"shape": "Ellipse"}, "children": [{"name": "plain", "mask": {}}]})";
    tp.resources.files["bad.json"] = R"({"name": "beam", "mask": {"shape": "Circle"}})";
    std::string error;
    const engine::Template* ok = scene.templates().load("ok.json", &error);
    ASSERT_NE(ok, nullptr) << error;
    Node* beam = engine::instantiate(*ok, scene.root());
    EXPECT_EQ(beam->mask()->shape, MaskShape::Ellipse);
    EXPECT_EQ(beam->find("plain")->mask()->shape, MaskShape::Rectangle);

    EXPECT_EQ(scene.templates().load("bad.json", &error), nullptr);
    EXPECT_EQ(error, "bad.json: beam: mask: shape: unknown name 'Circle' (expected one of Rectangle, Ellipse)");
}

struct HitCase {
    const char* name;
    Vec3 rotation;
    Vec3 scale;
    Vec2 pivot;
    std::vector<Vec2> inside, outside;  // world points; outside ones reach the picture beneath
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class EllipseHit : public MaskTest, public ::testing::WithParamInterface<HitCase> {};

// lit is 2000 x 2000, far larger than the mask, so the ellipse alone decides whether lit or the
// picture beneath takes a point. beneath is 1080 x 1920, which covers the outside points of each
// case.
TEST_P(EllipseHit, TouchesReachTheMaskedSubtreeOnlyInsideTheEllipse) {
    const HitCase& c = GetParam();
    Node& beneath = picture(scene.root(), "beneath", {}, {1080, 1920});
    Node& beam = ellipseMask(scene.root(), "beam", {}, {400, 200});
    beam.setLocalRotation(c.rotation);
    beam.setLocalScale(c.scale);
    beam.setPivot(c.pivot);
    Node& lit = picture(beam, "lit", {}, {2000, 2000});
    for (Vec2 p : c.inside) EXPECT_EQ(hit(p), &lit) << p.x << "," << p.y;
    for (Vec2 p : c.outside) EXPECT_EQ(hit(p), &beneath) << p.x << "," << p.y;
}

// A point (x, y) from the centre is inside when (x/rx)^2 + (y/ry)^2 is at most 1. Plain: (-120,
// -75) gives 0.36 + 0.5625 and is in; (190, 90) gives 0.9025 + 0.81 and is out, though the
// rectangle holds both; (200, 0) gives exactly 1 and counts as in. Stretched has radii 400 and 50.
// The mirror in TurnedAndMirrored puts the long axis on the falling diagonal, and OffCentrePivot
// moves the centre to (200, 100).
INSTANTIATE_TEST_SUITE_P(
    Transforms, EllipseHit,
    ::testing::Values(
        // 400 x 200: radii 200 and 100 about the pivot; the rectangle's corners are outside.
        HitCase{"Plain", {}, {1, 1, 1}, {0.5f, 0.5f}, {{0, 0}, {190, 0}, {200, 0}, {0, 99}, {-120, -75}}, {{190, 90}, {-150, 80}, {210, 0}, {0, 105}}},
        HitCase{"QuarterTurn", {0, 0, 90}, {1, 1, 1}, {0.5f, 0.5f}, {{0, 190}, {95, 0}}, {{190, 0}, {80, 150}}},
        HitCase{"Stretched", {}, {2, 0.5f, 1}, {0.5f, 0.5f}, {{390, 0}, {0, 45}}, {{0, 60}, {350, 40}}},
        HitCase{"TurnedAndMirrored", {0, 180, 45}, {1, 1, 1}, {0.5f, 0.5f}, {{-134, 134}, {134, -134}}, {{134, 134}, {-134, -134}}},
        HitCase{"OffCentrePivot", {}, {1, 1, 1}, {0, 0}, {{200, 100}, {390, 100}}, {{10, 10}, {390, 190}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaskTest, TheMasksOwnImageTakesTouchesOnlyInsideItsEllipse) {
    Node& beneath = picture(scene.root(), "beneath", {}, {1080, 1920});
    Node& beam = ellipseMask(scene.root(), "beam", {}, {400, 200});
    EXPECT_EQ(hit({150, 0}), &beam);
    EXPECT_EQ(hit({190, 90}), &beneath);
    beam.mask()->setEnabled(false);  // a disabled mask neither clips nor shapes
    EXPECT_EQ(hit({190, 90}), &beam);
    beam.mask()->setEnabled(true);
    beam.setSize({0, 200});
    EXPECT_EQ(hit({0, 0}), &beneath) << "a flat ellipse holds nothing";
}

// window leaves x from -100 to 100, and beam has radii 200 and 100. (150, 0) gives 0.5625 for the
// ellipse but is beyond the window; (90, 95) gives 0.2025 + 0.9025 = 1.105, just outside the
// ellipse.
TEST_F(MaskTest, EllipsesAndRectanglesNestAndMasksAboveTheSearchStillClip) {
    Node& beneath = picture(scene.root(), "beneath", {}, {1080, 1920});
    Node& window = scene.root().createChild("window");
    window.setSize({200, 1000});
    window.addMask();
    Node& beam = ellipseMask(window, "beam", {}, {400, 200});
    beam.image()->touchTarget = false;
    Node& lit = picture(beam, "lit", {}, {2000, 2000});
    EXPECT_EQ(hit({90, 0}), &lit);
    EXPECT_EQ(hit({150, 0}), &beneath) << "inside the ellipse, outside the rectangle around it";
    EXPECT_EQ(hit({90, 95}), &beneath) << "inside the rectangle, outside the ellipse";

    // The search starts at lit, below both masks, so a hit test that met masks only on its way
    // down would miss them.
    EXPECT_EQ(engine::hitTest(lit, {90, 0}), &lit);
    EXPECT_EQ(engine::hitTest(lit, {90, 95}), nullptr) << "the ellipse above the searched node clips";

    // inner has radius 50 about (50, 0): (50, 45) is 45 away and inside, (90, 40) is about 57 away
    // and so falls to lit.
    Node& inner = ellipseMask(lit, "inner", {50, 0}, {100, 100});
    Node& deep = picture(inner, "deep", {}, {500, 500});
    EXPECT_EQ(hit({50, 45}), &deep);
    EXPECT_EQ(hit({90, 40}), &lit) << "outside the inner ellipse, inside the outer";
}

// The unit disc, through the item's ellipse, lands where the node's inscribed ellipse is.
void expectEllipseOf(const ClipEllipse& e, const Node& n) {
    // rectMin plus half the size is the centre in the node's own space, wherever the pivot is.
    Vec2 radii = n.size() / 2, centre = n.rectMin() + radii;
    for (int k = 0; k < 8; ++k) {
        float a = 0.785398f * static_cast<float>(k);
        Vec2 u{std::cos(a), std::sin(a)};
        // The columns of m carry the unit x and y axes, and t is the centre. Comparing point by
        // point also catches a map that draws the right outline but starts at another angle.
        Vec2 drawn{e.m[0][0] * u.x + e.m[0][1] * u.y + e.t.x, e.m[1][0] * u.x + e.m[1][1] * u.y + e.t.y};
        Vec2 world = n.localToWorld(centre + Vec2{radii.x * u.x, radii.y * u.y}).xy();
        EXPECT_NEAR(drawn.x, world.x, 1e-2f) << n.name() << " at " << k;
        EXPECT_NEAR(drawn.y, world.y, 1e-2f) << n.name() << " at " << k;
    }
}

TEST_F(MaskTest, TheDrawListCarriesTheEllipseAsTheNodeIsTurnedAndScaled) {
    Node& holder = scene.root().createChild("holder");
    holder.setAnchoredPosition({100, -50});
    holder.setLocalRotation({0, 0, 20});
    Node& beam = ellipseMask(holder, "beam", {30, 40}, {400, 200});
    beam.setLocalRotation({0, 0, 90});
    beam.setLocalScale({2, 0.5f, 1});
    beam.setPivot({0.2f, 0.7f});
    Node& lit = picture(beam, "lit", {}, {50, 50});
    Node& after = picture(scene.root(), "after", {}, {50, 50});
    build();

    ASSERT_EQ(list.ellipses.size(), 1u);
    expectEllipseOf(list.ellipses[0], beam);
    EXPECT_EQ(list.ellipses[0].outer, -1);
    ASSERT_NE(itemOf(lit), nullptr);
    EXPECT_EQ(itemOf(lit)->ellipse, 0);
    EXPECT_EQ(itemOf(beam)->ellipse, 0) << "an ellipse clips its own graphic";
    EXPECT_EQ(itemOf(after)->ellipse, -1) << "clipping ends with the mask's subtree";

    // The clip box is the ellipse's, not its rectangle's.
    const ClipEllipse& e = list.ellipses[0];
    // The reach of the mapped unit circle along x is the length of m's first row, and along y that
    // of its second. Radii 200 and 100 turned by 45 degrees reach about 158, where the rectangle's
    // corners would reach 212.
    Vec2 half{std::hypot(e.m[0][0], e.m[0][1]), std::hypot(e.m[1][0], e.m[1][1])};
    EXPECT_TRUE(itemOf(lit)->clipped);
    EXPECT_NEAR(itemOf(lit)->clipMin.x, e.t.x - half.x, 1e-3f);
    EXPECT_NEAR(itemOf(lit)->clipMax.y, e.t.y + half.y, 1e-3f);

    build();
    EXPECT_EQ(list.ellipses.size(), 1u) << "each build starts afresh";
}

// window leaves x within 100 of the centre, beam y within 100 and rect y within 25, so inRect's
// box is (-100, -25) to (100, 25). inner spans x 0 to 100 and y -30 to 30.
TEST_F(MaskTest, NestedMasksChainTheirEllipsesAndIntersectTheirBoxes) {
    Node& window = scene.root().createChild("window");
    window.setSize({200, 1000});
    window.addMask();
    Node& beam = ellipseMask(window, "beam", {}, {400, 200});
    Node& rect = beam.createChild("rect");
    rect.setSize({1000, 50});
    rect.addMask();
    Node& inRect = picture(rect, "inRect", {}, {20, 20});
    Node& inner = ellipseMask(beam, "inner", {50, 0}, {100, 60});
    Node& deep = picture(inner, "deep", {}, {20, 20});
    Node& far = picture(beam, "far", {500, 0}, {20, 20});
    build();

    ASSERT_EQ(list.ellipses.size(), 2u);
    EXPECT_EQ(itemOf(inRect)->ellipse, 0) << "a rectangle inside an ellipse keeps the ellipse";
    EXPECT_EQ(itemOf(inRect)->clipMin, (Vec2{-100, -25}));
    EXPECT_EQ(itemOf(inRect)->clipMax, (Vec2{100, 25}));
    EXPECT_EQ(itemOf(deep)->ellipse, 1);
    EXPECT_EQ(list.ellipses[1].outer, 0);
    expectEllipseOf(list.ellipses[1], inner);
    EXPECT_EQ(itemOf(deep)->clipMin, (Vec2{0, -30}));
    EXPECT_EQ(itemOf(deep)->clipMax, (Vec2{100, 30}));
    EXPECT_EQ(itemOf(far), nullptr) << "outside the ellipse's box: not drawn";

    // A subtree drawn alone keeps the ellipses above it.
    build(&deep);
    // One item but two ellipses: deep refers to inner's, whose outer names beam's, so both must be
    // listed though neither mask is drawn.
    ASSERT_EQ(list.items.size(), 1u);
    ASSERT_EQ(list.ellipses.size(), 2u);
    EXPECT_EQ(list.items[0].ellipse, 1);
    EXPECT_EQ(list.ellipses[1].outer, 0);
    expectEllipseOf(list.ellipses[0], beam);

    beam.setSize({0, 0});
    build();
    EXPECT_EQ(itemOf(deep), nullptr) << "an empty ellipse shows nothing";
    EXPECT_EQ(itemOf(beam), nullptr);
}

}  // namespace
