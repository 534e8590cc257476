// Grid layouts, scroll positions, animation players, audio sources and
// event-trigger entries.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/layout.h"
#include "engine/scene.h"
#include "support/test_platform.h"

namespace {

using engine::GridAxis;
using engine::GridConstraint;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// For tests where a frame has to run but its length does not affect the result.
constexpr float kFrame = 1 / 60.f;

class LayoutTest : public ::testing::Test {
protected:
    // Declared before the scene because the scene is built from its platform; reverse destruction
    // then keeps the platform alive until the scene is gone.
    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};
};

// A child's rectangle in its parent's own space: {left, top} and {right, bottom}.
std::pair<Vec2, Vec2> cornersInParent(const Node& c) {
    // The node must have a parent, as the pointer is followed unchecked.
    const Node& p = *c.parent();
    // Going through world space takes in the child's pivot, anchor and scale without repeating the
    // layout's own arithmetic, so the check stays independent of it.
    Vec2 lo = p.worldToLocal(c.localToWorld(c.rectMin()));
    Vec2 hi = p.worldToLocal(c.localToWorld(c.rectMin() + c.size()));
    // Y points up, so the top edge comes from hi and the bottom edge from lo: corners {-500, 40}
    // and {-420, 100} are returned as {-500, 100} and {-420, 40}.
    return {{lo.x, hi.y}, {hi.x, lo.y}};
}

// The tolerance absorbs the float rounding picked up on the trip through world space.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// ---------------------------------------------------------------- grid layout

struct GridCase {
    const char* name;
    GridConstraint constraint;
    GridAxis axis;
    // Goes into constraintCount. The Flexible rows pass 1 yet expect as many as four columns, so
    // there the count must not act as a limit.
    int count;
    // Only the width varies between cases; the test fixes the height at 400, which is what decides
    // the row count when a flexible grid fills downwards.
    float width;
    int children;
    std::vector<std::pair<int, int>> cells;  // (column, row) per child
};

// Takes the parameter through WithParamInterface because LayoutTest already derives from Test;
// TestWithParam would bring in a second Test base.
class GridPlacement : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

// The grid sits off the origin with an off-centre pivot and four different paddings, so that
// mixing up two sides or assuming a centred grid shifts the cells and fails.
TEST_P(GridPlacement, PutsEachChildExactlyInItsCell) {
    const GridCase& k = GetParam();
    Node& grid = scene.createNode("grid");
    grid.setAnchoredPosition({30, -40});
    grid.setPivot({0.3f, 0.6f});
    grid.setSize({k.width, 400});
    auto& g = grid.addGrid();
    g.paddingLeft = 20;
    g.paddingTop = 30;
    g.paddingRight = 7;
    g.paddingBottom = 9;
    g.cellSize = {100, 80};
    g.spacing = {10, 20};
    g.constraint = k.constraint;
    g.startAxis = k.axis;
    g.constraintCount = k.count;
    // Whatever pivot and anchor a child has, its rectangle must land in the cell.
    const Vec2 pivots[] = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0.2f, 0.9f}};
    // Pivots and anchors are picked by the same index, giving four pairings that repeat from the
    // fifth child on.
    const Vec2 anchors[] = {{0.5f, 0.5f}, {0, 1}, {1, 0}, {0.3f, 0.3f}};
    for (int i = 0; i < k.children; ++i) {
        Node& c = grid.createChild("c" + std::to_string(i));
        c.setPivot(pivots[i % 4]);
        c.setAnchor(anchors[i % 4]);
    }
    // Nothing is placed until the frame runs the layout, so positions are read only after it.
    scene.frame(kFrame);

    // First cell's top-left corner, inside the left and top padding. For width 500 and pivot {0.3,
    // 0.6} the rectangle spans x from -150 and y up to 160, so the corner is {-130, 130}.
    float left = grid.rectMin().x + 20, top = grid.rectMin().y + 400 - 30;
    // Stops the test before the loop indexes cells with a child number it has no entry for.
    ASSERT_EQ(static_cast<int>(k.cells.size()), k.children);
    for (int i = 0; i < k.children; ++i) {
        const Node& c = *grid.child(i);
        auto [col, row] = k.cells[static_cast<size_t>(i)];
        // The step between cells is size plus spacing: 100 + 10 across and 80 + 20 down. Cell (1,
        // 1) therefore starts at {-130 + 110, 130 - 100} = {-20, 30}.
        Vec2 topLeft{left + static_cast<float>(col) * 110, top - static_cast<float>(row) * 100};
        auto [tl, br] = cornersInParent(c);
        SCOPED_TRACE(c.name());
        EXPECT_EQ(c.size(), (Vec2{100, 80}));
        expectNear(tl, topLeft, "top-left");
        expectNear(br, topLeft + Vec2{100, -80}, "bottom-right");
    }
}

// With a fixed count, the other dimension is rounded up from the child count, and the start axis
// only sets the filling order. Five children in two fixed columns need three rows, so the vertical
// case puts three in the first column and two in the second. A width of 60 has no room for a whole
// cell, yet one column is still used.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GridPlacement,
    ::testing::Values(
        // (500 - 27 + 10) / 110 = 4.39: four columns.
        GridCase{"FlexibleRows", GridConstraint::Flexible, GridAxis::Horizontal, 1, 500, 6,
                 {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}}},
        // (400 - 39 + 20) / 100 = 3.81: three rows.
        GridCase{"FlexibleColumns", GridConstraint::Flexible, GridAxis::Vertical, 1, 500, 5,
                 {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
        GridCase{"FlexibleNarrowerThanACell", GridConstraint::Flexible, GridAxis::Horizontal, 1, 60, 3,
                 {{0, 0}, {0, 1}, {0, 2}}},
        GridCase{"FixedColumns", GridConstraint::FixedColumns, GridAxis::Horizontal, 2, 500, 5,
                 {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
        GridCase{"FixedColumnsVertical", GridConstraint::FixedColumns, GridAxis::Vertical, 2, 500, 5,
                 {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
        GridCase{"FixedRows", GridConstraint::FixedRows, GridAxis::Horizontal, 2, 500, 5,
                 {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        GridCase{"FixedRowsVertical", GridConstraint::FixedRows, GridAxis::Vertical, 2, 500, 5,
                 {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
        GridCase{"ZeroCountMeansOne", GridConstraint::FixedRows, GridAxis::Horizontal, 0, 500, 3,
                 {{0, 0}, {1, 0}, {2, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, NegativePaddingAndSpacingOverlapTheCards) {
    // The carousel's row: cards overlap by 100 and start 80 left of the row.
    Node& row = scene.createNode("row");
    // Puts the row's left edge at x = 0 and its top at y = 350, which the expected corners below
    // count from.
    row.setPivot({0, 0.5f});
    row.setSize({2000, 700});
    auto& g = row.addGrid();
    g.paddingLeft = -80;
    g.cellSize = {600, 656};
    g.spacing = {-100, 0};
    // The constraint count keeps its default, and the expected positions need that default to mean
    // a single row.
    g.constraint = GridConstraint::FixedRows;
    for (int i = 0; i < 4; ++i) row.createChild("card" + std::to_string(i)).setAnchor({0, 1});
    scene.frame(kFrame);

    for (int i = 0; i < 4; ++i) {
        auto [tl, br] = cornersInParent(*row.child(i));
        // Cards step by 600 - 100 = 500. Card 1 starts at 420, so its middle is at 720 from the
        // row's left edge and 656 / 2 = 328 below the top, the anchored position checked last.
        float left = -80 + 500.f * static_cast<float>(i);
        expectNear(tl, {left, 350}, "top-left");
        expectNear(br, {left + 600, 350 - 656}, "bottom-right");
    }
    // Anchored at the row's top-left corner, pivot in the middle of the card.
    expectNear(row.child(1)->anchoredPosition(), {720, -328}, "anchored");
}

TEST_F(LayoutTest, SkipsInactiveAndDestroyedChildren) {
    Node& grid = scene.createNode("grid");
    grid.setSize({1000, 200});
    auto& g = grid.addGrid();
    g.cellSize = {80, 60};
    Node& a = grid.createChild("a");
    Node& hidden = grid.createChild("hidden");
    Node& doomed = grid.createChild("doomed");
    Node& d = grid.createChild("d");
    hidden.setActive(false);
    hidden.setAnchoredPosition({7, 7});
    engine::destroy(&doomed);
    // Runs the layout alone, not a whole frame. The doomed node is still read through its
    // reference below, so this relies on destroy() leaving the node in memory for now.
    engine::layoutTree(scene.root());

    // 100 x 100 is the size a new node starts with; a node that had been laid out would be 80 x
    // 60.
    EXPECT_EQ(hidden.size(), (Vec2{100, 100}));
    EXPECT_EQ(hidden.anchoredPosition(), (Vec2{7, 7}));
    EXPECT_EQ(doomed.size(), (Vec2{100, 100}));
    expectNear(cornersInParent(a).first, {-500, 100}, "a");
    // The grid is 1000 wide around its centre, so cells start at -500 and -420. Landing on the
    // second shows that the two skipped children leave no gaps.
    expectNear(cornersInParent(d).first, {-420, 100}, "d takes the second cell");
}

TEST_F(LayoutTest, ChildCountChangeShowsAfterTheNextFrame) {
    Node& grid = scene.createNode("grid");
    grid.setSize({1000, 200});
    grid.addGrid().cellSize = {80, 60};
    Node& first = grid.createChild("first");
    Node& second = grid.createChild("second");
    scene.frame(kFrame);
    expectNear(cornersInParent(second).first, {-420, 100}, "second cell");

    // Frees the first cell, but the children still in the grid close up only when the next layout
    // runs.
    first.setActive(false);
    Node& third = grid.createChild("third");
    // Positions read during a frame are those of the last layout.
    expectNear(cornersInParent(second).first, {-420, 100}, "before layout");
    scene.frame(kFrame);
    expectNear(cornersInParent(second).first, {-500, 100}, "moved up");
    expectNear(cornersInParent(third).first, {-420, 100}, "third placed");
}

TEST_F(LayoutTest, DisabledGridOrInactiveGridNodeLeavesChildrenAlone) {
    Node& off = scene.createNode("off");
    off.addGrid().setEnabled(false);
    Node& hiddenParent = scene.createNode("hiddenParent");
    Node& inner = hiddenParent.createChild("inner");
    inner.addGrid();
    // Here the grid and its own node stay active and only an ancestor is switched off, so the
    // layout has to respect activity inherited from above. The other grid covers the component's
    // own switch.
    hiddenParent.setActive(false);
    Node& a = off.createChild("a");
    Node& b = inner.createChild("b");
    a.setAnchoredPosition({3, 4});
    b.setAnchoredPosition({5, 6});
    scene.frame(kFrame);
    EXPECT_EQ(a.anchoredPosition(), (Vec2{3, 4}));
    EXPECT_EQ(b.anchoredPosition(), (Vec2{5, 6}));
}

// One frame has to be enough, which requires parents to be laid out before their children. If the
// inner grid were placed first it would still have its starting width of 100 and put its cells in
// a single column.
TEST_F(LayoutTest, NestedGridsUseTheCellSizeTheirParentGave) {
    Node& outer = scene.createNode("outer");
    outer.setSize({1000, 1000});
    auto& og = outer.addGrid();
    og.cellSize = {400, 300};
    og.constraint = GridConstraint::FixedColumns;
    Node& inner = outer.createChild("inner");
    auto& ig = inner.addGrid();
    ig.cellSize = {100, 100};
    for (int i = 0; i < 5; ++i) inner.createChild("x" + std::to_string(i));
    scene.frame(kFrame);
    // 400 wide: four per row, so the fifth starts the second row.
    expectNear(cornersInParent(*inner.child(4)).first, {-200, 50}, "fifth");
}

// ---------------------------------------------------------------- scroll view

class ScrollTest : public LayoutTest {
protected:
    // These initialisers use the scene, which the base class has already built, and each member
    // uses the one above it, so their order matters.
    Node& view = scene.createNode("scroll");
    Node& content = view.createChild("content");
    engine::ScrollView& sv = view.addScroll();
    // Holds the payload of each notification in order; a test that checks a later write clears it
    // first.
    std::vector<Vec2> changes;

    void SetUp() override {
        view.setSize({400, 300});
        // Content hangs from the viewport's top-left corner.
        content.setSize({1000, 900});
        // With pivot and anchor both at the top-left, the anchored position is simply how far the
        // content has been scrolled, and {0, 0} is the start. Travel is 1000 - 400 = 600 across
        // and 900 - 300 = 600 down.
        content.setPivot({0, 1});
        content.setAnchor({0, 1});
        // No viewport is assigned, so the scroll node's own rectangle serves as one.
        sv.content = &content;
        sv.onValueChanged.add(nullptr, [this](const engine::Value& v) { changes.push_back(std::get<Vec2>(v)); });
    }
};

TEST_F(ScrollTest, ReadsEdgesAsZeroAndOne) {
    // Left edge and top edge shown: x 0, y 1 (y counts from the bottom).
    expectNear(sv.normalizedPosition(), {0, 1}, "top-left");
    // Full travel on both axes: moving the content 600 left shows its right edge, and 600 up shows
    // its bottom edge.
    content.setAnchoredPosition({-600, 600});
    expectNear(sv.normalizedPosition(), {1, 0}, "bottom-right");
}

TEST_F(ScrollTest, WritesMoveTheContentAndNotify) {
    sv.setNormalizedPosition({0.5f, 0.25f});
    // Left edge 300 left of the viewport's; bottom edge 150 below its bottom.
    expectNear(content.anchoredPosition(), {-300, 450}, "content");
    expectNear(sv.normalizedPosition(), {0.5f, 0.25f}, "read back");
    // Both axes changed in one write, and that must give one notification rather than one per
    // axis.
    ASSERT_EQ(changes.size(), 1u);
    expectNear(changes[0], {0.5f, 0.25f}, "notified");
}

TEST_F(ScrollTest, WritesAreClampedToTheUnitRange) {
    sv.setNormalizedPosition({2, -1});
    expectNear(content.anchoredPosition(), {-600, 600}, "content");
    expectNear(sv.normalizedPosition(), {1, 0}, "read back");
}

TEST_F(ScrollTest, AnAxisWithoutRoomReadsZeroAndIgnoresWrites) {
    // Content shorter than the viewport has no vertical travel, so the y part of a write has to
    // leave the offset of -20 as it is.
    content.setSize({1000, 200});
    content.setAnchoredPosition({0, -20});
    EXPECT_FLOAT_EQ(sv.normalizedPosition().y, 0);
    sv.setNormalizedPosition({0.5f, 1});
    expectNear(content.anchoredPosition(), {-300, -20}, "only x moved");

    content.setSize({400, 200});  // exactly as wide as the viewport
    // The previous write moved x and so notified; without clearing, the emptiness check below
    // would fail.
    changes.clear();
    sv.setNormalizedPosition({1, 1});
    // A travel of exactly zero counts as no room too, which also keeps the position from being
    // divided by zero.
    EXPECT_EQ(sv.normalizedPosition(), (Vec2{0, 0}));
    EXPECT_TRUE(changes.empty());
}

TEST_F(ScrollTest, ANoChangeWriteDoesNotNotify) {
    // Position {0, 1} is where the fixture starts, so the content stays put and listeners are not
    // called.
    sv.setNormalizedPosition({0, 1});
    EXPECT_EQ(content.anchoredPosition(), (Vec2{0, 0}));
    EXPECT_TRUE(changes.empty());
}

TEST_F(ScrollTest, WorksThroughScaledHoldersAndAnExplicitViewport) {
    // Viewport is a shrunk child of the scroll node; content sits in a holder scaled by 2.
    Node& viewport = view.createChild("viewport");
    viewport.setSize({200, 100});
    viewport.setAnchoredPosition({50, 0});
    viewport.setLocalScale({0.5f, 0.5f, 1});
    Node& holder = viewport.createChild("holder");
    holder.setLocalScale({2, 2, 1});
    // The content is now a grandchild of the viewport, so its size and offset are in the holder's
    // units and must be converted before they are compared with the viewport.
    content.setParent(&holder, false);
    content.setSize({300, 200});  // 600 x 400 as seen in the viewport
    content.setAnchor({0.5f, 0.5f});
    content.setPivot({0, 0});
    // The holder doubles this offset to {-100, -50}, which is the bottom-left corner of a 200 x
    // 100 viewport measured from its centre.
    content.setAnchoredPosition({-50, -25});  // left and bottom edges at the viewport's
    sv.viewport = &viewport;
    expectNear(sv.normalizedPosition(), {0, 0}, "start");

    sv.setNormalizedPosition({0.5f, 1});
    // Half of 400 and all of 300 of travel in the viewport are 100 and 150 in the holder.
    expectNear(content.anchoredPosition(), {-150, -175}, "content");
    expectNear(sv.normalizedPosition(), {0.5f, 1}, "read back");
}

TEST_F(ScrollTest, WithoutContentReadsZeroAndWritesNothing) {
    // The fixture's content would read {0, 1} here, so the zeros below come from the missing
    // content and not from the scroll position.
    sv.content = nullptr;
    sv.setNormalizedPosition({1, 1});
    EXPECT_EQ(sv.normalizedPosition(), (Vec2{0, 0}));
    EXPECT_TRUE(changes.empty());
}

// ----------------------------------------------------------- animation player

class AnimationTest : public LayoutTest {
protected:
    Node& n = scene.createNode("crab");
    engine::AnimationPlayer& anim = n.addAnimation();

    void SetUp() override {
        // Keys are given in rising time order and the last one, at 2 seconds, sets the clip's
        // length. The clip is copied into the player, so tests change it through anim.clips[0].
        engine::AnimationPlayer::Clip walk{"walk", {}, true};
        walk.keys.push_back({0, {0, 0}, {0, 0, 0}, {1, 1, 1}});
        walk.keys.push_back({1, {100, 40}, {0, 0, 90}, {2, 2, 1}});
        walk.keys.push_back({2, {100, 0}, {0, 180, 90}, {1, 1, 1}});
        anim.clips.push_back(walk);
    }
};

TEST_F(AnimationTest, InterpolatesBetweenKeys) {
    struct Step {
        float dt;
        Vec2 pos;
        Vec3 rot;
        float scale;
    };
    // Rows continue from one another: the frame times add up to clip times of 0.25, 1, 1.5 and 2.5
    // seconds, so they can't be reordered alone. At 1.5 the pose is halfway from the second key to
    // the third, which gives y = (40 + 0) / 2 = 20.
    const Step steps[] = {
        {0.25f, {25, 10}, {0, 0, 22.5f}, 1.25f},
        {0.75f, {100, 40}, {0, 0, 90}, 2},
        {0.5f, {100, 20}, {0, 90, 90}, 1.5f},
        {1.0f, {50, 20}, {0, 0, 45}, 1.5f},  // looped: 2.5 s is 0.5 s into the clip
    };
    anim.play("walk");
    for (const Step& s : steps) {
        scene.frame(s.dt);
        SCOPED_TRACE(anim.clipTime);
        expectNear(n.anchoredPosition(), s.pos, "pos");
        EXPECT_NEAR(n.rawLocalRotation().y, s.rot.y, 1e-3f);
        EXPECT_NEAR(n.rawLocalRotation().z, s.rot.z, 1e-3f);
        EXPECT_NEAR(n.localScale().x, s.scale, 1e-4f);
    }
}

TEST_F(AnimationTest, AClipThatDoesNotLoopHoldsItsLastPose) {
    anim.clips[0].loop = false;
    anim.play("walk");
    // Overshoots the two-second clip in one step; the time must stop at the clip's end, not at 5,
    // and the further frame below must not wrap it round.
    scene.frame(5);
    EXPECT_FLOAT_EQ(anim.clipTime, 2);
    expectNear(n.anchoredPosition(), {100, 0}, "end pose");
    scene.frame(1);
    expectNear(n.anchoredPosition(), {100, 0}, "still there");
}

TEST_F(AnimationTest, StoppedDisabledOrInactivePlayersDoNotMove) {
    scene.frame(0.5f);  // not playing yet
    EXPECT_EQ(n.anchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(n.localScale(), (Vec3{1, 1, 1}));

    anim.play("walk");
    anim.setEnabled(false);
    scene.frame(0.5f);
    // Time spent disabled is not saved up, otherwise the pose would jump when the player is
    // switched on again.
    EXPECT_FLOAT_EQ(anim.clipTime, 0);

    anim.setEnabled(true);
    n.setActive(false);
    scene.frame(0.5f);
    EXPECT_FLOAT_EQ(anim.clipTime, 0);

    n.setActive(true);
    scene.frame(0.5f);
    // Halfway between the first two keys, so the clip began from zero on this frame and the
    // earlier play() still held through being disabled and inactive.
    expectNear(n.anchoredPosition(), {50, 20}, "moves once active");
}

TEST_F(AnimationTest, AClipMovesOnlyWhatItAnimates) {
    anim.clips[0].animatesPosition = false;
    anim.clips[0].animatesRotation = false;
    // Values the clip would not produce itself: at half a second it would write {50, 20} and a z
    // rotation of 45, so an ignored flag shows up.
    n.setAnchoredPosition({-30, 7});
    n.setLocalRotation({0, 0, 10});
    anim.play("walk");
    scene.frame(0.5f);
    EXPECT_EQ(n.anchoredPosition(), (Vec2{-30, 7}));  // the code's, not the clip's
    EXPECT_EQ(n.rawLocalRotation(), (Vec3{0, 0, 10}));
    EXPECT_NEAR(n.localScale().x, 1.5f, 1e-4f);
}

TEST_F(AnimationTest, AnUnknownClipIsReportedOnceAndStops) {
    anim.play("fly");
    scene.frame(kFrame);
    // A second frame gives a player that kept looking for the missing clip the chance to log it
    // again.
    scene.frame(kFrame);
    ASSERT_EQ(tp.log.errors.size(), 1u);
    EXPECT_NE(tp.log.errors[0].find("fly"), std::string::npos);
    EXPECT_TRUE(anim.playing.empty());
}

// --------------------------------------------------------------- audio source

class AudioTest : public LayoutTest {
protected:
    Node& n = scene.createNode("music");
    engine::AudioSource& src = n.addAudio();
    // The recorder numbers channels from 0 in the order sounds start; that number indexes volumes
    // and is what gets added to stopped.
    testing_support::RecordingAudio& out = tp.audio;

    void SetUp() override {
        src.clip = "bgm";
        src.loop = true;
        src.volume = 0.8f;
    }
};

TEST_F(AudioTest, PlayStopAndVolumeReachTheChannel) {
    src.play();
    ASSERT_EQ(out.plays.size(), 1u);
    EXPECT_EQ(out.plays[0].clip, "bgm");
    EXPECT_TRUE(out.plays[0].loop);
    EXPECT_FLOAT_EQ(out.plays[0].volume, 0.8f);
    EXPECT_TRUE(src.isPlaying());

    src.setVolume(0.3f);
    // A volume change reaches the sound already playing, and the source also keeps it: the restart
    // below begins at 0.3, not 0.8.
    EXPECT_FLOAT_EQ(out.volumes[0], 0.3f);

    src.play();  // a restart stops the sound already playing
    ASSERT_EQ(out.plays.size(), 2u);
    EXPECT_EQ(out.stopped, std::vector<int>{0});
    EXPECT_FLOAT_EQ(out.plays[1].volume, 0.3f);

    src.stop();
    EXPECT_EQ(out.stopped, (std::vector<int>{0, 1}));
    EXPECT_FALSE(src.isPlaying());
    // With nothing playing, a second stop must not stop channel 1 again, so the stopped list stays
    // at two entries.
    src.stop();
    src.setVolume(0.5f);
    EXPECT_EQ(out.stopped.size(), 2u);
    EXPECT_FLOAT_EQ(out.volumes[1], 0.3f);  // nothing playing to change
}

TEST_F(AudioTest, PlayOnceLeavesTheSourcesChannelAlone) {
    src.play();
    // The given volume is scaled by the source's own: 0.5 x 0.8 = 0.4. This second channel is not
    // tracked by the source, so the later volume change and stop reach channel 0 only.
    src.playOnce("tap", 0.5f);
    ASSERT_EQ(out.plays.size(), 2u);
    EXPECT_EQ(out.plays[1].clip, "tap");
    EXPECT_FALSE(out.plays[1].loop);
    EXPECT_FLOAT_EQ(out.plays[1].volume, 0.4f);
    src.setVolume(1);
    EXPECT_FLOAT_EQ(out.volumes[0], 1);
    EXPECT_FLOAT_EQ(out.volumes[1], 0.4f);
    src.stop();
    EXPECT_EQ(out.stopped, std::vector<int>{0});
}

TEST_F(AudioTest, AnEmptyClipPlaysNothing) {
    src.clip.clear();
    src.play();
    src.playOnce("");
    EXPECT_TRUE(out.plays.empty());
    // Calling play() is not enough to count as playing; a channel has to have been opened.
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioTest, DestroyingTheNodeStopsItsSound) {
    src.play();
    engine::destroy(&n);
    // The check comes after a frame, so it holds whether the sound stops at destroy() or when the
    // node is removed.
    scene.frame(kFrame);
    EXPECT_EQ(out.stopped, std::vector<int>{0});
}

// -------------------------------------------------------------- event trigger

TEST(EventTriggerKinds, NamesMatchTheEnum) {
    using K = engine::TriggerKind;
    // Nothing ties this table to the enum, so a kind added there goes unchecked until it gets a
    // row here.
    const std::pair<K, const char*> names[] = {
        {K::PointerDown, "PointerDown"}, {K::PointerUp, "PointerUp"},   {K::PointerClick, "PointerClick"},
        {K::PointerEnter, "PointerEnter"}, {K::PointerExit, "PointerExit"}, {K::BeginDrag, "BeginDrag"},
        {K::Drag, "Drag"},               {K::EndDrag, "EndDrag"},       {K::Swipe, "Swipe"},
    };
    for (auto [k, name] : names) EXPECT_STREQ(engine::triggerKindName(k), name);
}

TEST_F(LayoutTest, EventTriggerKeepsOneEntryPerKindAndStableEvents) {
    auto& t = scene.createNode("t").addTrigger();
    EXPECT_FALSE(t.has(engine::TriggerKind::Drag));
    // The reference is kept while more entries are added, so entries need storage that does not
    // move its elements; otherwise the invoke below would use a dangling event.
    engine::Event& down = t.on(engine::TriggerKind::PointerDown);
    int calls = 0;
    down.add(nullptr, [&] { ++calls; });
    // Adding every other kind must not move the first entry's event.
    for (auto k : {engine::TriggerKind::PointerUp, engine::TriggerKind::Drag, engine::TriggerKind::Swipe,
                   engine::TriggerKind::BeginDrag, engine::TriggerKind::EndDrag})
        t.on(k);
    down.invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(&t.on(engine::TriggerKind::PointerDown), &down);
    EXPECT_TRUE(t.has(engine::TriggerKind::Drag));
    // Asking with has() must not create an entry, unlike on(). The total of six is PointerDown
    // plus the five kinds added in the loop.
    EXPECT_FALSE(t.has(engine::TriggerKind::PointerExit));
    EXPECT_EQ(t.entries.size(), 6u);
}

}  // namespace

namespace {

TEST(ScrollViewContent, AContentDestroyedOnItsOwnIsNeverTouched) {
    testing_support::TestPlatform tp;
    engine::Scene scene(tp.platform());
    engine::Node& view = scene.createNode("view");
    view.setSize({100, 100});
    engine::Node& content = view.createChild("content");
    content.setSize({400, 100});
    engine::ScrollView& sv = view.addScroll();
    sv.content = &content;
    sv.viewport = &view;
    // Destroys the content while the scroll view still refers to it. After the frame the local
    // reference must not be used, and sv.content has to test as empty by itself, since nothing
    // here resets it.
    engine::destroy(&content);
    scene.frame(1 / 60.f);
    EXPECT_FALSE(sv.content);
    EXPECT_EQ(sv.normalizedPosition(), (engine::Vec2{0, 0}));
    // Has no expectation after it: the write only has to return without reaching for the destroyed
    // node. Live content would have had 400 - 100 = 300 of horizontal travel, so the write would
    // have moved it.
    sv.setNormalizedPosition({1, 0});  // nothing left to move
}

}  // namespace
