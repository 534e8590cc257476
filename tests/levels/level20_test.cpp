// Desert Island level 20 in the real main scene: the stick onto its spot,
// the rubbing strokes, and the fire, smoke and plane that follow the 41st.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "engine/scene.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using engine::Vec3;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

// Plays the level from the loose stick to the plane's arrival, driving the input directly for the
// strokes. Tests that need strokes to count first call settle, which places the stick and waits
// until its swipe is on, and then rub, which sends one move a frame. The strokes are read back
// from the log, the pulses and the alternating pictures, and the events after the last stroke are
// timed from its frame within kSlack.
constexpr float kSlack = 2.5f * LevelTest::kFrame;
const char* const kDirections[] = {"None", "Left", "Right", "Up", "Down", "UpLeft", "UpRight", "DownLeft", "DownRight"};

class Level20Test : public LevelTest {
protected:
    Level20Test() : LevelTest(LevelType::Sara, 20) {}

    bool swipeOn() { return at("wood").swipe()->enabled(); }
    // Adds up the log lines of all directions, so 40 strokes left and one right give 41.
    int strokesLogged() {
        int n = 0;
        for (const char* d : kDirections) n += h.log().count(d);
        return n;
    }
    Vec2 centreOnScreen(const std::string& path) {
        engine::Node& n = at(path);
        // Adding half the size to the rectangle's lower corner gives its centre wherever the pivot
        // lies; the result is converted because the pointer calls take screen pixels.
        return n.localToScreen(n.rectMin() + n.size() / 2);
    }
    // A finger on the stick moved `moves` times by `step` screen pixels, a
    // frame a move: one report a move while its swipe is on.
    void rub(Vec2 step, int moves) {
        Vec2 p = centreOnScreen("wood");
        h.scene().input().pointerDown(0, p);
        h.step();
        // Each move gets its own step so that it makes its own report. The finger never turns
        // back: 40 moves of 10 pixels end 400 pixels from the start, and the strokes still count.
        for (int i = 0; i < moves; ++i) {
            p += step;
            h.scene().input().pointerMove(0, p);
            h.step();
        }
        h.scene().input().pointerUp(0, p);
        h.step();
    }
    void settle() {
        ASSERT_TRUE(drag("wood", "woodP"));
        // Outlasts the 0.4 s the stick needs, 0.2 s to turn and 0.2 s to slide. A failed ASSERT in
        // this helper returns only from the helper, not from the calling test.
        wait(0.45f);
        ASSERT_TRUE(swipeOn());
    }
};

TEST_F(Level20Test, StartsWithTheStickLooseAndNoFire) {
    EXPECT_TRUE(at("wood").drag()->enabled());
    EXPECT_FALSE(swipeOn());
    EXPECT_TRUE(shows("wood/rubA"));
    EXPECT_FALSE(shows("wood/rubB"));
    EXPECT_FALSE(shows("fire"));
    EXPECT_FALSE(shows("smoke"));
    EXPECT_FALSE(shows("notice"));
    EXPECT_TRUE(shows("girl/waiting"));
    EXPECT_FALSE(shows("girl/happy"));
}

TEST_F(Level20Test, DroppedOffItsSpotTheStickGoesBack) {
    Vec2 start = pos("wood");
    ASSERT_TRUE(dragTo("wood", {-100, -450}));
    EXPECT_FALSE(at("wood").drag()->enabled());
    wait(0.2f + kFrame);
    EXPECT_EQ(pos("wood"), start);
    EXPECT_TRUE(at("wood").drag()->enabled());
    EXPECT_FALSE(swipeOn());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
    EXPECT_EQ(strokesLogged(), 0);  // a loose stick is dragged, not rubbed
}

TEST_F(Level20Test, OnItsSpotItTurnsToItsAngleThenSettlesAndOnlyThenCanBeRubbed) {
    ASSERT_TRUE(drag("wood", "woodP"));
    float dropped = h.scene().time() - kFrame;
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_FALSE(at("wood").drag()->enabled());
    Vec2 where = pos("wood");
    ASSERT_TRUE(stepUntil([&] { return std::abs(at("wood").rotation().z - 35) < 1e-3f; }, 0.5f));
    EXPECT_NEAR(h.scene().time() - dropped, 0.2f, kSlack);
    // The wait above stops in the frame the turn ends, before the slide has moved the stick, so
    // exact equality holds.
    EXPECT_EQ(pos("wood"), where);  // turned first, in place
    // The press, five moves and the lift take seven frames, which fit inside the 0.2 s slide.
    rub({-10, 0}, 5);               // still settling: not counted
    EXPECT_EQ(strokesLogged(), 0);
    ASSERT_TRUE(stepUntil([&] { return swipeOn(); }, 0.5f));
    EXPECT_NEAR(h.scene().time() - dropped, 0.4f, kSlack);
    EXPECT_EQ(pos("wood"), pos("woodP"));
    EXPECT_FALSE(at("wood").drag()->enabled());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
}

TEST_F(Level20Test, EveryReportIsAStrokeLoggedByItsDirectionAndThePicturesAlternate) {
    settle();
    rub({-10, 0}, 5);
    EXPECT_EQ(h.log().count("Left"), 5);
    // One pulse is for placing the stick and the other five are one for each stroke.
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1 + 5);
    EXPECT_TRUE(shows("wood/rubB"));  // five: odd
    EXPECT_FALSE(shows("wood/rubA"));
    rub({0, 10}, 1);
    EXPECT_EQ(h.log().count("Up"), 1);
    // The sixth stroke makes the count even, which brings the first picture back; the change of
    // direction plays no part.
    EXPECT_TRUE(shows("wood/rubA"));
    EXPECT_FALSE(shows("wood/rubB"));
    EXPECT_EQ(pos("wood"), pos("woodP"));  // rubbing never moves it
    EXPECT_FALSE(shows("fire"));
}

TEST_F(Level20Test, TheFortyFirstStrokeLightsTheFireAndThePlaneComes) {
    settle();
    rub({-10, 0}, 40);
    EXPECT_FALSE(shows("fire"));
    EXPECT_EQ(pulses(HapticKind::MediumImpact), 0);
    // The last stroke goes the other way, so the count runs on across directions instead of
    // starting again.
    rub({10, 0}, 1);
    // The rub ends with a frame for the lift, so the stroke itself came one frame earlier.
    float lit = h.scene().time() - kFrame;
    EXPECT_TRUE(shows("fire"));
    EXPECT_FALSE(swipeOn());
    EXPECT_EQ(pulses(HapticKind::MediumImpact), 1);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1 + 41);
    // Scale and place are noted before the flight begins, to compare with later.
    Vec3 smallPlane = at("plane").localScale();
    Vec2 farPlane = pos("plane");

    rub({10, 0}, 10);  // burning: no more strokes
    EXPECT_EQ(strokesLogged(), 41);

    ASSERT_TRUE(stepUntil([&] { return shows("smoke"); }, 1));
    EXPECT_NEAR(h.scene().time() - lit, 0.2f, kSlack);
    ASSERT_TRUE(stepUntil([&] { return shows("notice"); }, 1));
    EXPECT_NEAR(h.scene().time() - lit, 0.4f, kSlack);
    // The plane waits while the notice is up, from 0.4 s to 0.9 s, and then flies for one second,
    // which puts the verdict at 1.9 s.
    EXPECT_EQ(pos("plane"), farPlane);
    ASSERT_TRUE(stepUntil([&] { return !shows("notice"); }, 1));
    EXPECT_NEAR(h.scene().time() - lit, 0.9f, kSlack);
    h.step(10);
    EXPECT_NE(pos("plane"), farPlane);
    EXPECT_GT(at("plane").localScale().x, smallPlane.x);
    EXPECT_TRUE(shows("girl/waiting"));

    ASSERT_TRUE(stepUntilVerdict(2));
    EXPECT_NEAR(h.scene().time() - lit, 1.9f, kSlack);
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(pos("plane"), pos("planeP"));
    EXPECT_EQ(at("plane").localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(shows("girl/happy"));
    EXPECT_FALSE(shows("girl/waiting"));
    // A win gives no pulse of the Success kind.
    EXPECT_EQ(pulses(HapticKind::Success), 0);
}

}  // namespace
