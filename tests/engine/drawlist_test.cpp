// What the draw list paints: order, transforms, masks and the item fields.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/drawlist.h"
#include "engine/scene.h"
#include "support/test_platform.h"

namespace {

using engine::DrawItem;
using engine::DrawList;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// Builds small node trees, flattens them with buildDrawList and checks the resulting items: which
// nodes appear, in what order, and with what matrix, clip box and look. Nodes are added through
// sprite() or straight on the scene, build() fills the list from the scene root, and drawn() and
// itemOf() read it back. The list shows the tree as it was at the last build(), so a test that
// changes a node builds again before it looks. The same list object is refilled within a test, so
// pointers into its items hold only until the next build().
class DrawListTest : public ::testing::Test {
protected:
    // Declared before the scene because members are initialised in this order and the scene's
    // initialiser calls tp.platform().
    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};
    DrawList list;

    Node& sprite(Node& parent, const std::string& name, Vec2 pos, Vec2 size = {100, 100}) {
        Node& n = parent.createChild(name);
        n.setAnchoredPosition(pos);
        n.setSize(size);
        // The sprite name must not be empty, or the image gives no item; the tree order test
        // clears it to show that.
        n.addImage().sprite = "heart";
        return n;
    }
    Node& sprite(const std::string& name, Vec2 pos, Vec2 size = {100, 100}) { return sprite(scene.root(), name, pos, size); }

    void build() { engine::buildDrawList(scene.root(), list); }

    std::vector<std::pair<std::string, DrawItem::Kind>> drawn() const {
        std::vector<std::pair<std::string, DrawItem::Kind>> out;
        for (const auto& it : list.items) out.emplace_back(it.node->name(), it.kind);
        return out;
    }
    // Returns the node's first item, which is the sprite when it has both image and text, or null
    // when the node is not drawn.
    const DrawItem* itemOf(const Node& n) const {
        for (const auto& it : list.items)
            if (it.node == &n) return &it;
        return nullptr;
    }
};

void expectBox(const DrawItem& it, Vec2 lo, Vec2 hi) {
    // ASSERT leaves this helper only, not the calling test: an unclipped item skips the box
    // comparison and the test goes on.
    ASSERT_TRUE(it.clipped) << it.node->name();
    EXPECT_NEAR(it.clipMin.x, lo.x, 1e-3f);
    EXPECT_NEAR(it.clipMin.y, lo.y, 1e-3f);
    EXPECT_NEAR(it.clipMax.x, hi.x, 1e-3f);
    EXPECT_NEAR(it.clipMax.y, hi.y, 1e-3f);
}

TEST_F(DrawListTest, TreeOrderWithImageBeforeTextAndOnlyWhatShows) {
    using K = DrawItem::Kind;
    Node& a = sprite("a", {});
    a.addText().text = "A";
    sprite(a, "a1", {});
    // underHidden is itself active and drawable, so its absence shows that an inactive node takes
    // its whole subtree out.
    Node& hidden = sprite(a, "hidden", {});
    sprite(hidden, "underHidden", {});
    hidden.setActive(false);
    sprite("b", {});
    // Three ways an image gives no item: an empty sprite name, zero alpha and a disabled
    // component.
    sprite("noSprite", {}).image()->sprite.clear();
    sprite("clear", {}).image()->color.a = 0;
    sprite("off", {}).image()->setEnabled(false);
    sprite("emptyText", {}).addText();
    scene.createNode("label").addText().text = "hi";
    Node& textOff = scene.createNode("textOff");
    textOff.addText().text = "x";
    textOff.text()->setEnabled(false);
    // No frame runs between this and build(), so the node is only marked for destruction and the
    // build itself has to skip it.
    engine::destroy(&sprite("doomed", {}));

    build();
    const std::vector<std::pair<std::string, K>> expected = {
        {"a", K::Sprite}, {"a", K::Text}, {"a1", K::Sprite}, {"b", K::Sprite}, {"emptyText", K::Sprite}, {"label", K::Text}};
    EXPECT_EQ(drawn(), expected);

    // The scene builds the same list at the end of every frame.
    scene.frame(1 / 60.f);
    // An assertion, because the next line indexes the last of the six items.
    ASSERT_EQ(scene.drawList().items.size(), expected.size());
    EXPECT_EQ(scene.drawList().items[5].node->name(), "label");
}

struct TransformCase {
    const char* name;
    Vec3 rotation;
    Vec3 scale;
    // Rows first: column 0 is where the local x axis lands, column 1 the local y axis. A quarter
    // turn sends (1, 0) to (0, 1), hence {{0, -1}, {1, 0}}.
    float m[2][2];
};

// WithParamInterface is mixed in because the fixture already derives from ::testing::Test;
// TestWithParam would bring a second Test base.
class DrawTransform : public DrawListTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(DrawTransform, MatrixIsTheWorldMatrixSeenFromTheFront) {
    const TransformCase& k = GetParam();
    Node& n = sprite("n", {100, 50}, {40, 20});
    // An off-centre pivot makes rectMin telling: -(0.25 * 40, 0.5 * 20) = (-10, -10). It is in
    // local units, so it is the same for each rotation and scale.
    n.setPivot({0.25f, 0.5f});
    n.setLocalRotation(k.rotation);
    n.setLocalScale(k.scale);
    build();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& it = list.items[0];
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_NEAR(it.m[r][c], k.m[r][c], 1e-5f) << r << c;
    // The translation is the pivot's position, which rotation and scale leave alone.
    EXPECT_EQ(it.t, (Vec2{100, 50}));
    EXPECT_EQ(it.rectMin, (Vec2{-10, -10}));
    EXPECT_EQ(it.size, (Vec2{40, 20}));
}

// MirroredAndTurned pins the order of rotations: the z turn comes first, giving {{0, -1}, {1, 0}},
// then the y half turn negates the x row to {{0, 1}, {1, 0}}. The other order would give {{0, -1},
// {-1, 0}}.
INSTANTIATE_TEST_SUITE_P(Cases, DrawTransform,
                         ::testing::Values(TransformCase{"Plain", {}, {1, 1, 1}, {{1, 0}, {0, 1}}},
                                           TransformCase{"QuarterTurn", {0, 0, 90}, {1, 1, 1}, {{0, -1}, {1, 0}}},
                                           TransformCase{"MirroredAboutY", {0, 180, 0}, {1, 1, 1}, {{-1, 0}, {0, 1}}},
                                           TransformCase{"FlippedAboutX", {180, 0, 0}, {1, 1, 1}, {{1, 0}, {0, -1}}},
                                           TransformCase{"Scaled", {}, {2, 3, 1}, {{2, 0}, {0, 3}}},
                                           TransformCase{"MirroredAndTurned", {0, 180, 90}, {1, 1, 1}, {{0, 1}, {1, 0}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawListTest, ChildrenComposeTheirParentsTransforms) {
    Node& parent = scene.createNode("parent");
    parent.setAnchoredPosition({10, 0});
    parent.setLocalRotation({0, 0, 90});
    parent.setLocalScale({2, 2, 1});
    // Local (5, 0) is doubled to (10, 0), turned to (0, 10) and moved by the parent's (10, 0), so
    // it ends at (10, 10).
    Node& child = sprite(parent, "child", {5, 0});
    Node& mirror = scene.createNode("mirror");
    mirror.setLocalRotation({0, 180, 0});
    Node& inMirror = sprite(mirror, "inMirror", {50, 0});
    build();

    for (const Node* n : {&child, &inMirror}) {
        const DrawItem* it = itemOf(*n);
        ASSERT_NE(it, nullptr);
        // Every corner lands where the node's world matrix puts it.
        Vec2 lo = it->rectMin, hi = lo + it->size;
        // Three corners that are not in line fix a 2D affine map, so the fourth needs no check.
        for (Vec2 p : {lo, hi, Vec2{lo.x, hi.y}}) {
            Vec2 drawnAt{it->m[0][0] * p.x + it->m[0][1] * p.y + it->t.x, it->m[1][0] * p.x + it->m[1][1] * p.y + it->t.y};
            Vec2 world = n->localToWorld(p).xy();
            EXPECT_NEAR(drawnAt.x, world.x, 1e-3f) << n->name();
            EXPECT_NEAR(drawnAt.y, world.y, 1e-3f) << n->name();
        }
    }
    EXPECT_NEAR(itemOf(child)->t.x, 10, 1e-4f);
    EXPECT_NEAR(itemOf(child)->t.y, 10, 1e-4f);
    EXPECT_NEAR(itemOf(child)->m[1][0], 2, 1e-5f);
    EXPECT_NEAR(itemOf(inMirror)->t.x, -50, 1e-4f);
    EXPECT_NEAR(itemOf(inMirror)->m[0][0], -1, 1e-5f);
}

TEST_F(DrawListTest, ItemsCarryTheComponentsLook) {
    Node& n = sprite("n", {});
    auto& img = *n.image();
    img.color = {0.5f, 0.25f, 1, 0.75f};
    img.fillAmount = 0.3f;
    img.fillMethod = engine::FillMethod::Radial;
    img.preserveAspect = true;
    n.addButton().pressed = true;
    auto& txt = n.addText();
    txt.text = "7";
    txt.color = {0, 1, 0, 1};
    build();
    ASSERT_EQ(list.items.size(), 2u);
    const DrawItem& s = list.items[0];
    EXPECT_EQ(s.sprite, "heart");
    EXPECT_EQ(s.color, img.color);
    EXPECT_FLOAT_EQ(s.fill, 0.3f);
    EXPECT_EQ(s.fillMethod, engine::FillMethod::Radial);
    EXPECT_TRUE(s.preserveAspect);
    EXPECT_TRUE(s.pressed);
    // A sprite item has a null text pointer and a text item an empty sprite name.
    EXPECT_EQ(s.text, nullptr);
    EXPECT_FALSE(s.clipped);
    const DrawItem& t = list.items[1];
    // The item points at the component itself, not at a copy, so it must not be read after the
    // component is gone.
    EXPECT_EQ(t.text, &txt);
    EXPECT_EQ(t.color, txt.color);
    EXPECT_TRUE(t.sprite.empty());
}

TEST_F(DrawListTest, AHeldButtonSinksWithWhatItCarriesWhileItsHitAreaStays) {
    Node& button = sprite("button", {100, 200}, {200, 100});
    button.addButton();
    Node& icon = sprite(button, "icon", {50, 0}, {40, 40});
    build();
    // Copied by value, since the next build() rewrites the items these pointers lead to.
    Vec2 restButton = itemOf(button)->t, restIcon = itemOf(icon)->t;
    EXPECT_FLOAT_EQ(itemOf(button)->m[0][0], 1);

    button.button()->pressed = true;
    build();
    const DrawItem& held = *itemOf(button);
    EXPECT_LT(held.m[0][0], 1);  // a little smaller about its centre
    EXPECT_FLOAT_EQ(held.m[0][0], held.m[1][1]);
    EXPECT_FLOAT_EQ(held.t.x, restButton.x);
    EXPECT_LT(held.t.y, restButton.y);  // and lower
    EXPECT_LT(itemOf(icon)->t.y, restIcon.y);
    EXPECT_LT(itemOf(icon)->t.x, restIcon.x);  // drawn towards the button's centre
    // The sinking exists in the draw list alone; the node's own transform stays put.
    EXPECT_EQ(button.worldPosition(), Vec3(100, 200, 0));

    button.button()->pressed = false;
    build();
    EXPECT_EQ(itemOf(button)->t, restButton);
}

TEST_F(DrawListTest, MasksClipDescendantsAndNestedMasksIntersect) {
    Node& mask = sprite("mask", {}, {200, 200});
    mask.addMask();
    Node& inside = sprite(mask, "inside", {50, 0});
    Node& edge = sprite(mask, "edge", {140, 0});  // 90..190: partly inside
    sprite(mask, "far", {1000, 0});
    // Spans 0..200 on both axes, so together with the outer mask's -100..100 it leaves 0..100 for
    // what lies below it.
    Node& inner = sprite(mask, "inner", {100, 100}, {200, 200});
    inner.addMask();
    Node& deep = sprite(inner, "deep", {}, {50, 50});
    // As far out as "far", but a sibling of the mask, so it is drawn.
    Node& after = sprite("after", {1000, 0});
    build();

    EXPECT_FALSE(itemOf(mask)->clipped);  // a mask does not clip itself
    expectBox(*itemOf(inside), {-100, -100}, {100, 100});
    expectBox(*itemOf(edge), {-100, -100}, {100, 100});
    EXPECT_EQ(itemOf(*mask.find("far")), nullptr);
    // The inner mask is cut by the outer one but not by itself.
    expectBox(*itemOf(inner), {-100, -100}, {100, 100});
    expectBox(*itemOf(deep), {0, 0}, {100, 100});
    EXPECT_FALSE(itemOf(after)->clipped);  // clipping ends with the mask's subtree
}

TEST_F(DrawListTest, ARotatedMaskClipsToItsBoundingBox) {
    Node& mask = scene.createNode("mask");
    mask.setSize({100, 100});
    mask.setLocalRotation({0, 0, 45});
    mask.addMask();
    Node& child = sprite(mask, "child", {});
    build();
    // Half the diagonal of the 100 x 100 square, about 70.7: clip boxes are axis-aligned, so the
    // turned square is widened to its bounds.
    float h = 50 * std::sqrt(2.0f);
    expectBox(*itemOf(child), {-h, -h}, {h, h});
}

TEST_F(DrawListTest, DisjointNestedMasksHideEverythingBelow) {
    Node& a = scene.createNode("a");
    a.addMask();
    Node& b = a.createChild("b");
    b.setAnchoredPosition({500, 0});
    b.addMask();
    // Lands at 500 - 500 = 0 in the world. Neither mask node has an image, so this is the one item
    // that could appear.
    sprite(b, "lost", {-500, 0});  // inside a, outside b
    build();
    EXPECT_TRUE(list.items.empty());
}

TEST_F(DrawListTest, HiddenMaskGraphicStillClips) {
    Node& mask = sprite("mask", {}, {200, 200});
    mask.addMask().showGraphic = false;
    Node& child = sprite(mask, "child", {});
    Node& far = sprite(mask, "far", {1000, 0});
    build();
    // The mask's picture is hidden, yet the box from its rectangle still applies to its children.
    EXPECT_EQ(itemOf(mask), nullptr);
    expectBox(*itemOf(child), {-100, -100}, {100, 100});
    EXPECT_EQ(itemOf(far), nullptr);

    mask.mask()->setEnabled(false);  // a disabled mask neither clips nor hides
    build();
    EXPECT_NE(itemOf(mask), nullptr);
    EXPECT_FALSE(itemOf(child)->clipped);
    EXPECT_NE(itemOf(far), nullptr);
}

TEST_F(DrawListTest, RebuildingReusesTheItemsStorage) {
    for (int i = 0; i < 20; ++i) sprite("n" + std::to_string(i), {}).addText().text = "t";
    build();
    const DrawItem* storage = list.items.data();
    size_t capacity = list.items.capacity();
    // Drops n3's sprite and text, so 40 items become 38 and n4 moves into slots 6 and 7.
    scene.root().child(3)->setActive(false);
    build();
    EXPECT_EQ(list.items.size(), 38u);
    // The same address and capacity mean that the second build allocated no new array.
    EXPECT_EQ(list.items.data(), storage);
    EXPECT_EQ(list.items.capacity(), capacity);
    EXPECT_EQ(list.items[6].node->name(), "n4");
    EXPECT_EQ(list.items[6].kind, DrawItem::Kind::Sprite);
    // Slot 7 held n3's text before; the reused slot must now point at n4's.
    EXPECT_EQ(list.items[7].text, scene.root().child(4)->text());
}

}  // namespace
