// Desert Island level 4: the pipe's snap, the pump's switch in either order,
// its rate-limited buzz, and what the drain leaves in the pool (the shared
// walkthrough test covers the pass sequence and the winning line).
#include <string>

#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/math.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr const char* kPipeEnd = "pipeline/Collar";
constexpr const char* kSwitch = "pump/Switch";
constexpr const char* kRunning = "pump/Running";
constexpr const char* kAir = "pump/Air";

class Level4Test : public LevelTest {
protected:
    Level4Test() : LevelTest(LevelType::Sara, 4) {}

    float waterScale() { return at("water").localScale().y; }
    bool seaweedStands() {
        return shows("seaweed") && shows("seaweedL") && !shows("seaweedD") && !shows("seaweedLD") && shows("Fish/Bubbles");
    }
    bool seaweedLies() {
        return !shows("seaweed") && !shows("seaweedL") && shows("seaweedD") && shows("seaweedLD") && !shows("Fish/Bubbles");
    }
    void connectPipe() {
        ASSERT_TRUE(drag(kPipeEnd, "pipelinePump"));
        wait(0.45f);
        ASSERT_EQ(pos("pipeline"), pos("pipelinePump"));
    }
    void switchPump() { ASSERT_TRUE(tap(kSwitch)); }
};

TEST_F(Level4Test, StartsFullWithThePumpOffAndThePipeLoose) {
    EXPECT_FALSE(shows(kRunning));  // hidden when the level starts, whatever the template says
    EXPECT_FALSE(shows(kAir));
    EXPECT_LE(waterScale(), -0.4f);
    EXPECT_TRUE(seaweedStands());
    EXPECT_TRUE(shows("Fish"));
    EXPECT_FALSE(shows("fish2"));
    EXPECT_FALSE(shows("pipeline/Pour"));
    EXPECT_TRUE(shows("water/waterup"));
    EXPECT_GE(engine::distance(pos("pipeline"), pos("pipelinePump")), 40);
}

// The pipe snaps on the drag step that brings its end closer than 40 to the
// inlet, while the finger is still down, and never comes loose again.
TEST_F(Level4Test, ThePipeSnapsOnceItsEndIsWithinFortyOfTheInletWithoutALift) {
    Vec2 inlet = pos("pipelinePump"), start = pos("pipeline");
    engine::Node& end = at(kPipeEnd);
    Vec2 finger = end.localToWorld(end.rectMin() + end.size() / 2).xy();
    ASSERT_TRUE(press(kPipeEnd));
    ASSERT_TRUE(moveTo(finger + (inlet - start) + Vec2{0, 45}, 6));
    EXPECT_FLOAT_EQ(pos("pipeline").y, inlet.y + 45);
    EXPECT_TRUE(at("pipeline").drag()->enabled());  // 45 away: not yet
    ASSERT_TRUE(moveTo(finger + (inlet - start) + Vec2{0, 39}, 1));
    EXPECT_FALSE(at("pipeline").drag()->enabled());
    wait(0.45f);
    EXPECT_EQ(pos("pipeline"), inlet);
    ASSERT_TRUE(lift());

    ASSERT_TRUE(dragTo(kPipeEnd, {-300, -500}));
    EXPECT_EQ(pos("pipeline"), inlet);
    EXPECT_EQ(verdict(), Verdict::None);  // the pump is off: nothing drains
    wait(1);
    EXPECT_LE(waterScale(), -0.4f);
}

TEST_F(Level4Test, PipeFirstThenTheSwitchDrainsAtOnceAndLeavesTheFishsButtonOn) {
    connectPipe();
    switchPump();
    EXPECT_TRUE(shows(kRunning));
    EXPECT_FALSE(shows(kAir));
    EXPECT_FALSE(at("pump").button()->enabled());
    EXPECT_TRUE(at("Fish").button()->enabled());
    EXPECT_GT(waterScale(), -1);
    ASSERT_TRUE(stepUntilVerdict(1));
    EXPECT_EQ(verdict(), Verdict::Success);
}

TEST_F(Level4Test, SwitchFirstBlowsAirAndBuzzesUntilThePipeSnapsThenDrains) {
    switchPump();
    EXPECT_TRUE(shows(kRunning));
    EXPECT_TRUE(shows(kAir));
    int before = pulses(HapticKind::LightImpact);
    wait(1);
    int buzzes = pulses(HapticKind::LightImpact) - before;
    EXPECT_GE(buzzes, 15);  // one pulse per 0.05 s at most, over a second of 60 frames
    EXPECT_LE(buzzes, 20);
    EXPECT_LE(waterScale(), -0.4f);

    connectPipe();
    EXPECT_FALSE(shows(kAir));
    EXPECT_TRUE(shows(kRunning));
    EXPECT_FALSE(at("Fish").button()->enabled());
    EXPECT_FALSE(at("pump").button()->enabled());
    ASSERT_TRUE(stepUntilVerdict(1));
    EXPECT_EQ(verdict(), Verdict::Success);
}

TEST_F(Level4Test, SwitchedOnAndOffBeforeThePipeTheConnectionAloneDrainsNothing) {
    switchPump();
    switchPump();
    EXPECT_FALSE(shows(kRunning));
    EXPECT_FALSE(shows(kAir));
    int before = pulses(HapticKind::LightImpact);
    wait(0.5f);
    EXPECT_EQ(pulses(HapticKind::LightImpact), before);
    connectPipe();
    wait(1);
    EXPECT_LE(waterScale(), -0.4f);
    EXPECT_EQ(verdict(), Verdict::None);
    switchPump();  // on again with the pipe in place
    ASSERT_TRUE(stepUntilVerdict(1));
}

// The drain: the water's y scale goes to 0 in 0.5 s, the seaweed lies down
// once it is above -0.4, the fish drops to the bottom in 0.3 s.
TEST_F(Level4Test, TheDrainLaysTheSeaweedDownDropsTheFishAndPoursFromThePipe) {
    connectPipe();
    float bottom = pos("fish2").y;
    switchPump();
    EXPECT_TRUE(seaweedStands());
    ASSERT_TRUE(stepUntil([this] { return waterScale() > -0.4f; }, 0.5f));
    EXPECT_TRUE(seaweedStands());
    h.step();  // seen by the next frame's check
    EXPECT_TRUE(seaweedLies());

    ASSERT_TRUE(stepUntil([this] { return shows("fish2"); }, 0.3f));
    EXPECT_FALSE(shows("Fish"));
    EXPECT_FLOAT_EQ(pos("Fish").y, bottom);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_TRUE(shows("water/waterup"));

    ASSERT_TRUE(stepUntilVerdict(0.3f));
    EXPECT_EQ(waterScale(), 0);
    EXPECT_FALSE(shows("water/waterup"));
    EXPECT_TRUE(shows("pipeline/Pour"));
    EXPECT_EQ(verdict(), Verdict::Success);

    // Won: the buzzing stops and the switch no longer answers.
    int buzzes = pulses(HapticKind::LightImpact);
    wait(0.5f);
    EXPECT_EQ(pulses(HapticKind::LightImpact), buzzes);
    switchPump();
    EXPECT_TRUE(shows(kRunning));
}

}  // namespace
