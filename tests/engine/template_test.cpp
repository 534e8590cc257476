// Templates: loading and checking JSON, includes, references, bindings and
// the copy's lifecycle.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "engine/template_tree.h"
#include "platform/host/folder_resources.h"
#include "platform/host/worker_threads.h"
#include "support/test_platform.h"

namespace {

using engine::Behaviour;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

enum class Mood { Calm, Angry };

}  // namespace

// Names pair with the values by position: "Calm" is Mood::Calm. The list also appears in the error
// for a name it lacks, as in "expected one of Calm, Angry".
ENGINE_ENUM_NAMES(Mood, "Calm", "Angry");

namespace {

// What the test behaviours saw, in order.
std::vector<std::string> journal;

// Each callback adds one line to the shared journal, the event and then the node's name, such as
// "created root". Comparing the whole journal checks the order across nodes as well as the
// presence of each callback.
class Journaled : public Behaviour {
protected:
    void note(const std::string& what) { journal.push_back(what + " " + node().name()); }
    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onDisabled() override { note("disabled"); }
    void onStarted() override { note("started"); }
};

// The behaviour that other behaviours point at. Its hits value tells a test whether the fields
// from the template were set by the time something looked.
class TplPeer : public Journaled {
public:
    int hits = 0;
    // describe() pairs the key used in a template with the member it sets; a key not listed here
    // fails the load, as the UnknownField case shows.
    static void describe(engine::TypeBuilder<TplPeer>& t) { t.field("hits", &TplPeer::hits); }
};

// Adds nothing to TplPeer but a type of its own, to show that a TplPeer* field accepts a derived
// behaviour.
class TplPeerPlus : public TplPeer {
public:
    static void describe(engine::TypeBuilder<TplPeerPlus>&) {}
};

// Has a field of each kind the templates below set: plain values, an enum, vectors, a colour, a
// node, a component, another behaviour, a template and lists.
class TplProbe : public Journaled {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Mood mood = Mood::Calm;
    Vec2 point;
    Vec3 vec;
    engine::Color tint;
    Node* target = nullptr;
    engine::Text* caption = nullptr;
    TplPeer* peer = nullptr;
    engine::TemplateRef next;
    std::vector<int> numbers;
    std::vector<Node*> targets;

    // Not given to describe(), so a template cannot set these three; the handlers write them for
    // the tests to read.
    int clicks = 0;
    engine::Gesture lastGesture;
    float lastPinch = 0;

    // The parameter decides where a handler can be bound. One without a parameter also fits events
    // that pass a gesture, which is then dropped, while a handler that takes a gesture is refused
    // on a click.
    void _OnClick() { ++clicks; }
    void _OnDrag(const engine::Gesture& g) { lastGesture = g; }
    void _OnPinch(const engine::Pinch& p) { lastPinch = p.delta; }
    // Takes an int, which PointerUp does not pass: the IntHandlerOnTrigger case expects that
    // binding to be refused.
    void _OnCount(int n) { count = n; }

    static void describe(engine::TypeBuilder<TplProbe>& t) {
        t.field("flag", &TplProbe::flag)
            .field("count", &TplProbe::count)
            .field("speed", &TplProbe::speed)
            .field("label", &TplProbe::label)
            .field("mood", &TplProbe::mood)
            .field("point", &TplProbe::point)
            .field("vec", &TplProbe::vec)
            .field("tint", &TplProbe::tint)
            .field("target", &TplProbe::target)
            .field("caption", &TplProbe::caption)
            .field("peer", &TplProbe::peer)
            .field("next", &TplProbe::next)
            .field("numbers", &TplProbe::numbers)
            .field("targets", &TplProbe::targets);
        // A handler is found by the name given here, so a binding to "_OnNothing" fails when the
        // template loads, not when the event fires.
        t.method("_OnClick", &TplProbe::_OnClick)
            .method("_OnDrag", &TplProbe::_OnDrag)
            .method("_OnPinch", &TplProbe::_OnPinch)
            .method("_OnCount", &TplProbe::_OnCount);
    }

protected:
    // The base goes first so that "created" comes before "sees peer" in the journal. The second
    // note records the peer's hits at this moment, which shows whether the peer's fields were
    // filled in before the callbacks began; without a peer it is left out.
    void onCreated() override {
        Journaled::onCreated();
        if (peer) note("sees peer hits=" + std::to_string(peer->hits));
    }
};

// Declares what its template must hold: checked when the template loads.
class TplWired : public Behaviour {
public:
    // hero and steps are filled from the template's fields; boat, sail and heroFace are looked up
    // by path instead. Nothing is demanded of speed, so leaving it out is no fault and it stays 1.
    Node* hero = nullptr;
    std::vector<Node*> steps;
    float speed = 1;
    Node* boat = nullptr;
    engine::Image* sail = nullptr;
    engine::Image* heroFace = nullptr;
    static void describe(engine::TypeBuilder<TplWired>& t) {
        using K = engine::ComponentKind;
        // needs() lists components the node must carry. In a list the demand holds for the
        // elements: when the second node of steps has no image, the load reports "steps[1] image".
        t.field("hero", &TplWired::hero).needs(K::Drag, K::Image);
        t.field("steps", &TplWired::steps).needs(K::Image);
        t.field("speed", &TplWired::speed);
        // The path starts at the behaviour's own node. A missing node is reported by its path, a
        // missing component by path and kind, such as "boat button".
        t.find("boat", &TplWired::boat).needs(K::Button);
        t.find("boat/sail", &TplWired::sail);
        // @hero starts at the node the hero field names and #0 takes its first child, so hero
        // "girl" gives the image of girl's child "face". With hero unset, the report names hero
        // alone and not this lookup.
        t.find("@hero/#0", &TplWired::heroFace);
    }
};

// Made by the compile that checks a field of TplPeer's type against it: the
// hook tells a test how far that compile has come.
class TplSignal : public TplPeer {
public:
    // Static, hence shared by all tests in the program: a test that sets it must empty it again
    // before what it captures goes out of scope.
    static inline std::function<void()> made;
    TplSignal() {
        // An empty std::function throws when called, so the hook is tested first; objects made
        // while no test has set it do nothing here.
        if (made) made();
    }
    static void describe(engine::TypeBuilder<TplSignal>&) {}
};

ENGINE_REGISTER(TplPeer);
ENGINE_REGISTER(TplPeerPlus);
ENGINE_REGISTER(TplSignal);
ENGINE_REGISTER(TplProbe);
ENGINE_REGISTER(TplWired);

// Two sprites in two files, so that a test can name one from each: "boat" is in the first, "sail"
// in the second.
const std::map<std::string, std::string> kCatalogue = {
    {"sprites.json", R"({"include": ["sprites/a.json", "sprites/b.json"]})"},
    {"sprites/a.json", R"({"boat": {"emoji": "x"}})"},
    {"sprites/b.json", R"({"sail": {"shape": "ellipse", "color": "#FFFFFF"}})"},
};

class TemplateTest : public ::testing::Test {
protected:
    // The journal outlives a test, so lines left by an earlier one are dropped before this one
    // copies any template.
    TemplateTest() {
        journal.clear();
        tp.resources.files = kCatalogue;
    }

    void file(const std::string& path, const std::string& text) { tp.resources.files[path] = text; }

    // The template stays with the scene's cache. A failure is recorded with its text but does not
    // stop the test, so the caller has to cope with null.
    const engine::Template* load(const std::string& path) {
        std::string error;
        const engine::Template* t = scene.templates().load(path, &error);
        EXPECT_NE(t, nullptr) << error;
        return t;
    }

    // A failed load gives an empty stand-in, so the test fails without crashing.
    Node& copy(const std::string& path, Node* parent = nullptr) {
        const engine::Template* t = load(path);
        if (!t) return scene.root().createChild("load failed");
        return *engine::instantiate(*t, parent ? *parent : scene.root());
    }

    // scene is built from tp, so tp must be declared first and is destroyed last.
    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};
};

TEST_F(TemplateTest, EveryNodeAndComponentKeyReachesTheCopy) {
    file("t.json", R"({
      "name": "level", "tag": "root",
      "children": [
        {"name": "boat", "active": false, "tag": "ship", "pos": [10, -20], "size": [300, 200],
         "pivot": [0, 1], "anchor": [1, 0], "rotation": [10, 180, 30], "scale": [2, 3, 4],
         "image": {"sprite": "boat", "color": "#FF000080", "enabled": false, "touch": false, "fill": 0.5,
                   "fillMethod": "Radial", "preserveAspect": true},
         "text": {"text": "Hi", "size": 30, "color": [0, 0.5, 1, 1], "align": "Right", "valign": "Bottom",
                  "bold": true, "outline": 2, "outlineColor": "#00FF00", "enabled": false},
         "mask": {"enabled": false, "showGraphic": false},
         "grid": {"padding": [1, 2, 3, 4], "cellSize": [50, 60], "spacing": [5, 6], "startAxis": "Vertical",
                  "constraint": "FixedRows", "constraintCount": 3},
         "audio": {"clip": "tap", "loop": true, "playOnCreate": true, "volume": 0.5},
         "animation": {"playing": "bob", "clips": [{"name": "bob", "loop": false,
                       "keys": [{"time": 0.5, "pos": [1, 2], "rotation": 45, "scale": 2}]}]}},
        {"name": "z", "rotation": 90, "scale": 2, "image": {"sprite": "sail"}},
        {"name": "xy", "scale": [2, 3]},
        {"name": "handles", "button": {"enabled": false}, "drag": {"enabled": false, "moveNode": false},
         "swipe": {"continuous": true}, "tap": {"enabled": false},
         "pinch": {"scaleNode": true, "minScale": 0.5, "maxScale": 2, "closing": false, "spreading": false,
                   "magnitude": true},
         "trigger": {"PointerDown": [], "Swipe": []}},
        {"name": "list", "scroll": {"content": "list/content", "viewport": "", "horizontal": false},
         "children": [{"name": "content"}]}
      ]})");
    Node& root = copy("t.json");
    EXPECT_EQ(root.name(), "level");
    EXPECT_EQ(root.tag, "root");
    EXPECT_EQ(root.parent(), &scene.root());
    // The template gives the root no size or pivot, so these are the node's defaults: 100 x 100
    // about its centre.
    EXPECT_EQ(root.size(), Vec2(100, 100));
    EXPECT_EQ(root.pivot(), Vec2(0.5f, 0.5f));

    Node& boat = *root.find("boat");
    EXPECT_FALSE(boat.activeSelf());
    EXPECT_EQ(boat.tag, "ship");
    EXPECT_EQ(boat.anchoredPosition(), Vec2(10, -20));
    EXPECT_EQ(boat.size(), Vec2(300, 200));
    EXPECT_EQ(boat.pivot(), Vec2(0, 1));
    EXPECT_EQ(boat.anchor(), Vec2(1, 0));
    EXPECT_EQ(boat.rawLocalRotation(), Vec3(10, 180, 30));
    EXPECT_EQ(boat.localScale(), Vec3(2, 3, 4));

    const engine::Image& img = *boat.image();
    EXPECT_EQ(img.sprite, "boat");
    // The last pair of the hex colour is alpha: 80 in hexadecimal is 128. A colour written without
    // it is opaque, with alpha 255.
    EXPECT_EQ(img.color, engine::Color::rgba8(255, 0, 0, 128));
    EXPECT_FALSE(img.enabled());
    EXPECT_FALSE(img.touchTarget);
    EXPECT_FLOAT_EQ(img.fillAmount, 0.5f);
    EXPECT_EQ(img.fillMethod, engine::FillMethod::Radial);
    EXPECT_TRUE(img.preserveAspect);

    const engine::Text& text = *boat.text();
    EXPECT_EQ(text.text, "Hi");
    EXPECT_FLOAT_EQ(text.fontSize, 30);
    EXPECT_EQ(text.color, (engine::Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(text.align, engine::TextAlign::Right);
    EXPECT_EQ(text.valign, engine::TextVAlign::Bottom);
    EXPECT_TRUE(text.bold);
    EXPECT_FLOAT_EQ(text.outlineWidth, 2);
    EXPECT_EQ(text.outlineColor, engine::Color::rgba8(0, 255, 0));
    EXPECT_FALSE(text.enabled());

    EXPECT_FALSE(boat.mask()->enabled());
    EXPECT_FALSE(boat.mask()->showGraphic);

    const engine::GridLayout& grid = *boat.grid();
    // The four paddings are given in the order left, right, top, bottom.
    EXPECT_EQ((std::vector<float>{grid.paddingLeft, grid.paddingRight, grid.paddingTop, grid.paddingBottom}),
              (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(grid.cellSize, Vec2(50, 60));
    EXPECT_EQ(grid.spacing, Vec2(5, 6));
    EXPECT_EQ(grid.startAxis, engine::GridAxis::Vertical);
    EXPECT_EQ(grid.constraint, engine::GridConstraint::FixedRows);
    EXPECT_EQ(grid.constraintCount, 3);

    const engine::AudioSource& audio = *boat.audio();
    EXPECT_EQ(audio.clip, "tap");
    EXPECT_TRUE(audio.loop);
    EXPECT_TRUE(audio.playOnCreate);
    EXPECT_FLOAT_EQ(audio.volume, 0.5f);

    const engine::AnimationPlayer& anim = *boat.animation();
    EXPECT_EQ(anim.playing, "bob");
    ASSERT_EQ(anim.clips.size(), 1u);
    EXPECT_EQ(anim.clips[0].name, "bob");
    EXPECT_FALSE(anim.clips[0].loop);
    ASSERT_EQ(anim.clips[0].keys.size(), 1u);
    EXPECT_FLOAT_EQ(anim.clips[0].keys[0].time, 0.5f);
    EXPECT_EQ(anim.clips[0].keys[0].position, Vec2(1, 2));
    // A rotation given as one number turns about z, and a scale given as one number applies to x
    // and y and leaves z at 1.
    EXPECT_EQ(anim.clips[0].keys[0].rotation, Vec3(0, 0, 45));
    EXPECT_EQ(anim.clips[0].keys[0].scale, Vec3(2, 2, 1));
    // The single key names position, rotation and scale, so the clip animates all three; a clip
    // whose keys leave some out is tested below.
    EXPECT_TRUE(anim.clips[0].animatesPosition && anim.clips[0].animatesRotation && anim.clips[0].animatesScale);

    EXPECT_EQ(root.find("z")->image()->sprite, "sail");  // from the second catalogue file
    EXPECT_EQ(root.find("z")->rawLocalRotation(), Vec3(0, 0, 90));
    EXPECT_EQ(root.find("z")->localScale(), Vec3(2, 2, 1));
    EXPECT_EQ(root.find("xy")->localScale(), Vec3(2, 3, 1));

    Node& handles = *root.find("handles");
    EXPECT_FALSE(handles.button()->enabled());
    EXPECT_FALSE(handles.drag()->enabled());
    EXPECT_FALSE(handles.drag()->moveNode);
    EXPECT_TRUE(handles.swipe()->continuous);
    EXPECT_FALSE(handles.tap()->enabled());
    const engine::PinchHandle& pinch = *handles.pinch();
    EXPECT_TRUE(pinch.scaleNode);
    EXPECT_FLOAT_EQ(pinch.minScale, 0.5f);
    EXPECT_FLOAT_EQ(pinch.maxScale, 2);
    EXPECT_FALSE(pinch.reportClosing);
    EXPECT_FALSE(pinch.reportSpreading);
    EXPECT_TRUE(pinch.reportMagnitude);
    // Listed kinds get their entry even without bindings; others none.
    EXPECT_TRUE(handles.trigger()->has(engine::TriggerKind::PointerDown));
    EXPECT_TRUE(handles.trigger()->has(engine::TriggerKind::Swipe));
    EXPECT_FALSE(handles.trigger()->has(engine::TriggerKind::Drag));

    Node& list = *root.find("list");
    EXPECT_FALSE(list.scroll()->horizontal);
    // Node paths are read from the template's root, not from the node that holds them: the list's
    // own content is "list/content", and "" is the root.
    EXPECT_EQ(list.scroll()->content, list.find("content"));
    EXPECT_EQ(list.scroll()->viewport, &root);
    // Keys not given keep the component's defaults.
    EXPECT_TRUE(list.scroll()->vertical);
    EXPECT_EQ(list.image(), nullptr);
}

TEST_F(TemplateTest, AClipAnimatesWhatItsKeysName) {
    file("t.json", R"({"name": "crab", "pos": [40, 5], "animation": {"playing": "scuttle", "clips": [{"name": "scuttle",
                        "keys": [{"time": 0, "scale": [1, 1]}, {"time": 0.4, "scale": [1.1, 0.9]}]}]}})");
    Node& crab = copy("t.json");
    const engine::AnimationPlayer::Clip& clip = crab.animation()->clips[0];
    EXPECT_FALSE(clip.animatesPosition);
    EXPECT_FALSE(clip.animatesRotation);
    EXPECT_TRUE(clip.animatesScale);
    // Half way from the key at 0 to the key at 0.4: y has gone half way from 1 to 0.9, which is
    // 0.95. Position has no key, so the node keeps the 40, 5 from its template.
    scene.frame(0.2f);
    EXPECT_EQ(crab.anchoredPosition(), Vec2(40, 5));
    EXPECT_NEAR(crab.localScale().y, 0.95f, 1e-4f);
}

TEST_F(TemplateTest, EveryFieldKindIsSetAndReferencesPointIntoTheirOwnCopy) {
    file("other.json", R"({"name": "other"})");
    file("t.json", R"({
      "name": "root",
      "behaviours": [{"type": "TplProbe", "fields": {
        "flag": true, "count": -7, "speed": 2, "label": "hey", "mood": "Angry", "point": [1.5, 2],
        "vec": [1, 2], "tint": [0, 0.25, 0.5, 1],
        "target": "#1/deep", "caption": {"node": "a", "component": "text"},
        "peer": {"node": "b", "component": "TplPeer"}, "next": {"template": "other.json"},
        "numbers": [1, 2, 3], "targets": ["a", "", "b/#0"]}}],
      "children": [
        {"name": "a", "text": {"text": "cap"}},
        {"name": "b", "behaviours": [{"type": "TplPeer", "fields": {"hits": 5}}], "children": [{"name": "deep"}]}
      ]})");
    // Two copies of one template: a reference that pointed into the template or into the other
    // copy would fail one of the comparisons in the loop.
    Node& first = copy("t.json");
    Node& second = copy("t.json");
    for (Node* root : {&first, &second}) {
        auto* p = root->behaviour<TplProbe>();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->flag);
        EXPECT_EQ(p->count, -7);
        EXPECT_FLOAT_EQ(p->speed, 2);
        EXPECT_EQ(p->label, "hey");
        EXPECT_EQ(p->mood, Mood::Angry);
        EXPECT_EQ(p->point, Vec2(1.5f, 2));
        EXPECT_EQ(p->vec, Vec3(1, 2, 0));
        EXPECT_EQ(p->tint, (engine::Color{0, 0.25f, 0.5f, 1}));
        // In "#1/deep", #1 is the second child, b, counted from zero, and "deep" is then found by
        // name.
        EXPECT_EQ(p->target, root->findPath("b/deep"));
        EXPECT_EQ(p->caption, root->find("a")->text());
        EXPECT_EQ(p->peer, root->find("b")->behaviour<TplPeer>());
        EXPECT_EQ(p->peer->hits, 5);
        EXPECT_EQ(p->next.path, "other.json");
        // The reference leads to the same cached object that a load by path gives.
        EXPECT_EQ(p->next.get(), load("other.json"));
        EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
        // The empty path is the root itself, and "b/#0" mixes a name with an index.
        EXPECT_EQ(p->targets, (std::vector<Node*>{root->find("a"), root, root->findPath("b/deep")}));
    }
}

// The field is declared as TplPeer* and the node has a TplPeerPlus. The opposite, a behaviour that
// is not a TplPeer, is the BehaviourOfTheWrongType case.
TEST_F(TemplateTest, ABehaviourFieldTakesADerivedType) {
    file("t.json", R"({"behaviours": [{"type": "TplProbe", "fields": {"peer": {"node": "p", "component": "TplPeerPlus"}}}],
                       "children": [{"name": "p", "behaviours": [{"type": "TplPeerPlus"}]}]})");
    Node& root = copy("t.json");
    EXPECT_EQ(root.behaviour<TplProbe>()->peer, root.find("p")->behaviour<TplPeerPlus>());
}

TEST_F(TemplateTest, IncludesCopyAnotherFileWithOverridesAndTheirOwnPaths) {
    // The target and caption paths start at the panel's own root, so they work unchanged wherever
    // the panel is included.
    file("ui/panel.json", R"({
      "name": "Panel", "pos": [5, 5],
      "behaviours": [{"type": "TplProbe", "fields": {"target": "Inner", "caption": {"node": "Inner", "component": "text"}}}],
      "children": [{"name": "Inner", "text": {"text": "in"}}]})");
    file("ui/wrap.json", R"({"include": "ui/panel.json", "name": "Wrapped", "active": false})");
    // Paths in an including file see the names as overridden, so "P2/Inner" works although
    // panel.json calls its root Panel. "#2/#0" and "Wrapped/Inner" are two ways to the same node.
    file("main.json", R"({
      "name": "main",
      "behaviours": [{"type": "TplProbe", "fields": {"target": "P2/Inner", "targets": ["Panel", "P2", "#2/#0", "Wrapped/Inner"]}}],
      "children": [
        {"include": "ui/panel.json"},
        {"include": "ui/panel.json", "name": "P2", "active": false, "pos": [1, 2]},
        {"include": "ui/wrap.json", "pos": [9, 9]}
      ]})");
    Node& main = copy("main.json");
    ASSERT_EQ(main.childCount(), 3);
    Node& panel = *main.child(0);
    Node& p2 = *main.child(1);
    Node& wrapped = *main.child(2);
    EXPECT_EQ(panel.name(), "Panel");
    EXPECT_EQ(panel.anchoredPosition(), Vec2(5, 5));
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(p2.name(), "P2");
    EXPECT_EQ(p2.anchoredPosition(), Vec2(1, 2));
    EXPECT_FALSE(p2.activeSelf());
    // Overrides nest: the outer pos, the inner name and active flag.
    EXPECT_EQ(wrapped.name(), "Wrapped");
    // wrap.json gives no pos, so on its own it would keep the panel's 5, 5; the outermost include
    // has the last word with 9, 9.
    EXPECT_EQ(wrapped.anchoredPosition(), Vec2(9, 9));
    EXPECT_FALSE(wrapped.activeSelf());

    // One template in three places: the probe in each copy must find the Inner beneath itself and
    // not that of a neighbour.
    for (Node* p : {&panel, &p2, &wrapped}) {
        auto* probe = p->behaviour<TplProbe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->target, p->find("Inner")) << p->name();
        EXPECT_EQ(probe->caption, p->find("Inner")->text()) << p->name();
    }
    auto* outer = main.behaviour<TplProbe>();
    EXPECT_EQ(outer->target, p2.find("Inner"));
    EXPECT_EQ(outer->targets, (std::vector<Node*>{&panel, &p2, wrapped.child(0), wrapped.child(0)}));
    // An include is the file's own cached template, loaded once.
    EXPECT_EQ(load("ui/panel.json"), load("ui/panel.json"));
}

// pos, size and scale may stand beside include and replace the file's own: the height 1920 becomes
// 1200 here. Not all keys may: pivot is refused in the KeyBesideInclude case.
TEST_F(TemplateTest, AnIncludeMayBeSizedAndScaled) {
    file("backdrop.json", R"({"name": "Backdrop", "size": [1080, 1920], "children": [{"name": "Sky"}]})");
    file("t.json", R"({"children": [{"include": "backdrop.json", "pos": [0, 100], "size": [1080, 1200], "scale": 0.5}]})");
    Node& backdrop = *copy("t.json").child(0);
    EXPECT_EQ(backdrop.anchoredPosition(), Vec2(0, 100));
    EXPECT_EQ(backdrop.size(), Vec2(1080, 1200));
    EXPECT_EQ(backdrop.localScale(), Vec3(0.5f, 0.5f, 1));
    EXPECT_NE(backdrop.find("Sky"), nullptr);
}

// Defaults fill what a subtree's components leave out; nearer defaults and
// the component's own keys win; no component is added by them.
TEST_F(TemplateTest, DefaultsFillTheKeysASubtreeLeavesOut) {
    // Defaults are merged key by key: leaf takes its colour from group and still gets touch false
    // from the root, since group's image defaults say nothing about touch.
    file("t.json", R"({
      "defaults": {"image": {"touch": false, "color": "#FF0000"}},
      "image": {},
      "children": [
        {"name": "plain", "image": {"sprite": "boat"}},
        {"name": "own", "image": {"touch": true}},
        {"name": "bare"},
        {"name": "group", "defaults": {"image": {"color": "#00FF00"}},
         "children": [{"name": "leaf", "image": {}}]}
      ]})");
    Node& root = copy("t.json");
    EXPECT_FALSE(root.image()->touchTarget);
    EXPECT_FALSE(root.find("plain")->image()->touchTarget);
    EXPECT_EQ(root.find("plain")->image()->color, engine::Color::rgba8(255, 0, 0, 255));
    EXPECT_TRUE(root.find("own")->image()->touchTarget);
    EXPECT_EQ(root.find("bare")->image(), nullptr);
    engine::Image& leaf = *root.findPath("group/leaf")->image();
    EXPECT_FALSE(leaf.touchTarget);
    EXPECT_EQ(leaf.color, engine::Color::rgba8(0, 255, 0, 255));
}

// As JSON readers commonly do: the key stays where it was first written.
TEST_F(TemplateTest, AKeyWrittenTwiceKeepsItsLastValue) {
    file("t.json", R"({"name": "first", "tag": "t", "children": [{"name": "c"}], "name": "last"})");
    Node& root = copy("t.json");
    EXPECT_EQ(root.name(), "last");
    EXPECT_EQ(root.tag, "t");
    EXPECT_NE(root.find("c"), nullptr);
}

// The good counterpart of the Wiring cases in kBadCases: what TplWired::describe() demands is met
// here. For example, girl has both the image and the drag handle that hero needs.
TEST_F(TemplateTest, DeclaredFieldsAndLookupsAreWiredIntoTheCopy) {
    file("t.json", R"({
      "behaviours": [{"type": "TplWired", "fields": {"hero": "girl", "steps": ["s1", "s2"]}}],
      "children": [
        {"name": "girl", "image": {}, "drag": {}, "children": [{"name": "face", "image": {}}]},
        {"name": "s1", "image": {}}, {"name": "s2", "image": {}},
        {"name": "boat", "button": {}, "children": [{"name": "sail", "image": {}}]}
      ]})");
    Node& root = copy("t.json");
    auto& w = *root.behaviour<TplWired>();
    EXPECT_EQ(w.hero, root.find("girl"));
    EXPECT_EQ(w.steps, (std::vector<Node*>{root.find("s1"), root.find("s2")}));
    EXPECT_EQ(w.boat, root.find("boat"));
    EXPECT_EQ(w.sail, root.findPath("boat/sail")->image());
    EXPECT_EQ(w.heroFace, root.findPath("girl/face")->image());
    EXPECT_FLOAT_EQ(w.speed, 1);
}

TEST_F(TemplateTest, BehavioursExistWithFieldsSetBeforeAnyCreation) {
    // b comes after root in the walk, so the probe would note hits=0 if fields were filled in node
    // by node along with the callbacks.
    file("t.json", R"({
      "name": "root",
      "behaviours": [{"type": "TplProbe", "fields": {"peer": {"node": "b", "component": "TplPeer"}}}, {"type": "TplPeer"}],
      "children": [{"name": "b", "behaviours": [{"type": "TplPeer", "fields": {"hits": 5}}],
                    "children": [{"name": "c", "behaviours": [{"type": "TplPeer"}]}]}]})");
    copy("t.json");
    // Depth-first in child order, a node's behaviours in template order; the
    // probe reads its sibling's field before that sibling is created.
    EXPECT_EQ(journal, (std::vector<std::string>{"created root", "sees peer hits=5 root", "enabled root", "created root",
                                                 "enabled root", "created b", "enabled b", "created c", "enabled c"}));
    journal.clear();
    scene.frame(1 / 60.f);
    // onStarted waits for the first frame after the copy; the two root entries are the root's two
    // behaviours.
    EXPECT_EQ(journal, (std::vector<std::string>{"started root", "started root", "started b", "started c"}));
}

TEST_F(TemplateTest, AStoredDisabledBehaviourIsCreatedOnlyAndItsHandlersStillRun) {
    file("t.json", R"({"name": "root", "behaviours": [{"type": "TplProbe", "enabled": false}],
                       "button": {"onClick": [{"node": "", "behaviour": "TplProbe", "handler": "_OnClick"}]}})");
    Node& root = copy("t.json");
    auto* probe = root.behaviour<TplProbe>();
    EXPECT_FALSE(probe->enabled());
    // Two frames, so that a start put off to a later frame would show up as well.
    scene.frame(1 / 60.f);
    scene.frame(1 / 60.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"created root"}));
    root.button()->onClick.invoke();
    EXPECT_EQ(probe->clicks, 1);

    // Enabling late gives the two callbacks that were held back, but not a second "created".
    probe->setEnabled(true);
    scene.frame(1 / 60.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"created root", "enabled root", "started root"}));
}

TEST_F(TemplateTest, ACopyWaitsForItsParentOrItsOwnActivation) {
    file("t.json", R"({"name": "t", "behaviours": [{"type": "TplPeer", "fields": {"hits": 3}}]})");
    file("off.json", R"({"name": "off", "active": false, "behaviours": [{"type": "TplPeer"}]})");
    Node& holder = scene.root().createChild("holder");
    holder.setActive(false);
    Node& waiting = copy("t.json", &holder);
    // Exists with its fields; no callback until the parent is active.
    ASSERT_NE(waiting.behaviour<TplPeer>(), nullptr);
    EXPECT_EQ(waiting.behaviour<TplPeer>()->hits, 3);
    EXPECT_TRUE(journal.empty());
    holder.setActive(true);
    // No frame has run yet: activating the parent delivers both callbacks at once, in order.
    EXPECT_EQ(journal, (std::vector<std::string>{"created t", "enabled t"}));

    journal.clear();
    // Here the copy itself is inactive while its parent, the scene's root, is active; either is
    // enough to hold the callbacks back.
    Node& off = copy("off.json");
    EXPECT_FALSE(off.activeSelf());
    EXPECT_TRUE(journal.empty());
    off.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"created off", "enabled off"}));
}

TEST_F(TemplateTest, ACopyUnderADyingParentGetsNoCallbacks) {
    file("t.json", R"({"name": "t", "behaviours": [{"type": "TplPeer"}]})");
    Node& holder = scene.root().createChild("holder");
    // Marks holder without freeing it, so a copy can still be made under it until the next frame.
    engine::destroy(&holder);
    Node& doomed = copy("t.json", &holder);
    // The copy counts as marked too; the frame below then clears holder away, and the journal
    // stays empty.
    EXPECT_TRUE(doomed.markedForDestroy());
    scene.frame(1 / 60.f);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(scene.root().find("holder"), nullptr);
}

TEST_F(TemplateTest, ACopyMayBeRenamed) {
    file("t.json", R"({"name": "t"})");
    Node& named = *engine::instantiate(*load("t.json"), scene.root(), "renamed");
    EXPECT_EQ(named.name(), "renamed");
    EXPECT_EQ(scene.root().childCount(), 1);
}

TEST_F(TemplateTest, BindingsPassWhatTheirEventGives) {
    file("t.json", R"({
      "name": "root", "behaviours": [{"type": "TplProbe"}],
      "drag": {"onDrag": [{"behaviour": "TplProbe", "handler": "_OnDrag"}],
               "onDragEnd": [{"behaviour": "TplProbe", "handler": "_OnClick"}]},
      "pinch": {"onPinch": [{"behaviour": "TplProbe", "handler": "_OnPinch"}]},
      "swipe": {"onSwipe": [{"behaviour": "TplProbe", "handler": "_OnClick"}]},
      "tap": {"onTap": [{"behaviour": "TplProbe", "handler": "_OnDrag"}]},
      "trigger": {"PointerClick": [{"behaviour": "TplProbe", "handler": "_OnDrag"}, {"behaviour": "TplProbe", "handler": "_OnClick"}]}})");
    Node& root = copy("t.json");
    auto* probe = root.behaviour<TplProbe>();
    engine::Gesture g;
    g.position = {3, 4};
    root.drag()->onDrag.invoke(g);
    EXPECT_EQ(probe->lastGesture.position, Vec2(3, 4));
    root.drag()->onDragEnd.invoke(g);
    root.swipe()->onSwipe.invoke(g);
    // Two clicks, one from onDragEnd and one from onSwipe: both pass a gesture to a handler that
    // takes none.
    EXPECT_EQ(probe->clicks, 2);
    root.pinch()->onPinch.invoke(engine::Pinch{2.5f, {}});
    EXPECT_FLOAT_EQ(probe->lastPinch, 2.5f);
    g.position = {7, 8};
    root.tap()->onTap.invoke(g);
    EXPECT_EQ(probe->lastGesture.position, Vec2(7, 8));
    g.position = {9, 9};
    // Two bindings on one event both run: one stores the gesture, the other makes the third click.
    root.trigger()->on(engine::TriggerKind::PointerClick).invoke(g);
    EXPECT_EQ(probe->lastGesture.position, Vec2(9, 9));
    EXPECT_EQ(probe->clicks, 3);
}

TEST_F(TemplateTest, ABindingDiesWithItsTargetBehaviour) {
    file("t.json", R"({"name": "root", "children": [
      {"name": "btn", "button": {"onClick": [{"node": "owner", "behaviour": "TplProbe", "handler": "_OnClick"}]}},
      {"name": "owner", "behaviours": [{"type": "TplProbe"}]}]})");
    Node& root = copy("t.json");
    Node& btn = *root.find("btn");
    auto* probe = root.find("owner")->behaviour<TplProbe>();
    btn.button()->onClick.invoke();
    EXPECT_EQ(probe->clicks, 1);
    engine::destroy(root.find("owner"));
    // owner is marked but still in memory here, so the count can be read; the binding already
    // treats it as gone.
    btn.button()->onClick.invoke();
    EXPECT_EQ(probe->clicks, 1);
    // Frees owner, and with it the probe: from here on probe must not be read, which is why the
    // last call has no check after it.
    scene.frame(1 / 60.f);
    btn.button()->onClick.invoke();  // the owner is freed now: skipped, not reached
}

// A reference to a file that is not there is allowed and stays empty, whereas a missing include
// fails the load. A referenced file that exists but has a fault fails it too, as in the
// FaultInAReferencedTemplate case.
TEST_F(TemplateTest, AMissingTemplateReferenceIsEmptyButKeepsItsPath) {
    file("t.json", R"({"behaviours": [{"type": "TplProbe", "fields": {"next": {"template": "levels/l2.json"}}}]})");
    auto* probe = copy("t.json").behaviour<TplProbe>();
    EXPECT_EQ(probe->next.path, "levels/l2.json");
    EXPECT_FALSE(probe->next);
    EXPECT_EQ(probe->next.get(), nullptr);
}

TEST_F(TemplateTest, LoadsAreCachedByPath) {
    file("t.json", R"({"name": "t"})");
    const engine::Template* first = load("t.json");
    // With the file gone, only the cache can answer the second load, and exists() has to count
    // what is cached as well.
    tp.resources.files.erase("t.json");
    EXPECT_EQ(load("t.json"), first);
    EXPECT_TRUE(scene.templates().exists("t.json"));
    EXPECT_FALSE(scene.templates().exists("u.json"));
}

// A node in a node ... `depth` times: the stack of a recursive walk runs out long before.
std::string nestedChildren(int depth) {
    // Depth 2 gives {"name": "n", "children": [{"name": "n", "children": []}]}. One node is an
    // object and a list, hence two levels of JSON nesting, so a depth of 20000 is far past the
    // limit of 100 in the expected error.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

// Each faulty file fails its load with one line naming the file and node.
struct BadCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::map<std::string, std::string> files;  // t.json is the one loaded
    std::string error;
    // Compares only the start of the error, for a case whose message goes on after the part given
    // here.
    bool prefixOnly = false;
    // False leaves out kCatalogue, so the case brings its own sprite files or has none.
    bool catalogue = true;
};

class TemplateErrorTest : public ::testing::TestWithParam<BadCase> {};

// Left open after "fields": so that a case adds the object and the closers: {"count": 1.5}}]} ends
// the fields, the behaviour, the list and the node. It must stand before kBadCases, which is built
// from it at program start, in the order of definition.
const std::string kProbe = R"("behaviours": [{"type": "TplProbe", "fields": )";

// The file named is the one with the fault, even when it was reached through an include. Node
// names are joined by slashes; a node without a name is shown by its index, so r/#1 is r's second
// child, and a root without a name is (root). When an include itself cannot be loaded, the node is
// the including one, as in r/#0. The two flags at the end of an entry are prefixOnly and
// catalogue, so "false, false" means an exact match without the shared catalogue.
const BadCase kBadCases[] = {
    {"UnknownNodeKey", {{"t.json", R"({"name": "r", "children": [{"name": "c", "colour": 1}]})"}},
     "t.json: r/c: unknown key 'colour'"},
    {"UnknownComponentKey", {{"t.json", R"({"name": "r", "children": [{}, {"image": {"sprit": "boat"}}]})"}},
     "t.json: r/#1: image: unknown key 'sprit'"},
    {"UnknownBehaviour", {{"t.json", R"({"name": "r", "behaviours": [{"type": "Nope"}]})"}},
     "t.json: r: behaviours[0]: unknown behaviour 'Nope'"},
    {"UnknownField", {{"t.json", R"({"name": "r", "behaviours": [{"type": "TplPeer", "fields": {"hit": 1}}]})"}},
     "t.json: r: behaviours[0] TplPeer: unknown field 'hit'"},
    {"WrongType", {{"t.json", R"({"name": "r", )" + kProbe + R"({"speed": "fast"}}]})"}},
     "t.json: r: behaviours[0] TplProbe: field 'speed': expected a number"},
    {"FloatForInt", {{"t.json", R"({"name": "r", )" + kProbe + R"({"count": 1.5}}]})"}},
     "t.json: r: behaviours[0] TplProbe: field 'count': expected an integer"},
    {"WrongListElement", {{"t.json", R"({"name": "r", )" + kProbe + R"({"numbers": [1, "2"]}}]})"}},
     "t.json: r: behaviours[0] TplProbe: field 'numbers': [1]: expected an integer"},
    {"BadColour", {{"t.json", R"({"name": "r", "image": {"color": "#12345"}})"}},
     "t.json: r: image: color: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]"},
    {"BadEnum", {{"t.json", R"({"name": "r", )" + kProbe + R"({"mood": "Happy"}}]})"}},
     "t.json: r: behaviours[0] TplProbe: field 'mood': unknown name 'Happy' (expected one of Calm, Angry)"},
    {"BadComponentEnum", {{"t.json", R"({"name": "r", "text": {"align": "Middle"}})"}},
     "t.json: r: text: align: unknown name 'Middle' (expected one of Left, Center, Right)"},
    {"BadNodePath", {{"t.json", R"({"name": "r", )" + kProbe + R"({"target": "a/b"}}], "children": [{"name": "a"}]})"}},
     "t.json: r: behaviours[0] TplProbe: field 'target': node 'a/b' not found (no child 'b')"},
    {"BadNodeIndex", {{"t.json", R"({"name": "r", )" + kProbe + R"({"target": "#1"}}], "children": [{"name": "a"}]})"}},
     "t.json: r: behaviours[0] TplProbe: field 'target': node '#1' not found (no child '#1')"},
    {"PathIntoIncludeFromItsOwnRoot",
     {{"inc.json", R"({"name": "inc", )" + kProbe + R"({"target": "r/a"}}]})"},
      {"t.json", R"({"name": "r", "children": [{"name": "a"}, {"include": "inc.json"}]})"}},
     "inc.json: inc: behaviours[0] TplProbe: field 'target': node 'r/a' not found (no child 'r')"},
    {"MissingComponent", {{"t.json", R"({"name": "r", )" + kProbe + R"({"caption": {"node": "a", "component": "text"}}}], "children": [{"name": "a"}]})"}},
     "t.json: r: behaviours[0] TplProbe: field 'caption': node 'a' has no text component"},
    {"WrongComponentKind", {{"t.json", R"({"name": "r", "image": {}, )" + kProbe + R"({"caption": {"node": "", "component": "image"}}}]})"}},
     "t.json: r: behaviours[0] TplProbe: field 'caption': expected a text component, got 'image'"},
    {"MissingBehaviourOnNode", {{"t.json", R"({"name": "r", )" + kProbe + R"({"peer": {"node": "a", "component": "TplPeer"}}}], "children": [{"name": "a"}]})"}},
     "t.json: r: behaviours[0] TplProbe: field 'peer': component: node 'a' has no behaviour 'TplPeer'"},
    {"BehaviourOfTheWrongType", {{"t.json", R"({"name": "r", )" + kProbe + R"({"peer": {"node": "", "component": "TplProbe"}}}]})"}},
     "t.json: r: behaviours[0] TplProbe: field 'peer': 'TplProbe' is not a TplPeer"},
    {"UnknownHandler", {{"t.json", R"({"name": "r", "behaviours": [{"type": "TplProbe"}], "button": {"onClick": [{"node": "", "behaviour": "TplProbe", "handler": "_OnNothing"}]}})"}},
     "t.json: r: button: onClick[0]: unknown handler '_OnNothing' on TplProbe"},
    {"GestureHandlerOnClick", {{"t.json", R"({"name": "r", "behaviours": [{"type": "TplProbe"}], "button": {"onClick": [{"behaviour": "TplProbe", "handler": "_OnDrag"}]}})"}},
     "t.json: r: button: onClick[0]: handler '_OnDrag' takes a gesture but onClick passes nothing"},
    {"PinchHandlerOnDrag", {{"t.json", R"({"name": "r", "behaviours": [{"type": "TplProbe"}], "drag": {"onDrag": [{"behaviour": "TplProbe", "handler": "_OnPinch"}]}})"}},
     "t.json: r: drag: onDrag[0]: handler '_OnPinch' takes a pinch but onDrag passes a gesture"},
    {"IntHandlerOnTrigger", {{"t.json", R"({"name": "r", "behaviours": [{"type": "TplProbe"}], "trigger": {"PointerUp": [{"behaviour": "TplProbe", "handler": "_OnCount"}]}})"}},
     "t.json: r: trigger: PointerUp[0]: handler '_OnCount' takes an int but PointerUp passes a gesture"},
    {"BindingWithoutItsBehaviour", {{"t.json", R"({"name": "r", "tap": {"onTap": [{"behaviour": "TplProbe", "handler": "_OnDrag"}]}})"}},
     "t.json: r: tap: onTap[0]: behaviour: the root has no behaviour 'TplProbe'"},
    {"UnknownSprite", {{"t.json", R"({"name": "r", "image": {"sprite": "ghost"}})"}},
     "t.json: r: image: sprite: unknown sprite 'ghost'"},
    {"NoCatalogueMeansNoSprites", {{"t.json", R"({"name": "r", "image": {"sprite": "boat"}})"}},
     "t.json: r: image: sprite: unknown sprite 'boat'", false, false},
    {"SpriteNamedTwice",
     {{"sprites.json", R"({"include": ["sprites/a.json", "sprites/c.json"]})"},
      {"sprites/a.json", R"({"boat": {"emoji": "x"}})"},
      {"sprites/c.json", R"({"boat": {"emoji": "y"}})"},
      {"t.json", R"({"name": "r"})"}},
     "sprites/c.json: boat: already named in sprites/a.json", false, false},
    {"BadJson", {{"t.json", R"({"name": "r", )"}}, "t.json: bad JSON: parse error at line 1, column 15", true},
    {"RootNotAnObject", {{"t.json", "[1]"}}, "t.json: (root): expected an object"},
    {"IncludeCycle",
     {{"t.json", R"({"name": "r", "children": [{"include": "u.json"}]})"},
      {"u.json", R"({"name": "u", "children": [{"name": "x", "children": [{"include": "t.json"}]}]})"}},
     "u.json: u/x/#0: include: include cycle: 't.json' is already being loaded"},
    {"IncludeOfItself", {{"t.json", R"({"include": "t.json"})"}},
     "t.json: (root): include: include cycle: 't.json' is already being loaded"},
    {"MissingInclude", {{"t.json", R"({"name": "r", "children": [{"include": "gone.json"}]})"}},
     "t.json: r/#0: include: 'gone.json' not found"},
    {"KeyBesideInclude", {{"u.json", R"({"name": "u"})"}, {"t.json", R"({"name": "r", "children": [{"include": "u.json", "pivot": [1, 1]}]})"}},
     "t.json: r/#0: 'pivot' cannot be used with include"},
    {"FaultInsideAnInclude", {{"u.json", R"({"name": "u", "tag": 3})"}, {"t.json", R"({"children": [{"include": "u.json"}]})"}},
     "u.json: u: tag: expected a string"},
    {"FaultInAReferencedTemplate",
     {{"u.json", R"({"name": "u", "pos": [1]})"}, {"t.json", R"({"name": "r", )" + kProbe + R"({"next": {"template": "u.json"}}}]})"}},
     "u.json: u: pos: expected [x, y]"},
    {"WiringNamesEverythingMissingAtOnce",
     {{"t.json", R"({"name": "r", "behaviours": [{"type": "TplWired", "fields": {"hero": "girl", "steps": ["girl", "s"]}}],
                     "children": [{"name": "girl", "image": {}}, {"name": "s"}, {"name": "boat", "children": [{"name": "sail"}]}]})"}},
     "t.json: r: behaviours[0] TplWired: missing hero drag handle, steps[1] image, boat button, boat/sail image, hero/#0"},
    {"WiringNamesAnUnsetField", {{"t.json", R"({"name": "r", "behaviours": [{"type": "TplWired"}]})"}},
     "t.json: r: behaviours[0] TplWired: missing hero, steps, boat, boat/sail"},
    {"DefaultsForNoComponent", {{"t.json", R"({"name": "r", "defaults": {"picture": {}}})"}},
     "t.json: r: defaults: 'picture' is not a component kind"},
    {"BadDefaultValue", {{"t.json", R"({"name": "r", "defaults": {"image": {"touch": 1}}, "children": [{"name": "c", "image": {}}]})"}},
     "t.json: r/c: image: touch: expected true or false"},
    {"UnknownKeyInDefaults",
     {{"t.json", R"({"name": "r", "defaults": {"image": {"colour": "#FFFFFF"}}, "children": [{"name": "c", "image": {"touch": true}}]})"}},
     "t.json: r/c: image: unknown key 'colour'"},
    {"OwnUnknownKeyBeforeTheDefaults",
     {{"t.json", R"({"name": "r", "defaults": {"image": {"colour": "#FFFFFF"}}, "children": [{"name": "c", "image": {"sprit": "x"}}]})"}},
     "t.json: r/c: image: unknown key 'sprit'"},
    {"UnknownClip", {{"t.json", R"({"name": "r", "animation": {"playing": "run", "clips": [{"name": "walk"}]}})"}},
     "t.json: r: animation: playing: unknown clip 'run'"},
    // Nesting that would overflow the stack of whatever walks it.
    {"NestedTooDeep", {{"t.json", nestedChildren(20000)}}, "t.json: bad JSON: nested deeper than 100 levels"},
    {"NumberBeyondDouble", {{"t.json", R"({"name": "r", "pos": [1e400, 0]})"}},
     "t.json: bad JSON: number overflow parsing '1e400'"},
    {"WrongTypes", {{"t.json", R"({"name": "r", "children": [{"name": 3}]})"}}, "t.json: r/#0: name: expected a string"},
    // The catalogue is checked as the window draws it, in every host.
    {"CatalogueUnknownShape",
     {{"sprites.json", R"({"include": ["sprites/a.json"]})"}, {"sprites/a.json", R"({"x": {"shape": "blob"}})"},
      {"t.json", R"({"name": "r"})"}},
     "sprites/a.json: x: unknown shape \"blob\"", false, false},
    {"CataloguePolygonWithoutPoints",
     {{"sprites.json", R"({"include": ["sprites/a.json"]})"},
      {"sprites/a.json", R"({"x": {"shape": "polygon", "color": "#FFFFFF", "points": []}})"}, {"t.json", R"({"name": "r"})"}},
     "sprites/a.json: x: points must list at least three [x, y]", false, false},
    {"CatalogueBadGradient",
     {{"sprites.json", R"({"include": ["sprites/a.json"]})"},
      {"sprites/a.json", R"({"x": {"shape": "gradient", "top": "blue", "bottom": "#00FF00"}})"}, {"t.json", R"({"name": "r"})"}},
     "sprites/a.json: x: top must be \"#RRGGBB\" or \"#RRGGBBAA\"", false, false},
    // One read of the catalogue's files in turn meets its faults in this order.
    {"CatalogueFaultBeforeANameGivenTwice",
     {{"sprites.json", R"({"include": ["sprites/a.json", "sprites/c.json"]})"},
      {"sprites/a.json", R"({"boat": {"emoji": "x"}, "sail": {"shape": "star"}})"},
      {"sprites/c.json", R"({"boat": {"emoji": "y"}})"}, {"t.json", R"({"name": "r"})"}},
     "sprites/a.json: sail: unknown shape \"star\"", false, false},
    {"CatalogueFileFaultBeforeTheIndexFault",
     {{"sprites.json", R"({"include": ["sprites/a.json", 3]})"}, {"sprites/a.json", R"([1])"},
      {"t.json", R"({"name": "r"})"}},
     "sprites/a.json: not a JSON object", false, false},
    {"CatalogueIndexFaultAfterItsFiles",
     {{"sprites.json", R"({"include": ["sprites/a.json", 3, "sprites/gone.json"]})"},
      {"sprites/a.json", R"({"boat": {"emoji": "x"}})"}, {"t.json", R"({"name": "r"})"}},
     "sprites.json: include lists file paths", false, false},
    {"CatalogueEmptyEmoji",
     {{"sprites.json", R"({"include": ["sprites/a.json"]})"}, {"sprites/a.json", R"({"x": {"emoji": ""}})"},
      {"t.json", R"({"name": "r"})"}},
     "sprites/a.json: x: emoji must be a glyph", false, false},
};

// Loads on one thread, and with workers: the caller alone (the workers' way,
// one job at a time) and four threads.
struct Loading {
    const char* name;
    // 1 still goes through the worker pool; 0 hands Templates a null pointer instead.
    int threads;  // 0: no workers
};
// The same error text and the same caching must come out of all three, since the order in which
// threads finish must not show in the result.
const Loading kLoadings[] = {{"one thread", 0}, {"workers, one thread", 1}, {"four workers", 4}};

TEST_P(TemplateErrorTest, FailsWithOneLineNamingFileAndNode) {
    const BadCase& c = GetParam();
    testing_support::TestPlatform tp;
    if (c.catalogue) tp.resources.files = kCatalogue;
    // Laid over the catalogue, so a case may replace one of its files.
    for (auto& [path, text] : c.files) tp.resources.files[path] = text;
    for (const Loading& loading : kLoadings) {
        SCOPED_TRACE(loading.name);
        // Declared before templates, which is given a pointer to it, so that it is destroyed after
        // them.
        platform::WorkerThreads workers(loading.threads);
        // Made anew for each way of loading, so that nothing cached by one helps the next.
        engine::Templates templates(tp.resources, loading.threads ? &workers : nullptr);
        // The second attempt must fail with the same text, though files that loaded well the first
        // time may now come from the cache.
        for (int attempt = 0; attempt < 2; ++attempt) {  // a failed load is not cached as usable
            std::string error;
            EXPECT_EQ(templates.load("t.json", &error), nullptr);
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            if (c.prefixOnly) EXPECT_EQ(error.substr(0, c.error.size()), c.error);
            else EXPECT_EQ(error, c.error);
        }
    }
}

// What a failed load met before its fault is cached, as a good load would
// have; what comes after it is never read.
TEST(TemplateCaching, AFailedLoadKeepsTheFilesItLoadedBeforeItsFault) {
    for (const Loading& loading : kLoadings) {
        SCOPED_TRACE(loading.name);
        testing_support::TestPlatform tp;
        tp.resources.files = kCatalogue;
        tp.resources.files["inc.json"] = R"({"name": "inc", "children": [{"include": "deep.json"}]})";
        tp.resources.files["deep.json"] = R"({"name": "deep"})";
        // deep.json is included here too, after inc.json has already brought it in. The fault is
        // in the second child, which has no name and is shown as #1.
        tp.resources.files["bad.json"] = R"({"name": "bad", "children": [{"include": "deep.json"}, {"tag": 1}]})";
        tp.resources.files["late.json"] = R"({"name": "late"})";
        tp.resources.files["t.json"] = R"({"name": "r", "children": [{"include": "inc.json"}, {"include": "bad.json"},
                                                                 {"include": "late.json"}]})";
        platform::WorkerThreads workers(loading.threads);
        engine::Templates templates(tp.resources, loading.threads ? &workers : nullptr);
        std::string error;
        EXPECT_EQ(templates.load("t.json", &error), nullptr);
        EXPECT_EQ(error, "bad.json: bad/#1: tag: expected a string");
        // With the files gone, a later load succeeds only from the cache: inc.json and deep.json
        // were met before the fault in bad.json, late.json comes after it.
        for (const char* gone : {"inc.json", "deep.json", "bad.json", "late.json", "t.json"}) tp.resources.files.erase(gone);
        EXPECT_NE(templates.load("inc.json", &error), nullptr) << error;
        EXPECT_NE(templates.load("deep.json", &error), nullptr) << error;
        // With four workers late.json might be compiled before the fault is known; it must not be
        // kept even then, or the result would depend on timing.
        EXPECT_EQ(templates.load("late.json", &error), nullptr);
        EXPECT_EQ(error, "late.json: file not found");
    }
}

// Holds back the sprite catalogue's files until told to.
class HeldCatalogue : public engine::Resources {
public:
    // The files are referred to, not copied, so they must outlive this object, and later changes
    // to them show through.
    explicit HeldCatalogue(testing_support::MemoryResources& files) : files_(files) {}
    std::optional<std::string> readText(const std::string& path) override {
        // rfind with position 0 tests for a prefix. The index sprites.json has no slash after
        // "sprites" and is not held back.
        if (path.rfind("sprites/", 0) == 0) {
            std::unique_lock<std::mutex> lock(mutex_);
            // wait_for gives up the mutex while it waits, which lets release() in, and returns
            // false if ten seconds pass first. The && keeps one timeout on record for good, and
            // the limit turns a hang into a failed test.
            heldInTime_ = released_.wait_for(lock, std::chrono::seconds(10), [this] { return go_; }) && heldInTime_;
        }
        return files_.readText(path);
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so a reader cannot check the flag and then miss the notice. It
        // stays true: files asked for later are not held.
        go_ = true;
        released_.notify_all();
    }
    // Read by the test after load() has returned. False means that a read gave up waiting before
    // the release came.
    bool heldInTime() const { return heldInTime_; }

private:
    testing_support::MemoryResources& files_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool go_ = false, heldInTime_ = true;
};

// A compile that runs on while the catalogue is still being read keeps the
// outcome a load on one thread has: the first unknown sprite fails it, and
// what it loaded after that sprite is not kept.
TEST(TemplateCaching, ASpriteNamedBeforeTheCatalogueIsReadDecidesWhereItStands) {
    testing_support::TestPlatform tp;
    tp.resources.files = kCatalogue;
    tp.resources.files["late.json"] = R"({"name": "late"})";
    // In order: the unknown sprite, then late.json, then the peer field, whose check makes a
    // TplSignal and so releases the catalogue. The compile has thus passed the sprite and loaded
    // late.json before the sprite files can be read.
    tp.resources.files["t.json"] = R"({"name": "r", "image": {"sprite": "ghost"},
        "behaviours": [{"type": "TplProbe", "fields": {"next": {"template": "late.json"},
                                                       "peer": {"component": "TplSignal"}}},
                       {"type": "TplSignal"}]})";
    HeldCatalogue held(tp.resources);
    // Captures held by reference, so it is emptied right after the load, before held goes out of
    // scope.
    TplSignal::made = [&held] { held.release(); };
    // Several threads are needed: a single one would sit in the held read and could not reach the
    // compile step that ends the wait.
    platform::WorkerThreads workers(4);
    engine::Templates templates(held, &workers);
    std::string error;
    EXPECT_EQ(templates.load("t.json", &error), nullptr);
    TplSignal::made = nullptr;
    // Without this check, a run in which the wait merely timed out could pass unnoticed.
    EXPECT_TRUE(held.heldInTime());
    EXPECT_EQ(error, "t.json: r: image: sprite: unknown sprite 'ghost'");
    // If late.json had been kept, it would load from the cache although its file is gone.
    tp.resources.files.erase("late.json");
    EXPECT_EQ(templates.load("late.json", &error), nullptr);
    EXPECT_EQ(error, "late.json: file not found");
}

// Every shipped template, compiled by workers, is the one a load on one
// thread makes: the same nodes, numbered alike, with the same includes.
TEST(TemplateCaching, WorkersCompileTheShippedTemplatesAsOneThreadDoes) {
    platform::FolderResources assets(RT_SOURCE_DIR "/assets");
    platform::WorkerThreads workers(4);
    // alone gets no workers and sets the standard; both read the same folder.
    engine::Templates alone(assets), together(assets, &workers);
    std::string error;
    const engine::Template* a = alone.load("scenes/main.json", &error);
    ASSERT_NE(a, nullptr) << error;
    const engine::Template* b = together.load("scenes/main.json", &error);
    ASSERT_NE(b, nullptr) << error;
    // A lambda has no name to call itself by, so it is passed to itself as self. The return type
    // is written out because the recursive call needs it before the body is complete, and it is
    // void because ASSERT_EQ returns without a value.
    auto same = [](auto& self, const engine::NodeSpec& x, const engine::NodeSpec& y) -> void {
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.index, y.index);
        EXPECT_EQ(x.count, y.count);
        EXPECT_EQ(x.componentMask, y.componentMask);
        EXPECT_EQ(x.behaviours.size(), y.behaviours.size());
        // Presence first, because path() and root() can be followed only when both sides have an
        // include.
        EXPECT_EQ(x.include != nullptr, y.include != nullptr);
        if (x.include && y.include) {
            EXPECT_EQ(x.include->path(), y.include->path());
            self(self, x.include->root(), y.include->root());
        }
        // ASSERT and not EXPECT, because the loop indexes y by the size of x. It leaves this call
        // only; the walk goes on with the other nodes.
        ASSERT_EQ(x.children.size(), y.children.size()) << x.name;
        for (size_t i = 0; i < x.children.size(); ++i) self(self, *x.children[i], *y.children[i]);
    };
    same(same, a->root(), b->root());
    // More loads on the same two objects, so parts shared with the main scene may come from their
    // caches.
    for (const char* level : {"levels/desert_island/level1.json", "levels/undersea/level_c8.json", "ui/start_ui.json"}) {
        const engine::Template* x = alone.load(level, &error);
        const engine::Template* y = together.load(level, &error);
        ASSERT_TRUE(x && y) << level;
        same(same, x->root(), y->root());
    }
}

// The suite is made from the table, so a new fault to check needs a new entry and no new test.
INSTANTIATE_TEST_SUITE_P(Cases, TemplateErrorTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateFileErrors, AMissingFileIsNamed) {
    testing_support::TestPlatform tp;
    engine::Scene scene(tp.platform());
    std::string error;
    // The error names the path alone, without a node: no text was read in which a node could be
    // found.
    EXPECT_EQ(scene.templates().load("levels/none.json", &error), nullptr);
    EXPECT_EQ(error, "levels/none.json: file not found");
}

}  // namespace
