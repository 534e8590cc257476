// Underground level 8: the switch that only a downward swipe throws, the
// shutter that needs the power, and its roll up at 100 units a second.
#include <string>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec3;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr Vec3 kLeverUp{0, 0, 0};
// Half a turn about x; the tests compare the lever's rotation with this exactly.
constexpr Vec3 kLeverThrown{180, 0, 0};

class LevelB8Test : public LevelTest {
protected:
    LevelB8Test() : LevelTest(LevelType::Underground, 8) {}

    void SetUp() override {
        LevelTest::SetUp();
        // A fatal failure in the base SetUp returns only from that call, so without this check the
        // door would be looked up in a level that may not have loaded.
        if (HasFatalFailure()) return;
        // Read before any swipe, so later heights can be measured against the fully closed
        // shutter.
        closedHeight = door().size().y;
    }

    engine::Node& lever() { return at("Switch/handle"); }
    engine::Node& door() { return at("door"); }
    float doorHeight() { return door().size().y; }
    bool switchReports() { return at("Switch").trigger()->enabled(); }
    void throwSwitch() { ASSERT_TRUE(swipe("Switch", "Down")); }
    // The order matters: without the power the upward swipe does nothing. On return the shutter
    // has started to roll but still needs frames to open.
    void openDoor() {
        throwSwitch();
        ASSERT_TRUE(swipe("door", "Up"));
    }

    float closedHeight = 0;
};

TEST_F(LevelB8Test, StartsWithTheLeverUpTheShutterDownAndHerWorried) {
    EXPECT_EQ(lever().localRotation(), kLeverUp);
    EXPECT_EQ(lever().parent(), &at("Switch"));  // the level takes the lever's parent's gestures
    EXPECT_GT(closedHeight, 300);
    EXPECT_TRUE(switchReports());
    EXPECT_FALSE(at("Switch").swipe()->enabled());  // its trigger takes the swipes; off, the handle leaves the ring free to go
    EXPECT_TRUE(door().swipe()->enabled());
    EXPECT_TRUE(shows("girl/unhappy"));
    EXPECT_FALSE(shows("girl/happy"));
}

TEST_F(LevelB8Test, OnlyADownwardSwipeThrowsTheSwitchAndThenItNoLongerReports) {
    int reports = 0;
    // The diagonals with a downward part are tried too: only a plain Down counts. Each of the
    // seven swipes is still reported, so the count climbs from 1 to 7 while the lever stays up.
    for (const char* away : {"Up", "Left", "Right", "UpLeft", "UpRight", "DownLeft", "DownRight"}) {
        ASSERT_TRUE(swipe("Switch", away));
        EXPECT_EQ(h.log().count("ok..."), ++reports) << away;
        EXPECT_EQ(lever().localRotation(), kLeverUp) << away;
        EXPECT_TRUE(switchReports()) << away;
    }
    // The log count matches whole lines: seven "ok..." lines are in the log by now, yet "ok"
    // counts 0.
    EXPECT_EQ(h.log().count("ok"), 0);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);

    throwSwitch();
    EXPECT_EQ(h.log().count("ok..."), reports + 1);  // one report a swipe: the trigger's
    EXPECT_EQ(h.log().count("ok"), 1);
    EXPECT_EQ(lever().localRotation(), kLeverThrown);
    EXPECT_FALSE(switchReports());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    // The ring's scale is read only after one more frame has run.
    h.step();
    EXPECT_EQ(at("Switch/Pulse").localScale().x, 0);  // its hint ring has gone

    ASSERT_TRUE(swipe("Switch", "Down"));
    ASSERT_TRUE(swipe("Switch", "Up"));
    EXPECT_EQ(h.log().count("ok..."), reports + 1);
    EXPECT_EQ(lever().localRotation(), kLeverThrown);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
}

TEST_F(LevelB8Test, TheShutterTakesOnlyAnUpwardSwipeAndOnlyWithThePowerOn) {
    ASSERT_TRUE(swipe("door", "Up"));
    wait(0.5f);
    EXPECT_EQ(doorHeight(), closedHeight);
    // A swipe without the power does not use up the shutter's gesture, so the same swipe can work
    // later in this test.
    EXPECT_TRUE(door().swipe()->enabled());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);

    throwSwitch();
    for (const char* away : {"Down", "Left", "Right", "UpLeft", "UpRight"}) {
        ASSERT_TRUE(swipe("door", away));
        EXPECT_TRUE(door().swipe()->enabled()) << away;
    }
    wait(0.5f);
    EXPECT_EQ(doorHeight(), closedHeight);
    // This one pulse is the switch's; the refused swipes on the shutter add none.
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);

    ASSERT_TRUE(swipe("door", "Up"));
    EXPECT_FALSE(door().swipe()->enabled());
    EXPECT_FALSE(at("Switch").swipe()->enabled());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    wait(0.5f);
    // Half a second at 100 units a second is about 50 units; asking for 40 leaves a tenth of a
    // second of slack.
    EXPECT_LT(doorHeight(), closedHeight - 40);
}

// 100 units a second, at 30 frames a second as at 60.
TEST_F(LevelB8Test, TheShutterRollsUpAHundredUnitsASecondAtAnyFrameRate) {
    openDoor();
    float start = doorHeight();
    // Drives the scene directly with its own frame length: 30 frames of 1/30 s make one second, so
    // 100 units. The 60 ordinary steps after it must take off another 100.
    for (int i = 0; i < 30; ++i) h.scene().frame(1.0f / 30);
    EXPECT_NEAR(doorHeight(), start - 100, 0.01f);
    h.step(60);
    EXPECT_NEAR(doorHeight(), start - 200, 0.01f);
    // The shutter starts more than 300 high, so after 200 units it is still well above the 10 at
    // which she is freed.
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_TRUE(shows("girl/unhappy"));
}

TEST_F(LevelB8Test, SheIsFreeOnTheFirstFrameTheShutterIsTenHighAndPassesOnce) {
    openDoor();
    ASSERT_TRUE(stepUntil([&] { return doorHeight() <= 10; }, 6));
    float atPass = doorHeight();
    // One frame lowers the shutter by 100 * kFrame, about 1.67 units at 60 frames a second, so the
    // first height at or under 10 must lie above about 8.33. The 1e-3 absorbs rounding.
    EXPECT_GT(atPass, 10 - 100 * kFrame - 1e-3f);  // not a frame later
    EXPECT_TRUE(shows("girl/happy"));
    EXPECT_FALSE(shows("girl/unhappy"));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);

    wait(1);
    EXPECT_EQ(doorHeight(), atPass);  // stopped
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
    EXPECT_EQ(pulses(HapticKind::Success), 0);
}

TEST_F(LevelB8Test, NothingLosesIt) {
    EXPECT_FALSE(walkthrough().lose);
    // Two wrong moves, the shutter without power and the switch swiped upward: neither ends the
    // level, even three seconds later.
    ASSERT_TRUE(swipe("door", "Up"));
    ASSERT_TRUE(swipe("Switch", "Up"));
    wait(3);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_EQ(GameState::CurrentState(), GameState::StateList::Start);
}

}  // namespace
