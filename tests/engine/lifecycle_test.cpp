// The engine's lifecycle, frame order, lifetimes, messages and transforms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/scene.h"
#include "support/test_platform.h"

using engine::Behaviour;
using engine::Node;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

namespace {

// Shared log for the whole binary: each Recorder appends to it in the order callbacks fire, so
// comparing it with a Calls list checks order as well as content.
std::vector<std::string> g_calls;
std::string g_nextTag = "?";

// Records every callback as "name:callback".
class Recorder : public Behaviour {
public:
    // Read from the global at construction, so the tag is already right when creation callbacks
    // run before addBehaviour has returned.
    std::string tag = g_nextTag;
    static void describe(engine::TypeBuilder<Recorder>& t) {
        // Binding the string to the method is what lets sendUpwards("Ping") and broadcast("Say",
        // ...) reach it by name.
        t.method("Ping", &Recorder::Ping);
        t.method("Say", &Recorder::Say);
    }
    void Ping() { g_calls.push_back(tag + ":Ping"); }
    void Say(const std::string& s) { g_calls.push_back(tag + ":Say " + s); }

    // Optional per-test hooks; an empty one is skipped. They can only be set after add() returns,
    // so hooking the first enable requires adding the behaviour under an inactive node.
    std::function<void(Recorder&)> onCreate, onFrameDo, onStart, onEnable, onDisable;

protected:
    void onCreated() override {
        g_calls.push_back(tag + ":created");
        // Hooks run after the log entry in each callback, so whatever a hook triggers shows up
        // behind the callback that caused it.
        if (onCreate) onCreate(*this);
    }
    void onEnabled() override {
        g_calls.push_back(tag + ":enabled");
        if (onEnable) onEnable(*this);
    }
    void onDisabled() override {
        g_calls.push_back(tag + ":disabled");
        if (onDisable) onDisable(*this);
    }
    void onStarted() override {
        g_calls.push_back(tag + ":started");
        if (onStart) onStart(*this);
    }
    void onFrame() override {
        g_calls.push_back(tag + ":frame");
        if (onFrameDo) onFrameDo(*this);
    }
    void onLateFrame() override { g_calls.push_back(tag + ":late"); }
    void onFocus(bool f) override { g_calls.push_back(tag + (f ? ":focus" : ":blur")); }
};
ENGINE_REGISTER(Recorder);

class LifecycleTest : public ::testing::Test {
protected:
    // The log is global and outlives each fixture, so entries left by an earlier test would
    // otherwise leak into this one.
    void SetUp() override { g_calls.clear(); }
    Recorder& add(Node& n, const std::string& tag) {
        g_nextTag = tag;  // creation may run inside addBehaviour
        return n.addBehaviour<Recorder>();
    }
    // A detached-style setup: build under an inactive holder, then activate.
    std::vector<std::string> take() {
        // Copies and then empties the log, so each call returns only what happened since the
        // previous one. Tests also call it with the result ignored, to drop setup noise.
        auto out = g_calls;
        g_calls.clear();
        return out;
    }
    void frame() { scene.frame(1 / 60.f); }

    // Must stay declared before scene: members are built in declaration order and destroyed in
    // reverse, so the platform exists for the scene's whole lifetime.
    testing_support::TestPlatform tp;
    Scene scene{tp.platform()};
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, CreationIsDepthFirstInTreeOrderThenStartsNextFrame) {
    Node& holder = scene.createNode("holder");
    holder.setActive(false);
    Node& a = holder.createChild("a");
    Node& b = a.createChild("b");
    Node& c = holder.createChild("c");
    add(a, "a1");
    add(a, "a2");
    add(b, "b");
    add(c, "c");
    EXPECT_TRUE(take().empty()) << "nothing runs under an inactive parent";
    holder.setActive(true);
    // Created and enabled come as a pair per behaviour rather than in two passes, and b, a child
    // of a, precedes a's sibling c.
    EXPECT_EQ(take(), (Calls{"a1:created", "a1:enabled", "a2:created", "a2:enabled", "b:created", "b:enabled", "c:created",
                             "c:enabled"}));
    frame();
    // Each phase finishes for the whole tree before the next begins: all starts, then all frames,
    // then all lates.
    EXPECT_EQ(take(), (Calls{"a1:started", "a2:started", "b:started", "c:started", "a1:frame", "a2:frame", "b:frame",
                             "c:frame", "a1:late", "a2:late", "b:late", "c:late"}));
}

TEST_F(LifecycleTest, SetActiveRunsEnableAndDisableOnlyOnRealChanges) {
    Node& p = scene.createNode("p");
    Node& child = p.createChild("child");
    Node& hidden = p.createChild("hidden");
    hidden.setActive(false);
    add(p, "p");
    add(child, "child");
    add(hidden, "hidden");
    // Drops the created and enabled entries of p and child; hidden has logged nothing yet because
    // its node is inactive.
    take();
    p.setActive(false);
    EXPECT_EQ(take(), (Calls{"p:disabled", "child:disabled"})) << "parent before child; inactive descendant untouched";
    // Only the node's own flag changes here. It still matters later: reactivating p then enables p
    // alone, and child waits for its own setActive(true).
    child.setActive(false);  // already inactive in hierarchy: no change
    EXPECT_TRUE(take().empty());
    p.setActive(true);
    EXPECT_EQ(take(), (Calls{"p:enabled"}));
    child.setActive(true);
    EXPECT_EQ(take(), (Calls{"child:enabled"}));
    // First time this node is active in the hierarchy, so the creation held back since add() runs
    // now, just before the enable.
    hidden.setActive(true);
    EXPECT_EQ(take(), (Calls{"hidden:created", "hidden:enabled"}));
}

TEST_F(LifecycleTest, ADisableStepThatHidesAChildStillDisablesItsBehaviours) {
    Node& screen = scene.createNode("screen");
    Node& grid = screen.createChild("grid");
    auto& owner = add(screen, "screen");
    add(grid, "grid");
    // Deactivates the child from inside the parent's own disable step, while the change is still
    // travelling down the tree. The grid must still get its disable, and exactly once.
    owner.onDisable = [&](Recorder&) { grid.setActive(false); };
    take();
    screen.setActive(false);
    EXPECT_EQ(take(), (Calls{"screen:disabled", "grid:disabled"}));
    // Restores grid's own flag while screen is still inactive, so no callback fires; activating
    // screen then enables both, parent first.
    grid.setActive(true);
    screen.setActive(true);
    EXPECT_EQ(take(), (Calls{"screen:enabled", "grid:enabled"}));
}

TEST_F(LifecycleTest, ABehaviourStartsBeforeWhatItsEnableCreates) {
    Node& group = scene.createNode("group");
    group.setActive(false);
    auto& g = add(group, "group");
    // Runs during group's activation, so item is created before group has started. Both starts
    // wait for the next frame, where group must still come first.
    g.onEnable = [&](Recorder&) { add(group.createChild("item"), "item"); };
    group.setActive(true);
    take();
    frame();
    auto calls = take();
    // Aborts the test if fewer than two calls were logged, since indexing the vector below would
    // otherwise read past its end.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "group:started");
    EXPECT_EQ(calls[1], "item:started");
}

TEST_F(LifecycleTest, StoredDisabledIsCreatedButGetsNoEnableStartOrFrameUntilEnabled) {
    Node& holder = scene.createNode("holder");
    holder.setActive(false);
    auto& r = add(holder, "r");
    // Disabled before the holder is ever active, so activation delivers the creation but holds
    // back the enable.
    r.setEnabled(false);
    auto& button = holder.addButton();
    button.onClick.add(&r, [&] { r.Ping(); });
    holder.setActive(true);
    frame();
    button.onClick.invoke();
    EXPECT_EQ(take(), (Calls{"r:created", "r:Ping"})) << "handlers of a disabled behaviour still run";
    r.setEnabled(true);
    EXPECT_EQ(take(), (Calls{"r:enabled"}));
    frame();
    // The frame that ran while r was disabled did not use up its start; that comes in the first
    // frame after enabling.
    EXPECT_EQ(take(), (Calls{"r:started", "r:frame", "r:late"}));
}

TEST_F(LifecycleTest, AnythingCreatedDuringAFrameStartsAtTheNextFrame) {
    Node& spawner = scene.createNode("spawner");
    auto& s = add(spawner, "s");
    frame();
    take();
    s.onFrameDo = [&](Recorder&) {
        // The child count check limits this to one kid, so the second frame below shows the kid's
        // own callbacks and no further spawning.
        if (spawner.childCount() == 0) add(spawner.createChild("kid"), "kid");
    };
    frame();
    EXPECT_EQ(take(), (Calls{"s:frame", "kid:created", "kid:enabled", "s:late"})) << "no start, frame or late for the newcomer";
    frame();
    EXPECT_EQ(take(), (Calls{"kid:started", "s:frame", "kid:frame", "s:late", "kid:late"}));
}

TEST_F(LifecycleTest, StartRunsOnceEvenAfterReEnabling) {
    Node& n = scene.createNode("n");
    add(n, "n");
    frame();
    n.setActive(false);
    n.setActive(true);
    // Drops the disable and enable pair from the toggle, leaving only what the next frame
    // produces.
    take();
    frame();
    EXPECT_EQ(take(), (Calls{"n:frame", "n:late"}));
}

TEST_F(LifecycleTest, MarkedForDestructionGetsNoFurtherCallbacksAndLeavesAtEndOfFrame) {
    Node& a = scene.createNode("a");
    Node& b = scene.createNode("b");
    auto& ra = add(a, "a");
    add(b, "b");
    frame();
    take();
    // a comes before b in tree order, so b is marked in the middle of the frame phase, before its
    // own turn.
    ra.onFrameDo = [&](Recorder&) { engine::destroy(&b); };
    // Taken while b still exists, because the reference b itself must not be used once the frame
    // has deleted the node.
    engine::Ref<Node> bRef(&b);
    frame();
    EXPECT_EQ(take(), (Calls{"a:frame", "a:late"})) << "b is skipped from the moment it is marked";
    EXPECT_FALSE(bRef) << "gone after the frame";
    EXPECT_EQ(scene.root().childCount(), 1);
}

TEST_F(LifecycleTest, DestroyedNodeStaysAChildUntilTheEndOfTheFrame) {
    Node& p = scene.createNode("p");
    for (int i = 0; i < 3; ++i) p.createChild("c" + std::to_string(i));
    // Counting upwards works only because destroy() marks and does not remove. With immediate
    // removal, i=0 would take c0, i=1 would take c2, and the loop would end with c1 left.
    for (int i = 0; i < p.childCount(); ++i) engine::destroy(p.child(i));
    EXPECT_EQ(p.childCount(), 3);
    EXPECT_TRUE(p.child(0)->markedForDestroy());
    frame();
    EXPECT_EQ(p.childCount(), 0);
}

TEST_F(LifecycleTest, FrameOrderOfPhases) {
    Node& n = scene.createNode("n");
    auto& r = add(n, "r");
    // Uses up r's start, so that only the newcomer has one in the frame being checked.
    frame();
    take();
    // A zero delay does not run the call at once: it waits for the next frame and lands between
    // the frame and late phases.
    r.after(0, [] { g_calls.push_back("delayed"); });
    add(scene.createNode("late"), "newcomer");
    take();
    // Posted work is held until the next frame and runs ahead of everything else in it, even the
    // newcomer's start.
    scene.post([] { g_calls.push_back("report"); });
    frame();
    EXPECT_EQ(take(), (Calls{"report", "newcomer:started", "r:frame", "newcomer:frame", "delayed", "r:late", "newcomer:late"}));
}

TEST_F(LifecycleTest, DelayedCallsRunOnScaledTimeAndFreezeAtScaleZero) {
    Node& n = scene.createNode("n");
    auto& r = add(n, "r");
    int fired = 0;
    r.after(0.5f, [&] { ++fired; });
    // 29 frames of 1/60 s make about 0.483 s, just short of the 0.5 s delay. The 120 frames at
    // scale zero add nothing, so one more normal frame brings it due.
    for (int i = 0; i < 29; ++i) frame();
    EXPECT_EQ(fired, 0);
    scene.setTimeScale(0);
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(fired, 0) << "frozen at time scale 0";
    EXPECT_FLOAT_EQ(scene.deltaTime(), 0);
    scene.setTimeScale(1);
    frame();
    EXPECT_EQ(fired, 1) << "due after exactly 30 frames of game time";
}

TEST_F(LifecycleTest, CallbacksWhoseOwnerIsGoneAreSkipped) {
    Node& n = scene.createNode("n");
    auto& r = add(n, "r");
    int owned = 0, ownerless = 0, listener = 0;
    r.after(0.1f, [&] { ++owned; });
    // Same delay as above but with no owner, so destroying n must not cancel it. It proves the
    // time did elapse and that the other call was skipped because of its owner.
    engine::delayedCall(0.1f, nullptr, [&] { ++ownerless; });
    engine::Event ev;
    ev.add(&r, [&] { ++listener; });
    engine::destroy(&n);
    // Invoked twice on purpose: here r is only marked and still in memory, while after the ten
    // frames it has been removed. The listener must stay silent both times.
    ev.invoke();
    // Ten frames are about 0.167 s, enough to pass the 0.1 s delays.
    for (int i = 0; i < 10; ++i) frame();
    ev.invoke();
    EXPECT_EQ(owned, 0);
    EXPECT_EQ(listener, 0) << "marked for destruction already counts as gone";
    EXPECT_EQ(ownerless, 1);
}

TEST_F(LifecycleTest, FindActiveTakesTheFirstActiveNotDestroyedInTreeOrder) {
    Node& a = scene.createNode("a");
    Node& b = scene.createNode("b");
    Node& c = scene.createNode("c");
    auto& ra = add(a, "a");
    auto& rb = add(b, "b");
    auto& rc = add(c, "c");
    EXPECT_EQ(scene.findActive<Recorder>(), &ra);
    a.setActive(false);
    EXPECT_EQ(scene.findActive<Recorder>(), &rb);
    // No frame runs before the next lookup, so being marked is enough to be passed over, even
    // though b is still in the tree.
    engine::destroy(&b);
    EXPECT_EQ(scene.findActive<Recorder>(), &rc);
}

TEST_F(LifecycleTest, MessagesGoUpwardsOrDownToReceiversOnly) {
    Node& top = scene.createNode("top");
    Node& mid = top.createChild("mid");
    Node& leaf = mid.createChild("leaf");
    Node& other = top.createChild("other");
    add(top, "top");
    add(leaf, "leaf");
    add(other, "other");
    take();
    // The sender's own node is included, and the message carries on past mid up to top.
    leaf.sendUpwards("Ping");
    EXPECT_EQ(take(), (Calls{"leaf:Ping", "top:Ping"})) << "mid has no receiver; nothing required";
    // Passed as a std::string to match the parameter of Say; the int sent further down shows that
    // a mismatched argument is not converted.
    top.broadcast("Say", std::string("hi"));
    EXPECT_EQ(take(), (Calls{"top:Say hi", "leaf:Say hi", "other:Say hi"}));
    leaf.sendUpwards("Nobody");
    top.broadcast("Say", 3);  // wrong kind: logged, not delivered
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(tp.log.errors.empty());
    other.setActive(false);
    // Drops the disable entry that switching other off has just logged.
    take();
    top.broadcast("Ping");
    EXPECT_EQ(take(), (Calls{"top:Ping", "leaf:Ping"})) << "inactive nodes hear nothing";
}

TEST_F(LifecycleTest, FocusReportsReachActiveBehavioursAtTheNextFrame) {
    add(scene.createNode("n"), "n");
    frame();
    take();
    // Only records the change; the behaviours hear of it at the next frame, before their frame
    // callbacks.
    scene.reportFocus(false);
    EXPECT_TRUE(take().empty());
    frame();
    EXPECT_EQ(take(), (Calls{"n:blur", "n:frame", "n:late"}));
}

TEST(SceneStatics, ResetOnBootRunsBeforeEachBoot) {
    // Static storage lets the captureless reset lambda reach the counter, and keeps it valid for
    // as long as the static reset object may be run.
    static int counter = 0;
    static const engine::ResetOnBoot reset([] { counter = 0; });
    // Set after the reset object is constructed, so the zero checked at the end can only come from
    // boot running the reset.
    counter = 5;
    testing_support::TestPlatform tp;
    tp.resources.files["empty.json"] = R"({"name": "Empty"})";
    Scene scene(tp.platform());
    std::string error;
    scene.boot("empty.json", &error);
    EXPECT_EQ(counter, 0);
}

// Transforms -------------------------------------------------------------------

class TransformTest : public ::testing::Test {
protected:
    testing_support::TestPlatform tp;
    Scene scene{tp.platform()};
};

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(TransformTest, AnchoredAndLocalPositions) {
    Node& parent = scene.createNode("parent");
    parent.setSize({400, 200});
    parent.setPivot({0, 0});
    Node& child = parent.createChild("child");
    child.setAnchor({1, 1});
    child.setAnchoredPosition({-10, -20});
    // The anchor {1, 1} is the parent's far corner, (400, 200) from its pivot at {0, 0}; adding
    // the offset (-10, -20) gives (390, 180).
    expectNear(child.localPosition(), {390, 180});
    child.setLocalPosition({0, 0});
    // The reverse sum: local (0, 0) minus the anchor point (400, 200).
    expectNear(child.anchoredPosition(), {-400, -200});
    // Changing the pivot keeps the anchored position: the rectangle moves around it.
    child.setAnchoredPosition({5, 5});
    child.setPivot({0, 1});
    expectNear(child.anchoredPosition(), {5, 5});
}

TEST_F(TransformTest, LocalRotationReadsBackInZeroTo360AndMirrors) {
    Node& n = scene.createNode("n");
    // Negative angles wrap by a full turn when read back: -180 becomes 180 and -90 becomes 270.
    n.setLocalRotation({0, -180, -90});
    EXPECT_FLOAT_EQ(n.localRotation().y, 180);
    EXPECT_FLOAT_EQ(n.localRotation().z, 270);
    n.setLocalRotation({0, 180, 0});
    auto m = n.worldMatrix();
    EXPECT_NEAR(m.m[0][0], -1, 1e-5f) << "180 about y mirrors horizontally";
    EXPECT_NEAR(m.m[1][1], 1, 1e-5f);
    n.setLocalRotation({180, 0, 0});
    m = n.worldMatrix();
    EXPECT_NEAR(m.m[0][0], 1, 1e-5f);
    EXPECT_NEAR(m.m[1][1], -1, 1e-5f) << "180 about x mirrors vertically";
}

TEST_F(TransformTest, WorldValuesComposeParents) {
    Node& p = scene.createNode("p");
    p.setAnchoredPosition({100, 0});
    p.setLocalRotation({0, 0, 90});
    p.setLocalScale({2, 2, 1});
    Node& c = p.createChild("c");
    c.setAnchoredPosition({10, 0});
    c.setLocalRotation({0, 0, 30});
    // Scale, then rotation, then translation: (10, 0) doubles to (20, 0), turns by 90 degrees to
    // (0, 20), and moves by (100, 0) to (100, 20).
    expectNear(c.worldPosition().xy(), {100, 20});
    EXPECT_NEAR(c.rotation().z, 120, 1e-3f);
    c.setRotation({0, 0, 45});
    // World 45 under a parent at 90 needs a local -45, which reads back as 315.
    EXPECT_NEAR(c.localRotation().z, 315, 1e-3f);
    expectNear(c.worldToLocal(c.localToWorld({3, 4})), {3, 4});
}

TEST_F(TransformTest, ReparentingKeepsThePlaceOnScreen) {
    Node& a = scene.createNode("a");
    a.setAnchoredPosition({-200, 300});
    a.setLocalRotation({0, 0, 30});
    Node& b = scene.createNode("b");
    b.setAnchoredPosition({250, -100});
    b.setLocalScale({0.5f, 0.5f, 1});
    Node& item = a.createChild("item");
    item.setAnchoredPosition({40, 10});
    Vec3 before = item.worldPosition();
    Vec3 rotBefore = item.rotation();
    // The true flag asks for the world placement to be kept, so the local values are recomputed
    // against b.
    item.setParent(&b, true);
    EXPECT_EQ(item.parent(), &b);
    expectNear(item.worldPosition().xy(), before.xy());
    EXPECT_NEAR(item.rotation().z, rotBefore.z, 1e-3f);
    // b scales by 0.5, so the item needs a local scale of 1 / 0.5 = 2 to keep its size.
    EXPECT_NEAR(item.localScale().x, 2, 1e-4f);
}

TEST_F(TransformTest, ScreenAndWorldPointsWithLetterbox) {
    scene.setScreenSize({540, 1200});  // wider aspect than the canvas: bars above and below
    // The expected values fit a canvas of 1080 by 1920 with its origin at the centre. Width allows
    // 540 / 1080 = 0.5 and height 1200 / 1920 = 0.625; the smaller one wins so that everything
    // fits.
    EXPECT_FLOAT_EQ(scene.canvasScale(), 0.5f);
    expectNear(scene.screenToWorld({270, 600}), {0, 0});
    // At scale 0.5 the canvas is 960 pixels high, leaving (1200 - 960) / 2 = 120 for each bar, so
    // screen y 120 is the canvas edge at -960.
    expectNear(scene.screenToWorld({0, 120}), {-540, -960});
    // Opposite corner: 270 + 540 * 0.5 = 540 and 600 + 960 * 0.5 = 1080, which is 120 short of the
    // screen height.
    expectNear(scene.worldToScreen({540, 960}), {540, 1080});
}

}  // namespace
