// Pointer input, hit testing and the gestures it turns into component events.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "support/test_platform.h"

using namespace engine;

namespace {

// Sends pointer, wheel and key input to a scene and checks the clicks, drags, swipes, pinches,
// trigger events and frame flags that come out. Tests place pictures in world units, and px()
// turns those into the screen positions that Input takes. The down, move and up helpers each send
// one event and then run one frame of this length, so the expected times are frame counts times
// kFrame. Listeners write into local records, which the test compares once the stroke is over.
constexpr float kFrame = 1 / 60.f;

// Collects the gestures an event reports.
struct Gestures {
    std::vector<Gesture> got;
    void listen(Event& e) {
        // The listener keeps this pointer, so the record must stay where it is for as long as the
        // event can fire. std::get throws if the value holds something other than a Gesture.
        e.add(nullptr, [this](const Value& v) { got.push_back(std::get<Gesture>(v)); });
    }
    size_t size() const { return got.size(); }
};

// Counts changes of swipe direction and swipe ends, as a template binds them.
class StrokeCounter : public Behaviour {
public:
    std::string lastDirection;
    int changes = 0, ends = 0;
    void _OnSwipeMonkey(const Gesture& g) {
        std::string name = swipeDirectionName(g.direction);
        // Repeated reports of one direction count once: Right, Right, Left makes two changes.
        if (name == lastDirection) return;
        lastDirection = name;
        ++changes;
    }
    // Leaves lastDirection as it is, so the next stroke is compared with the end of this one.
    void _OnSwipeEndMonkey(const Gesture&) { ++ends; }
    static void describe(TypeBuilder<StrokeCounter>& t) {
        // These names are what the template's "handler" entries refer to, so they must match the
        // strings in the JSON.
        t.method("_OnSwipeMonkey", &StrokeCounter::_OnSwipeMonkey)
            .method("_OnSwipeEndMonkey", &StrokeCounter::_OnSwipeEndMonkey);
    }
};
// Lets a template name this type in its "behaviours" list.
ENGINE_REGISTER(StrokeCounter);

struct Pinches {
    std::vector<float> deltas;
    void listen(Event& e) {
        // Keeps the signed change of distance and drops the rest of the pinch.
        e.add(nullptr, [this](const Value& v) { deltas.push_back(std::get<Pinch>(v).delta); });
    }
};

// Part of a stroke: a move to `to` in `frames` even moves, one a frame; a leg
// that goes nowhere holds still that long.
struct Leg {
    // A position in world units, not an offset from the previous leg.
    Vec2 to;
    int frames;
};

class GestureTest : public ::testing::Test {
protected:
    // The order of these members matters: the scene is built from the platform, and the input
    // reference is taken from the scene.
    testing_support::TestPlatform tp;
    Scene scene{tp.platform()};
    Input& input = scene.input();
    // Each count has its own heap cell, so its address stays valid when the vector grows. Click
    // listeners and the references returned by clicks() both rely on that.
    std::vector<std::unique_ptr<int>> counters;

    // A touch-target picture centred at `pos` in its parent.
    Node& picture(Node& parent, const char* name, Vec2 pos, Vec2 size = {100, 100}) {
        Node& n = parent.createChild(name);
        n.setAnchoredPosition(pos);
        n.setSize(size);
        // No sprite name is set: such an image would not be drawn, but hit testing still finds it.
        n.addImage();
        return n;
    }
    Node& picture(const char* name, Vec2 pos, Vec2 size = {100, 100}) { return picture(scene.root(), name, pos, size); }

    // A button's click count.
    const int& clicks(Node& n) {
        // Starts from zero on each call, so tests that rebuild their nodes in a loop get a fresh
        // count each round.
        int* count = counters.emplace_back(std::make_unique<int>(0)).get();
        n.addButton().onClick.add(nullptr, [count] { ++*count; });
        return *count;
    }

    // Depends on the current screen size, so positions must be converted again after
    // setScreenSize.
    Vec2 px(Vec2 world) const { return scene.worldToScreen(world); }
    void down(Vec2 world, int finger = 0) {
        input.pointerDown(finger, px(world));
        scene.frame(kFrame);
    }
    void move(Vec2 world, int finger = 0) {
        input.pointerMove(finger, px(world));
        scene.frame(kFrame);
    }
    void up(Vec2 world, int finger = 0) {
        input.pointerUp(finger, px(world));
        scene.frame(kFrame);
    }
    // Takes two frames, one for the press and one for the release.
    void tap(Vec2 world) {
        down(world);
        up(world);
    }
    void idle(int frames) {
        for (int i = 0; i < frames; ++i) scene.frame(kFrame);
    }

    // Presses finger 0 at the origin and walks the legs; returns where the
    // finger is, still down.
    Vec2 walk(const std::vector<Leg>& legs) {
        Vec2 at{0, 0};
        // The press costs a frame of its own before the first leg starts.
        down(at);
        for (const Leg& leg : legs) {
            if (leg.to == at) idle(leg.frames);
            // Positions are fractions of the whole leg, so the last one lands on its target: (30,
            // 0) in 3 frames gives x = 10, 20, 30. The second condition skips the loop for a leg
            // that holds still.
            for (int k = 1; k <= leg.frames && leg.to != at; ++k)
                move(at + (leg.to - at) * (static_cast<float>(k) / leg.frames));
            at = leg.to;
        }
        return at;
    }
    // Counts the legs alone; the frames of the press and the release are not included.
    static int framesOf(const std::vector<Leg>& legs) {
        int n = 0;
        for (const Leg& leg : legs) n += leg.frames;
        return n;
    }
};

// Clicks ----------------------------------------------------------------------

TEST_F(GestureTest, ClickGoesToTheTopmostNodeAndBubblesUp) {
    Node& bottom = picture("bottom", {0, 0}, {400, 400});
    Node& top = picture("top", {100, 0});  // later sibling: drawn over bottom
    Node& child = picture(top, "child", {40, 0}, {20, 20});
    // Bottom and top are siblings, so bubbling, which goes from a node to its parents, does not
    // carry a click from one to the other.
    const int& bottomClicks = clicks(bottom);
    const int& topClicks = clicks(top);
    Gestures taps;
    taps.listen(top.addTap().onTap);

    // The child covers x 130..150 inside top's 50..150, and the deepest picture drawn last wins.
    EXPECT_EQ(hitTest(scene.root(), {140, 0}), &child);
    tap({-100, 0});
    EXPECT_EQ(bottomClicks, 1);
    EXPECT_EQ(topClicks, 0);
    // Bottom spans -200..200 and lies under this point as well, but top is drawn over it.
    tap({80, 0});
    EXPECT_EQ(topClicks, 1);
    tap({140, 0});  // on the child, which has no button: its parent takes it
    EXPECT_EQ(topClicks, 2);
    EXPECT_EQ(bottomClicks, 1);
    // The first tap went to bottom, so the tap handler on top heard two of the three.
    ASSERT_EQ(taps.size(), 2u);
    // Gesture positions are the finger's screen position, not the node's.
    EXPECT_EQ(taps.got[1].position, px({140, 0}));
}

TEST_F(GestureTest, DisabledButtonStillTakesTheClick) {
    Node& bottom = picture("bottom", {0, 0}, {400, 400});
    Node& top = picture("top", {0, 0});
    Node& child = picture(top, "child", {0, 0}, {20, 20});
    const int& bottomClicks = clicks(bottom);
    const int& topClicks = clicks(top);
    const int& childClicks = clicks(child);
    child.button()->setEnabled(false);

    tap({0, 0});
    EXPECT_EQ(childClicks, 0);
    EXPECT_EQ(topClicks, 0);  // the disabled button stopped the bubbling
    top.button()->setEnabled(false);
    // Misses the child, which ends at 10, and lands on top itself. Its disabled button uses up the
    // click, and bottom, though under the point, gets nothing.
    tap({30, 0});
    EXPECT_EQ(bottomClicks, 0);
    EXPECT_EQ(topClicks, 0);
}

TEST_F(GestureTest, HitTestSkipsWhatIsNoTouchTarget) {
    Node& bottom = picture("bottom", {0, 0}, {400, 400});
    // Each change alone must be enough to make the point fall through to the node below.
    const std::vector<std::pair<const char*, std::function<void(Node&)>>> cases = {
        {"not a touch target", [](Node& n) { n.image()->touchTarget = false; }},
        {"image disabled", [](Node& n) { n.image()->setEnabled(false); }},
        {"node inactive", [](Node& n) { n.setActive(false); }},
        {"marked for destruction", [](Node& n) { destroy(&n); }},
    };
    for (auto& [name, change] : cases) {
        Node& top = picture("top", {0, 0});
        // Checks that top is hit before the change, so the miss afterwards can come from nothing
        // else.
        ASSERT_EQ(hitTest(scene.root(), {0, 0}), &top) << name;
        change(top);
        EXPECT_EQ(hitTest(scene.root(), {0, 0}), &bottom) << name;
        destroy(&top);
        // Runs the frame that frees the node, so the next round starts without it.
        idle(1);
    }
    // Created last and large enough to cover the point, so being passed over is due to its missing
    // image.
    Node& parent = scene.createNode("bare");  // no image at all
    parent.setSize({400, 400});
    EXPECT_EQ(hitTest(scene.root(), {0, 0}), &bottom);
}

TEST_F(GestureTest, MaskClipsHitsToItsRectangle) {
    Node& bottom = picture("bottom", {0, 0}, {800, 800});
    Node& window = picture("window", {0, 0}, {100, 100});
    window.addMask();
    // Reaches from -200 to 200, but its window shows -50..50, so x = 120 is on the picture and
    // outside the mask.
    Node& wide = picture(window, "wide", {0, 0}, {400, 100});
    EXPECT_EQ(hitTest(scene.root(), {20, 0}), &wide);
    EXPECT_EQ(hitTest(scene.root(), {120, 0}), &bottom);
    EXPECT_EQ(hitTest(wide, {120, 0}), nullptr);  // masks above the searched node clip too
    // With the mask off, the same point hits the part that was cut away.
    window.mask()->setEnabled(false);
    EXPECT_EQ(hitTest(scene.root(), {120, 0}), &wide);
}

TEST_F(GestureTest, HitTestUsesTheShapeAsDrawn) {
    struct Case {
        const char* name;
        Vec3 rotation, scale;
        // The pivot sits at the origin. With pivot x = 0 the shape runs 0..200 to the right, and a
        // half turn about y swings it to -200..0, so -150 hits and 150 misses.
        Vec2 pivot, point;
        bool hit;
    };
    // The node is 200 x 50 at the origin.
    const Case cases[] = {
        {"plain, inside", {}, {1, 1, 1}, {0.5f, 0.5f}, {90, 20}, true},
        {"plain, outside", {}, {1, 1, 1}, {0.5f, 0.5f}, {0, 40}, false},
        {"turned upright, along y", {0, 0, 90}, {1, 1, 1}, {0.5f, 0.5f}, {0, 90}, true},
        {"turned upright, along x", {0, 0, 90}, {1, 1, 1}, {0.5f, 0.5f}, {90, 0}, false},
        {"stretched", {}, {2, 1, 1}, {0.5f, 0.5f}, {190, 0}, true},
        {"mirrored about y reaches left", {0, 180, 0}, {1, 1, 1}, {0, 0.5f}, {-150, 0}, true},
        {"mirrored about y not right", {0, 180, 0}, {1, 1, 1}, {0, 0.5f}, {150, 0}, false},
        {"squashed to nothing", {}, {0, 0, 1}, {0.5f, 0.5f}, {0, 0}, false},
        {"edge-on", {0, 90, 0}, {1, 1, 1}, {0.5f, 0.5f}, {0, 0}, false},
    };
    // The last two shapes have no area on screen: one has zero scale, the other shows its edge, as
    // cos 90 = 0 takes its width away. Both must miss even at their own centre.
    for (const Case& c : cases) {
        Node& n = picture("shape", {0, 0}, {200, 50});
        n.setLocalRotation(c.rotation);
        n.setLocalScale(c.scale);
        n.setPivot(c.pivot);
        // Compares hit or miss as a bool, so one line covers both kinds of case.
        EXPECT_EQ(hitTest(scene.root(), c.point) == &n, c.hit) << c.name;
        destroy(&n);
        idle(1);
    }
    // A turned, scaled parent carries its child along.
    Node& parent = scene.createNode("parent");
    parent.setLocalRotation({0, 0, 90});
    parent.setLocalScale({2, 2, 1});
    // (100, 0) is doubled and turned to (0, 200). The 10 units of height become 20, so it spans y
    // 190..210, which is why 209 hits and 211 misses.
    Node& child = picture(parent, "child", {100, 0}, {10, 10});
    EXPECT_EQ(hitTest(scene.root(), {0, 200}), &child);
    EXPECT_EQ(hitTest(scene.root(), {0, 209}), &child);
    // The parent has no image, so nothing else can take the point.
    EXPECT_EQ(hitTest(scene.root(), {0, 211}), nullptr);
}

TEST_F(GestureTest, SmallMovesStillClickButADragDoesNot) {
    struct Case {
        Vec2 screen;
        float pixels;
        bool clicks;
    };
    // The threshold is 10 reference units, whatever the screen's pixels.
    const Case cases[] = {
        {{1080, 1920}, 9, true},
        {{1080, 1920}, 11, false},
        {{540, 960}, 6, false},     // 12 units
        {{2160, 3840}, 18, true},   // 9 units
    };
    // Wide enough that the finger is still over it after each move, which leaves the distance as
    // the sole reason for a lost click.
    Node& button = picture("button", {0, 0}, {400, 400});
    const int& n = clicks(button);
    int expected = 0;
    for (const Case& c : cases) {
        scene.setScreenSize(c.screen);
        // Converted after the size change, because the origin's pixel position moves with the
        // screen size.
        Vec2 at = px({0, 0});
        input.pointerDown(0, at);
        scene.frame(kFrame);
        EXPECT_TRUE(button.button()->pressed);
        // Move and release go into the same frame, so the drag threshold must be judged on
        // movement that arrives together with the release.
        input.pointerMove(0, at + Vec2{c.pixels, 0});
        input.pointerUp(0, at + Vec2{c.pixels, 0});
        scene.frame(kFrame);
        // The click count runs on over the cases, so the expected value adds up too.
        expected += c.clicks ? 1 : 0;
        EXPECT_EQ(n, expected) << c.screen.x << " wide, " << c.pixels << " px";
        // The pressed look ends with the release, whether or not it clicked.
        EXPECT_FALSE(button.button()->pressed);
    }
}

TEST_F(GestureTest, ClickNeedsTheReleaseOverTheSameButton) {
    // Reaches 8 units from its centre, so 9 is off the button while still under the threshold of
    // 10.
    Node& small = picture("small", {0, 0}, {16, 16});
    const int& n = clicks(small);
    down({0, 0});
    up({9, 0});  // under the drag threshold, but off the button
    EXPECT_EQ(n, 0);
}

// Drags -----------------------------------------------------------------------

struct DragRecord {
    // The three events of one handle are kept apart so a test can count each. The constructor
    // hands out the addresses of these members, so a record must not be copied or moved while its
    // handle is in use.
    Gestures start, step, end;
    explicit DragRecord(DragHandle& h) {
        start.listen(h.onDragStart);
        step.listen(h.onDrag);
        end.listen(h.onDragEnd);
    }
};

TEST_F(GestureTest, DragHandleMovesItsNodeUnderATurnedScaledParentAndReports) {
    Node& parent = scene.createNode("parent");
    parent.setLocalRotation({0, 0, 90});
    parent.setLocalScale({2, 2, 1});
    Node& piece = picture(parent, "piece", {50, 0}, {40, 40});
    DragRecord r(piece.addDrag());
    Vec2 from = piece.worldPosition().xy();  // (0, 100)
    // Grabbed off centre: the node must move by the finger's movement and not jump to put its
    // centre under the finger.
    Vec2 grab = from + Vec2{20, 10};

    down(grab);
    // World (30, 0) is local (0, -15) under this parent: the quarter turn is undone, then the
    // scale of 2. Adding the movement straight to the local position would send the piece the
    // wrong way.
    move(grab + Vec2{30, 0});
    // A frame without movement gives no step; its time is added to the next one.
    idle(1);
    move(grab + Vec2{30, 40});
    up(grab + Vec2{30, 40});

    Vec2 now = piece.worldPosition().xy();
    EXPECT_NEAR(now.x, from.x + 30, 1e-3);
    EXPECT_NEAR(now.y, from.y + 40, 1e-3);
    ASSERT_EQ(r.start.size(), 1u);
    // The release comes at the last moved position and adds no third step.
    ASSERT_EQ(r.step.size(), 2u);
    ASSERT_EQ(r.end.size(), 1u);
    EXPECT_EQ(r.step.got[0].delta, (Vec2{30, 0}));
    EXPECT_NEAR(r.step.got[0].deltaTime, kFrame, 1e-4);
    EXPECT_EQ(r.step.got[1].delta, (Vec2{0, 40}));
    // Two frames, the idle one and the one with the move.
    EXPECT_NEAR(r.step.got[1].deltaTime, 2 * kFrame, 1e-4);
    EXPECT_EQ(r.step.got[1].startPosition, px(grab));
    EXPECT_EQ(r.end.got[0].position, px(grab + Vec2{30, 40}));
    // From the whole stroke, (30, 40), at about 53 degrees. Neither step alone points up and to
    // the right.
    EXPECT_EQ(r.end.got[0].direction, SwipeDirection::UpRight);
}

TEST_F(GestureTest, DisablingTheHandleMidDragStopsMovesAndStepsButNotTheEnd) {
    Node& piece = picture("piece", {0, 0});
    DragHandle& h = piece.addDrag();
    DragRecord r(h);
    down({0, 0});
    move({20, 0});
    h.setEnabled(false);
    move({60, 0});
    up({60, 0});
    // Stays at the 20 reached before the handle went off, although the finger went on to 60.
    EXPECT_EQ(piece.anchoredPosition(), (Vec2{20, 0}));
    EXPECT_EQ(r.step.size(), 1u);
    // A drag that has reported its start also reports its end, even with the handle off by then.
    EXPECT_EQ(r.end.size(), 1u);
}

TEST_F(GestureTest, DisabledHandleStartsNoDragAndBlocksTheOneAbove) {
    Node& outer = picture("outer", {0, 0}, {400, 400});
    DragRecord outerDrag(outer.addDrag());
    Node& piece = picture(outer, "piece", {0, 0});
    DragHandle& h = piece.addDrag();
    DragRecord r(h);
    // Off at the moment the drag would begin. The disabled handle still claims the stroke, so the
    // outer handle does not take it over.
    h.setEnabled(false);
    down({0, 0});
    move({50, 0});
    h.setEnabled(true);  // too late for this drag
    move({80, 0});
    up({80, 0});
    EXPECT_EQ(piece.anchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(outer.anchoredPosition(), (Vec2{0, 0}));
    // Start, step and end are summed, so a single stray event of either kind breaks the check.
    EXPECT_EQ(r.start.size() + r.step.size() + r.end.size(), 0u);
    EXPECT_EQ(outerDrag.start.size(), 0u);
}

TEST_F(GestureTest, AHandleFollowsOnlyTheFingerThatDragsIt) {
    Node& piece = picture("piece", {0, 0}, {200, 200});
    DragRecord r(piece.addDrag());
    down({0, 0}, 0);
    move({20, 0}, 0);
    down({40, 0}, 1);
    // The second finger lies on the same piece and moves a long way; the piece must follow finger
    // 0 alone and end at (30, 0).
    move({40, 80}, 1);
    move({30, 0}, 0);
    up({40, 80}, 1);
    up({30, 0}, 0);
    EXPECT_EQ(piece.anchoredPosition(), (Vec2{30, 0}));
    EXPECT_EQ(r.start.size(), 1u);
    // Finger 1 lifts first, but the end belongs to finger 0's release, so there is one.
    EXPECT_EQ(r.end.size(), 1u);
}

TEST_F(GestureTest, ScrollViewDragMovesContentAlongItsAxisWithinTheViewport) {
    Node& view = picture("view", {0, 0}, {400, 400});
    ScrollView& scroll = view.addScroll();
    scroll.horizontal = false;
    Node& content = view.createChild("content");
    content.setSize({400, 1000});
    // The content is 1000 high, so at y = -300 it spans -800..200, and 200 is the viewport's top.
    content.setAnchoredPosition({0, -300});  // top edge at the viewport's top
    scroll.content = &content;
    Node& item = picture(content, "item", {0, 400});  // at world (0, 100)
    const int& itemClicks = clicks(item);

    down({0, 100});
    // The finger rises by 200, so y goes from -300 to -100. Its 50 units sideways are dropped
    // because horizontal is off.
    move({50, 300});
    EXPECT_EQ(content.anchoredPosition(), (Vec2{0, -100}));
    // A rise of 800 in all would give y = 500; at 300 the bottom edge is at 300 - 500 = -200 and
    // goes no further.
    move({50, 900});  // the bottom edge stops at the viewport's bottom
    EXPECT_EQ(content.anchoredPosition(), (Vec2{0, 300}));
    up({50, 900});
    // The press was on the item's button, but a stroke that scrolls does not click it.
    EXPECT_EQ(itemClicks, 0);
}

// Swipes ----------------------------------------------------------------------

TEST_F(GestureTest, SwipeAtReleaseReportsOneOfEightSectors) {
    // Sectors are 45 degrees wide and centred on the axes and diagonals, so the border lies at
    // 22.5: 20 degrees is still Right and 25 is UpRight.
    struct Case {
        float degrees, length;
        SwipeDirection expected;
    };
    const Case cases[] = {
        {0, 100, SwipeDirection::Right},      {20, 100, SwipeDirection::Right},
        {25, 100, SwipeDirection::UpRight},   {90, 100, SwipeDirection::Up},
        {135, 100, SwipeDirection::UpLeft},   {180, 100, SwipeDirection::Left},
        {-135, 100, SwipeDirection::DownLeft}, {-90, 100, SwipeDirection::Down},
        {-45, 100, SwipeDirection::DownRight}, {-20, 100, SwipeDirection::Right},
    };
    Node& pad = picture("pad", {0, 0}, {600, 600});
    // One swipe is reported twice, by the handle under the finger and by the input itself.
    Gestures handle, global;
    handle.listen(pad.addSwipe().onSwipe);
    global.listen(input.onSwipe);
    for (const Case& c : cases) {
        handle.got.clear();
        global.got.clear();
        float rad = c.degrees * 3.14159265f / 180;
        Vec2 to{c.length * std::cos(rad), c.length * std::sin(rad)};
        down({0, 0});
        move(to);
        move(to);  // no movement, no report
        up(to);
        ASSERT_EQ(handle.size(), 1u) << c.degrees;
        ASSERT_EQ(global.size(), 1u) << c.degrees;
        EXPECT_EQ(handle.got[0].direction, c.expected) << c.degrees;
        EXPECT_EQ(global.got[0].direction, c.expected) << c.degrees;
        // The press frame is time zero; two moves and the release follow.
        EXPECT_NEAR(handle.got[0].deltaTime, 3 * kFrame, 1e-4);  // seconds since the press
    }
}

TEST_F(GestureTest, SwipeAtReleaseIsAFlickOverTheLastQuarterSecond) {
    struct Case {
        const char* name;
        // What counts is the distance covered in the last 0.25 s, about 15 frames, and the cases
        // put the limit between 78 and 82 units. 120 units in 30 frames leave about 60 in that
        // window, and 500 in 120 frames about 62, so neither reports. Holding still for 20 frames
        // empties the window.
        std::vector<Leg> legs;
        SwipeDirection expected;  // None: no report
    };
    const Case cases[] = {
        {"a quick flick", {{{100, 0}, 6}}, SwipeDirection::Right},
        {"the input script's swipe: 200 units in 0.2 s", {{{0, 200}, 12}}, SwipeDirection::Up},
        {"just short of the distance", {{{78, 0}, 6}}, SwipeDirection::None},
        {"just past it", {{{82, 0}, 6}}, SwipeDirection::Right},
        {"the distance, but in half a second", {{{120, 0}, 30}}, SwipeDirection::None},
        {"a slow drag of any length", {{{500, 0}, 120}}, SwipeDirection::None},
        {"a quick drag that stops before the finger lifts", {{{300, 0}, 12}, {{300, 0}, 20}}, SwipeDirection::None},
        {"press, hold, then flick", {{{0, 0}, 60}, {{0, -120}, 6}}, SwipeDirection::Down},
        {"a slow drag ending in a flick goes the flick's way", {{{400, 0}, 120}, {{400, 120}, 6}}, SwipeDirection::Up},
    };
    Node& pad = picture("pad", {0, 0}, {600, 600});
    Gestures handle, trigger, global;
    handle.listen(pad.addSwipe().onSwipe);
    trigger.listen(pad.addTrigger().on(TriggerKind::Swipe));  // a handle and a trigger on one node both report
    global.listen(input.onSwipe);
    // In the last case the window holds the 120 units up and at most some 30 of the slow drag to
    // the right. That is steeper than 67.5 degrees, so the result is Up even though the whole
    // stroke went mostly right.
    for (const Case& c : cases) {
        for (Gestures* g : {&handle, &trigger, &global}) g->got.clear();
        Vec2 at = walk(c.legs);
        up(at);
        size_t reports = c.expected == SwipeDirection::None ? 0 : 1;
        ASSERT_EQ(handle.size(), reports) << c.name;
        ASSERT_EQ(trigger.size(), reports) << c.name;
        ASSERT_EQ(global.size(), reports) << c.name;
        // Without a report there is no first element to look at below.
        if (!reports) continue;
        for (Gestures* g : {&handle, &trigger, &global}) EXPECT_EQ(g->got[0].direction, c.expected) << c.name;
        // Movement and time are the whole stroke's: from the press to the release frame.
        EXPECT_EQ(handle.got[0].delta, px(at) - px({0, 0})) << c.name;
        // One frame more than the legs, for the release: a flick of 6 frames reports 7.
        EXPECT_NEAR(handle.got[0].deltaTime, (framesOf(c.legs) + 1) * kFrame, 1e-4) << c.name;
    }
}

TEST_F(GestureTest, ContinuousSwipeReportsStepsOnceTheFingerMovesAndSavesNothingUpWhileOff) {
    Node& pad = picture("pad", {0, 0}, {600, 600});
    SwipeHandle& h = pad.addSwipe();
    h.continuous = true;
    Gestures r, end;
    r.listen(h.onSwipe);
    end.listen(h.onSwipeEnd);
    down({0, 0});
    idle(2);
    // The idle frames and this small move give no report, but their time goes into the first one.
    move({9, 0});  // still a press: under the drag threshold
    EXPECT_EQ(r.size(), 0u);
    // Frame 4 after the press. The first report covers everything since the press, including the 9
    // units moved under the threshold.
    move({12, 0});
    move({16, 0});  // 4 units since the last report: too short
    idle(1);
    // Measured from the last report at (12, 0), so the skipped 4 units are included: (4, -10),
    // nearly 11 units long. At about 68 degrees below the x axis it falls just inside Down.
    move({16, -10});
    h.setEnabled(false);
    // Moves 50 units while the handle is off; the starting point for the next report must follow
    // the finger, or these would show up later.
    move({16, -60});
    idle(2);
    h.setEnabled(true);
    move({16, -70});
    up({16, -70});  // no report at release for a continuous handle

    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r.got[0].direction, SwipeDirection::Right);
    EXPECT_EQ(r.got[0].delta, (Vec2{12, 0}));
    EXPECT_NEAR(r.got[0].deltaTime, 4 * kFrame, 1e-4);  // since the press
    EXPECT_EQ(r.got[1].direction, SwipeDirection::Down);
    EXPECT_EQ(r.got[1].delta, (Vec2{4, -10}));
    EXPECT_NEAR(r.got[1].deltaTime, 3 * kFrame, 1e-4);
    // Only what happened since the handle came back on.
    EXPECT_EQ(r.got[2].delta, (Vec2{0, -10}));
    EXPECT_NEAR(r.got[2].deltaTime, kFrame, 1e-4);
    ASSERT_EQ(end.size(), 1u);
    // The end moves nowhere itself, so it carries the direction of the last report.
    EXPECT_EQ(end.got[0].direction, SwipeDirection::Down);
    EXPECT_EQ(end.got[0].position, px({16, -70}));
    EXPECT_EQ(end.got[0].delta, (Vec2{}));
    // Time since the last report, not since the press.
    EXPECT_NEAR(end.got[0].deltaTime, kFrame, 1e-4);
}

TEST_F(GestureTest, SwipeEndFollowsTheReportsOfTheFingerThatSwiped) {
    using Change = std::function<void(Node&)>;
    struct Case {
        const char* name;
        bool continuous;
        std::vector<Leg> legs;
        // The first runs inside the onSwipe handler, the second between the last move and the
        // release. A null one means no change.
        Change atFirstReport, beforeRelease;
        std::vector<std::string> expected;
    };
    Change off = [](Node& n) { n.swipe()->setEnabled(false); };
    Change gone = [](Node& n) { destroy(&n); };
    const Case cases[] = {
        {"back and forth during the stroke",
         true,
         {{{30, 0}, 2}, {{-10, 0}, 2}, {{30, 0}, 2}},
         nullptr,
         nullptr,
         {"Right", "Right", "Left", "Left", "Right", "Right", "end Right"}},
        {"a press that never moves", true, {{{0, 0}, 10}}, nullptr, nullptr, {}},
        {"a wobble under the drag threshold", true, {{{9, 0}, 3}}, nullptr, nullptr, {}},
        {"a handle switched off mid-stroke", true, {{{0, 60}, 3}}, off, nullptr, {"Up", "end Up"}},
        {"a handle destroyed mid-stroke", true, {{{0, 60}, 3}}, gone, nullptr, {"Up"}},
        {"a flick reported at release", false, {{{-120, 0}, 6}}, nullptr, nullptr, {"Left", "end Left"}},
        {"a slow drag, no flick", false, {{{-120, 0}, 60}}, nullptr, nullptr, {}},
        {"a flick on a handle switched off", false, {{{-120, 0}, 6}}, nullptr, off, {}},
    };
    // An end comes after at least one report and only while the handle exists. Switching it off
    // mid-stroke still gives "end Up", destroying it does not, and a stroke that never reported
    // has no end. In the first case each frame moves 15 or 20 units, so each one reports.
    for (const Case& c : cases) {
        Node& pad = picture("pad", {0, 0}, {600, 600});
        SwipeHandle& h = pad.addSwipe();
        h.continuous = c.continuous;
        std::vector<std::string> seen;
        h.onSwipe.add(nullptr, [&seen, &pad, &c](const Value& v) {
            seen.push_back(swipeDirectionName(std::get<Gesture>(v).direction));
            // Changes the pad from within its own event, after the report is noted, and only on
            // the first one.
            if (c.atFirstReport && seen.size() == 1) c.atFirstReport(pad);
        });
        h.onSwipeEnd.add(nullptr, [&seen](const Value& v) {
            seen.push_back(std::string("end ") + swipeDirectionName(std::get<Gesture>(v).direction));
        });
        // Taken before the stroke, because pad may refer to a freed node afterwards; the clean-up
        // below goes through this Ref.
        Ref<Node> live(&pad);  // one case destroys it
        Vec2 at = walk(c.legs);
        // Calling an empty std::function throws, hence the test first.
        if (c.beforeRelease) c.beforeRelease(pad);
        up(at);
        EXPECT_EQ(seen, c.expected) << c.name;
        destroy(live.get());
        idle(1);
    }
}

TEST_F(GestureTest, ATemplateBindsReportsDuringTheSwipeAndItsEnd) {
    // The handler names here must match those in StrokeCounter::describe. The files are set before
    // load() asks for them.
    tp.resources.files = {{"sprites.json", R"({"include": []})"}, {"monkey.json", R"({
      "name": "monKey", "size": [300, 300], "image": {}, "behaviours": [{"type": "StrokeCounter"}],
      "swipe": {"continuous": true,
                "onSwipe": [{"behaviour": "StrokeCounter", "handler": "_OnSwipeMonkey"}],
                "onSwipeEnd": [{"behaviour": "StrokeCounter", "handler": "_OnSwipeEndMonkey"}]}})"}};
    std::string error;
    const Template* t = scene.templates().load("monkey.json", &error);
    ASSERT_NE(t, nullptr) << error;
    auto* counter = instantiate(*t, scene.root())->behaviour<StrokeCounter>();
    // Moves 20 units a frame, enough for a report each time, so 15 reports boil down to three
    // changes of direction.
    up(walk({{{60, 0}, 3}, {{-60, 0}, 6}, {{60, 0}, 6}}));  // right, left, right in one stroke
    EXPECT_EQ(counter->changes, 3);
    EXPECT_EQ(counter->ends, 1);
    // The last direction was Right, so Left adds one change.
    up(walk({{{-60, 0}, 3}}));  // the next stroke carries on from the last direction
    EXPECT_EQ(counter->changes, 4);
    EXPECT_EQ(counter->ends, 2);
    // A tap never moves, so it has no report and therefore no end.
    tap({0, 0});
    EXPECT_EQ(counter->ends, 2);
}

TEST_F(GestureTest, ADragAndASwipeOnOneStrokeBothTakeIt) {
    struct Case {
        const char* name;
        // swipeOnParent puts the swipe handle on the frame and leaves the drag on the pin; the
        // expected order stays the same, so it does not depend on which node is deeper.
        bool dragOn, swipeOn, continuous, swipeOnParent;
        std::vector<std::string> expected;  // what happened, in order; swipes give the pin's x as they see it
    };
    const Case cases[] = {
        {"both, reporting during the stroke",
         true, true, true, false,
         {"drag", "swipe 30", "drag", "swipe 60", "drag", "swipe 90", "swipe end", "drag end"}},
        {"both, reporting at release", true, true, false, false,
         {"drag", "drag", "drag", "swipe 90", "swipe end", "drag end"}},
        {"the swipe handle on the parent", true, true, true, true,
         {"drag", "swipe 30", "drag", "swipe 60", "drag", "swipe 90", "swipe end", "drag end"}},
        {"the drag handle off", false, true, true, false, {"swipe 0", "swipe 0", "swipe 0", "swipe end"}},
        {"the swipe handle off", true, false, true, false, {"drag", "drag", "drag", "drag end"}},
    };
    // The pin has already moved when the swipe is reported, so the first swipe sees x = 30 and not
    // 0. With the drag handle off the pin stays at 0. At release the swipe ends before the drag
    // does.
    for (const Case& c : cases) {
        Node& frame = picture("frame", {0, 0}, {600, 600});
        Node& pin = picture(frame, "pin", {0, 0});
        SwipeHandle& swipe = (c.swipeOnParent ? frame : pin).addSwipe();
        swipe.continuous = c.continuous;
        swipe.setEnabled(c.swipeOn);
        DragHandle& drag = pin.addDrag();
        drag.setEnabled(c.dragOn);
        std::vector<std::string> seen;
        // The text is captured by value because the parameter is gone once note() returns; seen
        // outlives the listeners' use of it.
        auto note = [&seen](std::string what) { return [&seen, what] { seen.push_back(what); }; };
        drag.onDrag.add(nullptr, note("drag"));
        drag.onDragEnd.add(nullptr, note("drag end"));
        swipe.onSwipeEnd.add(nullptr, note("swipe end"));
        swipe.onSwipe.add(nullptr, [&seen, &pin] {
            // Rounded, since the position is a float and the text must match exactly.
            seen.push_back("swipe " + std::to_string(std::lround(pin.anchoredPosition().x)));
        });
        // 30 units a frame, and 90 in all, which is also enough for the flick at release.
        up(walk({{{90, 0}, 3}}));
        EXPECT_EQ(seen, c.expected) << c.name;
        // Takes the pin with it, as its child.
        destroy(&frame);
        idle(1);
    }
}

// Pinches ---------------------------------------------------------------------

TEST_F(GestureTest, TwoFingersPinchTheHandleUnderTheFirst) {
    Node& spider = picture("spider", {0, 0}, {600, 600});
    PinchHandle& h = spider.addPinch();
    h.scaleNode = true;
    h.maxScale = 1.5f;
    Pinches handle, global;
    handle.listen(h.onPinch);
    global.listen(input.onPinch);
    Gestures twoFingers;
    twoFingers.listen(input.onTwoFingers);

    down({-50, 0}, 0);
    down({50, 0}, 1);
    // Reported once, when the second finger comes down.
    EXPECT_EQ(twoFingers.size(), 1u);
    move({150, 0}, 1);  // 100 -> 200 pixels apart: doubled, but at most 1.5
    EXPECT_FLOAT_EQ(spider.localScale().x, 1.5f);
    // The factor 150 / 200 applies to the capped scale: 1.5 * 0.75 = 1.125. The part cut off by
    // the maximum is not remembered.
    move({100, 0}, 1);  // 200 -> 150
    EXPECT_FLOAT_EQ(spider.localScale().y, 1.125f);
    h.reportClosing = false;
    // Closes from 150 to 100 pixels. With reportClosing off the handle neither reports nor scales,
    // while the global event still fires.
    move({50, 0}, 1);
    EXPECT_FLOAT_EQ(spider.localScale().x, 1.125f);
    EXPECT_EQ(handle.deltas, (std::vector<float>{100, -50}));
    EXPECT_EQ(global.deltas, (std::vector<float>{100, -50, -50}));
    // The pinch scales x and y only.
    EXPECT_EQ(spider.localScale().z, 1);
}

TEST_F(GestureTest, AOneWayPinchHandleCanReportTheSizeOfEachStep) {
    Node& spider = picture("spider", {0, 0}, {600, 600});
    PinchHandle& h = spider.addPinch();
    h.reportSpreading = false;
    h.reportMagnitude = true;
    Pinches handle, global;
    handle.listen(h.onPinch);
    global.listen(input.onPinch);

    down({-50, 0}, 0);
    down({250, 0}, 1);
    move({150, 0}, 1);  // closing: 300 -> 200 pixels apart
    move({200, 0}, 1);  // spreading: not reported by this handle
    // From 250 to 180 pixels. The step is measured from the last position, not from the last one
    // this handle reported, so it is 70 and not 20.
    move({130, 0}, 1);
    EXPECT_EQ(handle.deltas, (std::vector<float>{100, 70}));
    EXPECT_EQ(global.deltas, (std::vector<float>{-100, 50, -70}));  // the global pinch keeps its sign
}

TEST_F(GestureTest, TwoFingersThatPinchAHandleClickNothing) {
    // HandleOff is apart from NoHandle because a disabled handle still takes the pinch and so
    // cancels the clicks.
    enum Pinchable { NoHandle, HandleOn, HandleOff };
    struct Case {
        const char* name;
        Pinchable pinch;
        Vec2 first, second;  // where the fingers press
        // An index into the two fingers, 0 or 1.
        int mover;           // the finger that moves
        Vec2 by;
        // The native's count covers its button and its tap handler alike; both must lose the click
        // together. It is 2 when both fingers tap it.
        int nativeClicks, buttonClicks;
    };
    // The native (with a button) is at (-300, 0), a plain button at (300, 0).
    const Case cases[] = {
        {"the second finger spreads the pinch", HandleOn, {-350, 0}, {-250, 0}, 1, {100, 0}, 0, 0},
        {"the first finger closes it", HandleOn, {-350, 0}, {-250, 0}, 0, {60, 0}, 0, 0},
        {"a disabled pinch handle still takes the pinch", HandleOff, {-350, 0}, {-250, 0}, 1, {100, 0}, 0, 0},
        {"fingers that barely spread tap", HandleOn, {-350, 0}, {-250, 0}, 1, {6, 0}, 2, 0},
        {"one finger holds the native, the other taps elsewhere", HandleOn, {-300, 0}, {300, 0}, 0, {0, 0}, 1, 1},
        {"without a pinch handle, one finger holds and moves, the other taps", NoHandle, {-300, 0}, {300, 0}, 0,
         {40, 0}, 0, 1},
    };
    // A spread of 6 units stays under the drag threshold, so both fingers still tap. In the last
    // case the 40 units cost finger 0 its click, but finger 1 on the other button keeps its own.
    for (const Case& c : cases) {
        Node& native = picture("native", {-300, 0}, {300, 300});
        Node& button = picture("button", {300, 0});
        const int& nativeClicks = clicks(native);
        const int& buttonClicks = clicks(button);
        // Declared inside the loop, as are the nodes that write to it, so each case counts from
        // zero.
        int taps = 0;
        native.addTap().onTap.add(nullptr, [&taps] { ++taps; });
        if (c.pinch != NoHandle) native.addPinch().setEnabled(c.pinch == HandleOn);

        Vec2 at[2] = {c.first, c.second};
        down(at[0], 0);
        down(at[1], 1);
        at[c.mover] += c.by;
        // Sent even when the offset is zero; a move to the same place must not cost a click.
        move(at[c.mover], c.mover);
        EXPECT_EQ(native.button()->pressed, c.nativeClicks > 0) << c.name;  // drawn pressed only while it may click
        up(at[1], 1);
        up(at[0], 0);
        EXPECT_EQ(nativeClicks, c.nativeClicks) << c.name;
        EXPECT_EQ(taps, c.nativeClicks) << c.name;
        EXPECT_EQ(buttonClicks, c.buttonClicks) << c.name;
        destroy(&native);
        destroy(&button);
        idle(1);
    }
}

TEST_F(GestureTest, WheelPinchesWhatLiesUnderThePointer) {
    Node& native = picture("native", {0, 0}, {200, 200});
    PinchHandle& h = native.addPinch();
    h.scaleNode = true;
    Pinches handle, global;
    handle.listen(h.onPinch);
    global.listen(input.onPinch);
    // There are no fingers here: the call gives a point and a signed amount, and the handle under
    // that point takes it.
    input.pinchAt(px({0, 0}), 50);
    scene.frame(kFrame);
    EXPECT_FLOAT_EQ(native.localScale().x, 1.25f);
    // At scale 1.25 the native reaches 125 units from its centre, well short of 400.
    input.pinchAt(px({400, 0}), -20);  // over nothing: only the global event
    scene.frame(kFrame);
    EXPECT_EQ(handle.deltas, (std::vector<float>{50}));
    EXPECT_EQ(global.deltas, (std::vector<float>{50, -20}));
}

// Event triggers --------------------------------------------------------------

TEST_F(GestureTest, EventTriggerReportsEachTouchKind) {
    Node& door = picture("door", {0, 0}, {400, 400});
    EventTrigger& trigger = door.addTrigger();
    std::vector<TriggerKind> seen;
    // One listener for each kind writes to the same vector, so the order across kinds can be
    // checked. The kind is captured by value because the loop variable changes.
    for (TriggerKind k : {TriggerKind::PointerDown, TriggerKind::PointerUp, TriggerKind::PointerClick,
                          TriggerKind::PointerEnter, TriggerKind::PointerExit, TriggerKind::BeginDrag,
                          TriggerKind::Drag, TriggerKind::EndDrag, TriggerKind::Swipe})
        trigger.on(k).add(nullptr, [&seen, k] { seen.push_back(k); });
    using K = TriggerKind;

    tap({0, 0});
    // A touch exists only while it is down, so it enters just before the press and exits after the
    // click.
    EXPECT_EQ(seen, (std::vector<K>{K::PointerEnter, K::PointerDown, K::PointerUp, K::PointerClick, K::PointerExit}));
    seen.clear();
    down({0, 0});
    move({0, 100});
    up({0, 100});
    // One move both begins the drag and makes its first step. The 100 units in a few frames also
    // pass as a flick, and the dragged touch gets no click.
    EXPECT_EQ(seen, (std::vector<K>{K::PointerEnter, K::PointerDown, K::BeginDrag, K::Drag, K::Swipe, K::EndDrag,
                                    K::PointerUp, K::PointerExit}));
    seen.clear();
    down({0, 0});
    move({0, 300});  // off the door: it is left once, and the drag goes on
    up({0, 300});
    // The exit comes with the move, ahead of the drag, since y = 300 is past the door's edge at
    // 200. The release adds no second exit.
    EXPECT_EQ(seen, (std::vector<K>{K::PointerEnter, K::PointerDown, K::PointerExit, K::BeginDrag, K::Drag, K::Swipe,
                                    K::EndDrag, K::PointerUp}));
    trigger.setEnabled(false);
    seen.clear();
    tap({0, 0});
    EXPECT_TRUE(seen.empty());
}

// Frame flags -----------------------------------------------------------------

TEST_F(GestureTest, PrimaryPointerAndKeyFlagsLastOneFrame) {
    struct Flags {
        bool down, held, up;
    };
    // Reads the input anew on each call, so it shows the state after the latest frame.
    auto flags = [&] { return Flags{input.pointerDownThisFrame(), input.pointerHeld(), input.pointerUpThisFrame()}; };
    auto expect = [&](Flags want, const char* when) {
        Flags f = flags();
        EXPECT_EQ(f.down, want.down) << when;
        EXPECT_EQ(f.held, want.held) << when;
        EXPECT_EQ(f.up, want.up) << when;
    };

    down({10, 20}, 0);
    // In the frame of the press both down and held are set.
    expect({true, true, false}, "first finger down");
    EXPECT_EQ(input.pointerPosition(), px({10, 20}));
    idle(1);
    expect({false, true, false}, "held");
    down({300, 300}, 1);
    expect({false, true, false}, "a second finger is not the primary one");
    move({30, 20}, 0);
    EXPECT_EQ(input.pointerPosition(), px({30, 20}));
    up({30, 20}, 0);
    expect({false, false, true}, "primary up");
    // Finger 1 is still down, although no finger is the primary one now.
    EXPECT_EQ(input.touchCount(), 1);
    down({0, 0}, 2);
    expect({false, false, false}, "no new primary while a finger stays down");
    // Once these two lift no finger is left, so the next one to press, finger 3, becomes the
    // primary.
    up({300, 300}, 1);
    up({0, 0}, 2);
    // No frame runs between press and release, so a quick tap must set both flags in the one frame
    // that follows, with held already false.
    input.pointerDown(3, px({5, 5}));
    input.pointerUp(3, px({5, 5}));
    input.keyDown("Escape");
    scene.frame(kFrame);
    expect({true, false, true}, "down and up in one frame");
    EXPECT_TRUE(input.keyPressed("Escape"));
    EXPECT_FALSE(input.keyPressed("Space"));
    idle(1);
    expect({false, false, false}, "the frame after");
    EXPECT_FALSE(input.keyPressed("Escape"));
}

// Lifetimes -------------------------------------------------------------------

TEST_F(GestureTest, AReceiverDestroyedMidGestureGetsNothingMore) {
    Node& piece = picture("piece", {-200, 0});
    DragHandle& drag = piece.addDrag();
    int steps = 0, ends = 0;
    // The handler destroys the node whose event is being raised; the end of this drag must then
    // not be reported.
    drag.onDrag.add(nullptr, [&] {
        ++steps;
        destroy(&piece);
    });
    drag.onDragEnd.add(nullptr, [&] { ++ends; });
    Node& button = picture("button", {200, 0});
    const int& buttonClicks = clicks(button);
    Node& pad = picture("pad", {0, -400}, {300, 300});
    int swipes = 0;
    pad.addSwipe().onSwipe.add(nullptr, [&] { ++swipes; });

    // Three fingers, each resting on a different receiver: the piece, the button and the pad.
    down({-200, 0}, 0);
    down({200, 0}, 1);
    down({0, -400}, 2);
    move({-150, 0}, 0);  // the step handler destroys the piece; it is freed at the end of this frame
    destroy(&button);
    destroy(&pad);
    // Frees the nodes while all three fingers are still down, so the moves and releases below meet
    // receivers that no longer exist.
    idle(1);
    move({-100, 0}, 0);
    // 700 units in one frame would be a clear swipe if the pad were still there.
    move({0, 300}, 2);
    up({-100, 0}, 0);
    up({200, 0}, 1);
    up({0, 300}, 2);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_EQ(swipes, 0);

    Node& spider = picture("spider", {0, 0}, {600, 600});
    PinchHandle& pinch = spider.addPinch();
    pinch.scaleNode = true;
    Pinches handle, global;
    handle.listen(pinch.onPinch);
    global.listen(input.onPinch);
    down({-50, 0}, 0);
    down({50, 0}, 1);
    // Destroyed after both fingers are down, so the pinch has already begun over this handle.
    destroy(&spider);
    idle(1);
    move({150, 0}, 1);
    EXPECT_TRUE(handle.deltas.empty());
    // The global pinch does not depend on a node and still reports 100 -> 200 pixels.
    EXPECT_EQ(global.deltas, (std::vector<float>{100}));
    // Each node of this test has really been removed, not just marked.
    EXPECT_EQ(scene.root().childCount(), 0);
}

TEST_F(GestureTest, ClearDuringAHandlerForgetsEveryFinger) {
    Node& button = picture("button", {0, 0});
    // Clears the input from inside a click, while the input is still dealing with that click.
    button.addButton().onClick.add(nullptr, [&] { input.clear(); });
    down({0, 0}, 0);
    down({300, 300}, 1);
    // Both releases are sent before the frame, so finger 1's release shares the frame with the
    // click that clears everything.
    input.pointerUp(0, px({0, 0}));
    input.pointerUp(1, px({300, 300}));
    scene.frame(kFrame);
    // No finger may be left behind, neither the one that clicked nor the other.
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.pointerHeld());
}

}  // namespace
