// Live copies: what a copy of a node takes from it as it is now, where its
// references lead, its behaviours' lifecycle, and that it owes the original nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clone.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "support/test_platform.h"

namespace {

using engine::Behaviour;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// Creation and start of each ClonePart in the order they happen. It is shared by the tests, so the
// fixture empties it before each one.
std::vector<std::string> journal;

// Sits on the level's root, outside the arrow that the tests copy, and so serves as a target that
// a copy must go on sharing with the original.
class CloneLevel : public Behaviour {
public:
    int clicks = 0;
    void _OnClick() { ++clicks; }
    static void describe(engine::TypeBuilder<CloneLevel>& t) { t.method("_OnClick", &CloneLevel::_OnClick); }
};

// A part that touches every node it references each frame, so a reference
// left on a freed node shows under the sanitizers.
class ClonePart : public Behaviour {
public:
    Node* self = nullptr;
    Node* tip = nullptr;
    Node* level = nullptr;
    engine::Image* tipImage = nullptr;
    ClonePart* partner = nullptr;
    CloneLevel* levelBehaviour = nullptr;
    // On the arrow this list holds one node inside the copied subtree and one outside it.
    std::vector<Node*> nodes;
    float speed = 1;

    int clicks = 0;      // set by handlers, not a field
    int frames = 0;      // private state: a copy starts from nothing
    // What the last frame found through the references, as one string that a test can compare
    // whole.
    std::string seen;

    void _OnClick() { ++clicks; }

    // clicks, frames and seen are not registered, which lets the tests tell the fields a copy
    // takes over from those that start afresh.
    static void describe(engine::TypeBuilder<ClonePart>& t) {
        t.field("self", &ClonePart::self)
            .field("tip", &ClonePart::tip)
            .field("level", &ClonePart::level)
            .field("tipImage", &ClonePart::tipImage)
            .field("partner", &ClonePart::partner)
            .field("levelBehaviour", &ClonePart::levelBehaviour)
            .field("nodes", &ClonePart::nodes)
            .field("speed", &ClonePart::speed);
        t.method("_OnClick", &ClonePart::_OnClick);
    }

protected:
    void onCreated() override { journal.push_back("created " + node().name()); }
    void onStarted() override { journal.push_back("started " + node().name()); }
    void onFrame() override {
        ++frames;
        // On the template's arrow a frame gives "arrow+ tip- level+ tip plane dot": plus and minus
        // tell whether the node's own active flag is set, and the last word is the sprite of the
        // tip's image.
        seen.clear();
        for (Node* n : {self, tip, level})
            if (n) seen += n->name() + (n->activeSelf() ? "+" : "-") + " ";
        for (Node* n : nodes)
            if (n) seen += n->name() + " ";
        if (tipImage) seen += tipImage->sprite;
    }
};

// Not registered: a copy cannot make one.
class CloneUnregistered : public Behaviour {};

}  // namespace

// The template names these types in its "behaviours", and a copy can create a behaviour only if
// its type is registered.
ENGINE_REGISTER(CloneLevel);
ENGINE_REGISTER(ClonePart);

namespace {

// The arrow is the subtree to copy, with the inactive tip as its one child, and plane is a sibling
// used as the new parent. The arrow's fields refer to nodes, an image, behaviours and a list of
// nodes, with targets on both sides of the subtree's border. Its button has one handler on the
// arrow itself and one on the level's root, so a single click shows which targets were moved to
// the copy and which were kept.
const char* kLevel = R"({
  "name": "level",
  "behaviours": [{"type": "CloneLevel"}],
  "children": [
    {"name": "arrow", "tag": "Arrow", "pos": [10, 20], "size": [10, 50], "pivot": [0.5, 1], "anchor": [0, 1],
     "rotation": [0, 0, 30], "scale": [1, 2, 1],
     "image": {"sprite": "dot", "color": "#FF0000"},
     "button": {"onClick": [{"node": "arrow", "behaviour": "ClonePart", "handler": "_OnClick"},
                            {"behaviour": "CloneLevel", "handler": "_OnClick"}]},
     "trigger": {"PointerDown": []},
     "behaviours": [{"type": "ClonePart", "fields": {
        "self": "arrow", "tip": "arrow/tip", "level": "",
        "tipImage": {"node": "arrow/tip", "component": "image"},
        "partner": {"node": "arrow/tip", "component": "ClonePart"},
        "levelBehaviour": {"component": "CloneLevel"},
        "nodes": ["arrow/tip", "plane"], "speed": 2}}],
     "children": [
       {"name": "tip", "active": false, "tag": "Arrow", "image": {"sprite": "dot"},
        "behaviours": [{"type": "ClonePart", "enabled": false, "fields": {"self": "arrow/tip"}}]}
     ]},
    {"name": "plane", "pos": [300, -400], "size": [600, 800]}
  ]})";

// Gives each test a scene of its own with the level loaded under the root, and direct pointers to
// the arrow and the plane.
class CloneTest : public ::testing::Test {
protected:
    CloneTest() {
        journal.clear();
        tp.resources.files["sprites.json"] = R"({"include": ["sprites/a.json"]})";
        tp.resources.files["sprites/a.json"] = R"({"dot": {"shape": "ellipse", "color": "#FFFFFF"}, "star": {"shape": "ellipse", "color": "#FFFFFF"}})";
        tp.resources.files["level.json"] = kLevel;
        std::string error;
        const engine::Template* t = scene.templates().load("level.json", &error);
        // A fatal assertion cannot be used in a constructor, so a failed load is reported here and
        // the lines below put in substitute nodes. The pointers are then never null, and the test
        // fails by its expectations and the logged error text.
        EXPECT_NE(t, nullptr) << error;
        level = t ? engine::instantiate(*t, scene.root()) : &scene.root().createChild("load failed");
        arrow = level->find("arrow");
        plane = level->find("plane");
        if (!arrow || !plane) arrow = plane = level;
    }

    // The node must carry a ClonePart, since the result is dereferenced unchecked.
    static ClonePart& part(const Node& n) { return *n.behaviour<ClonePart>(); }
    void frame() { scene.frame(1 / 60.f); }

    // Declared before the scene, which is built on its platform, and therefore destroyed after it.
    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};
    Node* level;
    Node* arrow;
    Node* plane;
};

TEST_F(CloneTest, TheCopyTakesTheNodesAsTheyAreNowKeepingTheirLocalPlacement) {
    frame();
    // Steered since the template was copied.
    arrow->setAnchoredPosition({-40, 75});
    // The changes from here on differ from the template, so a copy built from the template instead
    // of the live node would fail the checks.
    arrow->setSize({10, 320});
    // More than a full turn: the copy must keep -400 as it is and not reduce it to -40.
    arrow->setLocalRotation({0, 0, -400});
    arrow->image()->sprite = "star";
    arrow->image()->color = {0, 1, 0, 0.5f};
    arrow->image()->touchTarget = false;
    arrow->button()->setEnabled(false);
    arrow->button()->pressed = true;
    part(*arrow).speed = 7;

    Node* copy = engine::clone(*arrow, *plane, "line0");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "line0");
    EXPECT_EQ(copy->parent(), plane);
    // New children go last; plane was empty, so the index here is 0.
    EXPECT_EQ(copy->siblingIndex(), plane->childCount() - 1);
    EXPECT_EQ(copy->anchoredPosition(), Vec2(-40, 75));
    EXPECT_EQ(copy->size(), Vec2(10, 320));
    // Pivot, anchor, scale and tag were not touched above, so these are still the template's
    // values.
    EXPECT_EQ(copy->pivot(), Vec2(0.5f, 1));
    EXPECT_EQ(copy->anchor(), Vec2(0, 1));
    EXPECT_EQ(copy->rawLocalRotation(), Vec3(0, 0, -400));
    EXPECT_EQ(copy->localScale(), Vec3(1, 2, 1));
    EXPECT_EQ(copy->tag, "Arrow");
    EXPECT_TRUE(copy->activeSelf());

    EXPECT_EQ(copy->image()->sprite, "star");
    EXPECT_EQ(copy->image()->color, (engine::Color{0, 1, 0, 0.5f}));
    EXPECT_FALSE(copy->image()->touchTarget);
    EXPECT_FALSE(copy->button()->enabled());
    EXPECT_FALSE(copy->button()->pressed) << "a press held on the original is not held on the copy";
    EXPECT_TRUE(copy->trigger()->has(engine::TriggerKind::PointerDown)) << "an empty trigger entry still receives";

    ASSERT_EQ(copy->childCount(), 1);
    Node& tip = *copy->child(0);
    EXPECT_EQ(tip.name(), "tip");
    EXPECT_FALSE(tip.activeSelf());
    EXPECT_EQ(tip.tag, "Arrow");

    // The original is untouched.
    EXPECT_EQ(arrow->name(), "arrow");
    // The copy went under plane, so the arrow must still have just its tip.
    EXPECT_EQ(arrow->childCount(), 1);
    EXPECT_EQ(part(*arrow).speed, 7);
}

// Checks one rule on each kind of reference: a target inside the copied subtree is replaced by its
// counterpart in the copy, and a target outside it stays the same.
TEST_F(CloneTest, ReferencesInsideTheCopyLeadToTheCopyAndOthersStay) {
    ClonePart& original = part(*arrow);
    original.speed = 7;
    // No frame has run, so 99 could reach the copy only by being copied.
    original.frames = 99;
    Node* copy = engine::clone(*arrow, *plane);
    ASSERT_NE(copy, nullptr);
    Node& tip = *copy->child(0);
    ClonePart& p = part(*copy);
    ASSERT_NE(&p, &original);

    EXPECT_EQ(p.self, copy);
    EXPECT_EQ(p.tip, &tip);
    EXPECT_EQ(p.tipImage, tip.image());
    EXPECT_EQ(p.partner, &part(tip));
    EXPECT_EQ(p.level, level) << "outside the copied subtree: kept";
    EXPECT_EQ(p.levelBehaviour, level->behaviour<CloneLevel>());
    // The list is translated element by element and keeps its order: the tip becomes the copy's
    // tip, and plane stays.
    EXPECT_EQ(p.nodes, (std::vector<Node*>{&tip, plane}));
    EXPECT_FLOAT_EQ(p.speed, 7);
    EXPECT_EQ(p.frames, 0) << "only registered fields are copied";
    // The rule holds below the top of the copy too: the tip's reference to itself leads to the new
    // tip.
    EXPECT_EQ(part(tip).self, &tip);
    EXPECT_FALSE(part(tip).enabled()) << "stored disabled, copied disabled";
}

TEST_F(CloneTest, TemplateBindingsAreCopiedAndListenersAddedInCodeAreNot) {
    int codeClicks = 0;
    arrow->button()->onClick.add(nullptr, [&] { ++codeClicks; });
    Node* copy = engine::clone(*arrow, *plane);
    ASSERT_NE(copy, nullptr);
    // The two bindings from the template; the listener added in code would make it three.
    EXPECT_EQ(copy->button()->onClick.size(), 2u);

    // One click runs both bindings. The first was moved to the copy's own ClonePart, so the
    // arrow's count stays 0, and the second still reaches the root's CloneLevel.
    copy->button()->onClick.invoke();
    EXPECT_EQ(part(*copy).clicks, 1) << "the copy's own handler";
    EXPECT_EQ(part(*arrow).clicks, 0);
    EXPECT_EQ(level->behaviour<CloneLevel>()->clicks, 1) << "a handler outside the copy is still called";
    EXPECT_EQ(codeClicks, 0);

    // What the original holds now is what a later copy gets.
    arrow->button()->onClick.removeAll();
    // The template still lists two handlers, so an empty list shows that bindings are taken from
    // the live button.
    Node* bare = engine::clone(*arrow, *plane);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->button()->onClick.empty());
}

TEST_F(CloneTest, TheCopysBehavioursAreCreatedAtOnceAndStartAtTheNextFrame) {
    // Lets the original level be created and started first, so that after the clearing the journal
    // holds the copy's entries alone.
    frame();
    journal.clear();
    Node* copy = engine::clone(*arrow, *plane, "line0");
    ASSERT_NE(copy, nullptr);
    // No frame has run since the copy was made, so onCreated was called inside clone itself.
    EXPECT_EQ(journal, (std::vector<std::string>{"created line0"})) << "the inactive tip waits";
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"created line0", "started line0"}));
    // The start and the first onFrame fall in the same frame.
    EXPECT_EQ(part(*copy).frames, 1);

    copy->child(0)->setActive(true);
    // Activation creates the waiting behaviour at once, without a frame.
    EXPECT_EQ(journal.back(), "created tip");
    frame();
    EXPECT_EQ(journal.back(), "created tip") << "its behaviour is stored disabled: no start";

    // Under an inactive parent creation waits for activation.
    journal.clear();
    plane->setActive(false);
    // The copy's own active flag is on, as on the arrow; it is the inactive parent that holds its
    // creation back.
    Node* hidden = engine::clone(*arrow, *plane, "line1");
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(journal.empty());
    plane->setActive(true);
    // The earlier copy line0 also lies under plane, but it was created before, so switching plane
    // back on adds no second entry for it. The new copy's tip is inactive itself and goes on
    // waiting.
    EXPECT_EQ(journal, (std::vector<std::string>{"created line1"}));
}

// The copy runs on after the original is freed. Its onFrame follows its references each time, so
// one still leading into the old arrow would read freed memory.
TEST_F(CloneTest, DestroyingTheOriginalLeavesTheCopyWhole) {
    frame();
    Node* copy = engine::clone(*arrow, *plane, "line0");
    ASSERT_NE(copy, nullptr);
    int beforeClicks = level->behaviour<CloneLevel>()->clicks;
    engine::destroy(arrow);
    frame();  // the original is freed at the end of this frame
    // Confirms that the arrow is really gone before the copy is tested further.
    ASSERT_EQ(level->find("arrow"), nullptr);
    frame();
    frame();

    ClonePart& p = part(*copy);
    EXPECT_EQ(p.seen, "line0+ tip- level+ tip plane dot");
    // Counts the frame that freed the original and the two after it; the frame at the top of the
    // test ran before the copy existed.
    EXPECT_EQ(p.frames, 3);
    copy->button()->onClick.invoke();
    EXPECT_EQ(p.clicks, 1);
    EXPECT_EQ(level->behaviour<CloneLevel>()->clicks, beforeClicks + 1);
    // A copy of the copy is as good.
    Node* again = engine::clone(*copy, *plane, "line1");
    ASSERT_NE(again, nullptr);
    // seen is not copied, so the new copy needs a frame of its own to fill it.
    frame();
    EXPECT_EQ(part(*again).seen, "line1+ tip- level+ tip plane dot");
    EXPECT_TRUE(tp.log.errors.empty());
}

// The new parent lies inside the subtree being copied. If the copy were met again while the
// children are walked, it would be copied into itself.
TEST_F(CloneTest, ACopyUnderItsOwnSubtreeCopiesTheSubtreeOnce) {
    Node& tip = *arrow->child(0);
    Node* copy = engine::clone(*arrow, tip, "inner");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &tip);
    ASSERT_EQ(copy->childCount(), 1);
    // The chain ends here: arrow, tip, inner, and inner's own tip, which has no children.
    EXPECT_EQ(copy->child(0)->childCount(), 0) << "the copy itself is not copied";
    // The tip is inactive, so the copy's behaviour has not been created yet, but its references
    // are already set.
    EXPECT_EQ(part(*copy).tip, copy->child(0));
}

TEST_F(CloneTest, WhatIsBeingDestroyedIsLeftOutAndCannotBeCopied) {
    // destroy marks the node, and the memory is freed at the end of a frame. No frame runs in this
    // test, so the marked nodes can still be used below.
    engine::destroy(arrow->child(0));
    Node* copy = engine::clone(*arrow, *plane);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->childCount(), 0);
    ClonePart& p = part(*copy);
    EXPECT_EQ(p.tip, nullptr) << "references to what is left out come out empty";
    EXPECT_EQ(p.tipImage, nullptr);
    EXPECT_EQ(p.partner, nullptr);
    // The list keeps its length: the tip that was left out becomes a null in its place, so plane
    // stays at index 1.
    EXPECT_EQ(p.nodes, (std::vector<Node*>{nullptr, plane}));

    engine::destroy(arrow);
    EXPECT_EQ(engine::clone(*arrow, *plane), nullptr);
    // Exactly one error, which shows that leaving out the destroyed tip earlier was not reported
    // as one.
    ASSERT_EQ(tp.log.errors.size(), 1u);
    EXPECT_EQ(tp.log.errors[0], "cannot copy level/arrow: it is being destroyed");

    // A copy made under a node on its way out goes with it.
    Node& extra = level->createChild("extra");
    engine::destroy(plane);
    Node* doomed = engine::clone(extra, *plane);
    // Unlike copying a node that is being destroyed, copying under such a parent succeeds, and the
    // copy is marked from the start.
    ASSERT_NE(doomed, nullptr);
    EXPECT_TRUE(doomed->markedForDestroy());
    // Still the one error from before: this case logs nothing.
    EXPECT_EQ(tp.log.errors.size(), 1u);
}

TEST_F(CloneTest, ABehaviourOfAnUnregisteredTypeIsLeftOutWithAnError) {
    // Added to the live node, which needs no registration; the copy has to create it by type, and
    // does.
    arrow->addBehaviour<CloneUnregistered>();
    Node* copy = engine::clone(*arrow, *plane);
    ASSERT_NE(copy, nullptr);
    // The arrow now has two behaviours, and the copy has just the ClonePart.
    ASSERT_EQ(copy->behaviours().size(), 1u);
    // The rest of the copying goes on after the error, and references are still set.
    EXPECT_NE(part(*copy).self, nullptr);
    ASSERT_EQ(tp.log.errors.size(), 1u);
    EXPECT_EQ(tp.log.errors[0], "copy of level/arrow: a behaviour of an unregistered type is left out");
}

// Puts many components on one node, changes their settings, and compares the copy's settings one
// by one.
TEST_F(CloneTest, EveryComponentKeepsItsSettings) {
    Node& n = plane->createChild("all");
    Node& content = n.createChild("content");
    auto& text = n.addText();
    text.text = "hi";
    text.fontSize = 20;
    text.color = {1, 0, 0, 1};
    text.align = engine::TextAlign::Left;
    text.valign = engine::TextVAlign::Top;
    text.bold = true;
    text.outlineWidth = 3;
    text.outlineColor = {0, 0, 1, 1};
    auto& mask = n.addMask();
    mask.showGraphic = false;
    mask.shape = engine::MaskShape::Ellipse;
    mask.setEnabled(false);
    auto& grid = n.addGrid();
    // The grid's numbers run from 1 to 9 without a repeat, so two fields swapped in copying would
    // show.
    grid.paddingLeft = 1, grid.paddingRight = 2, grid.paddingTop = 3, grid.paddingBottom = 4;
    grid.cellSize = {5, 6};
    grid.spacing = {7, 8};
    grid.startAxis = engine::GridAxis::Vertical;
    grid.constraint = engine::GridConstraint::FixedRows;
    grid.constraintCount = 9;
    auto& scroll = n.addScroll();
    // The content lies inside the copied subtree and the viewport outside it, so the scroll view's
    // references test both halves of the rule for references.
    scroll.content = &content;
    scroll.viewport = plane;
    scroll.horizontal = false;
    auto& anim = n.addAnimation();
    anim.clips.push_back({"bob", {{0, {1, 2}, {}, {1, 1, 1}}, {1, {3, 4}, {}, {2, 2, 1}}}, false});
    // The copy takes over the state of playback as well as the clips: the same clip under way, at
    // the same 0.5.
    anim.play("bob");
    anim.clipTime = 0.5f;
    auto& audio = n.addAudio();
    audio.clip = "tap";
    audio.loop = true;
    audio.volume = 0.25f;
    n.addDrag().moveNode = false;
    n.addSwipe().continuous = true;
    n.addTap().setEnabled(false);
    auto& pinch = n.addPinch();
    pinch.scaleNode = true;
    pinch.minScale = 0.5f;
    pinch.maxScale = 3;
    pinch.reportClosing = false;
    pinch.reportSpreading = false;

    Node* copy = engine::clone(n, *level);
    ASSERT_NE(copy, nullptr);
    const engine::Text& t = *copy->text();
    EXPECT_EQ(t.text, "hi");
    EXPECT_FLOAT_EQ(t.fontSize, 20);
    EXPECT_EQ(t.color, text.color);
    EXPECT_EQ(t.align, engine::TextAlign::Left);
    EXPECT_EQ(t.valign, engine::TextVAlign::Top);
    EXPECT_TRUE(t.bold);
    EXPECT_FLOAT_EQ(t.outlineWidth, 3);
    EXPECT_EQ(t.outlineColor, text.outlineColor);
    EXPECT_FALSE(copy->mask()->showGraphic);
    EXPECT_EQ(copy->mask()->shape, engine::MaskShape::Ellipse);
    EXPECT_FALSE(copy->mask()->enabled());
    const engine::GridLayout& g = *copy->grid();
    EXPECT_EQ((std::vector<float>{g.paddingLeft, g.paddingRight, g.paddingTop, g.paddingBottom}),
              (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(g.cellSize, Vec2(5, 6));
    EXPECT_EQ(g.spacing, Vec2(7, 8));
    EXPECT_EQ(g.startAxis, engine::GridAxis::Vertical);
    EXPECT_EQ(g.constraint, engine::GridConstraint::FixedRows);
    EXPECT_EQ(g.constraintCount, 9);
    // The copy's own child of that name, not the original's content.
    EXPECT_EQ(copy->scroll()->content.get(), copy->find("content"));
    EXPECT_EQ(copy->scroll()->viewport.get(), plane);
    EXPECT_FALSE(copy->scroll()->horizontal);
    // Was not set above, so turning horizontal off must not have carried over to it.
    EXPECT_TRUE(copy->scroll()->vertical);
    ASSERT_EQ(copy->animation()->clips.size(), 1u);
    EXPECT_EQ(copy->animation()->clips[0].keys.size(), 2u);
    EXPECT_EQ(copy->animation()->playing, "bob");
    EXPECT_FLOAT_EQ(copy->animation()->clipTime, 0.5f);
    EXPECT_EQ(copy->audio()->clip, "tap");
    EXPECT_TRUE(copy->audio()->loop);
    EXPECT_FLOAT_EQ(copy->audio()->volume, 0.25f);
    EXPECT_FALSE(copy->audio()->isPlaying());
    EXPECT_FALSE(copy->drag()->moveNode);
    EXPECT_TRUE(copy->swipe()->continuous);
    EXPECT_FALSE(copy->tap()->enabled());
    const engine::PinchHandle& p = *copy->pinch();
    EXPECT_TRUE(p.scaleNode);
    EXPECT_FLOAT_EQ(p.minScale, 0.5f);
    EXPECT_FLOAT_EQ(p.maxScale, 3);
    EXPECT_FALSE(p.reportClosing);
    EXPECT_FALSE(p.reportSpreading);
    EXPECT_EQ(copy->image(), nullptr) << "no component the original lacks";
    EXPECT_EQ(copy->button(), nullptr);
}

}  // namespace
