// Desert Island level 19 in the real main scene: the tub, the cord and the
// arrow, the order they must come in, and the one handler the tub and the
// arrow share.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "engine/scene.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

// Plays the level by finger gestures and checks what each drop leaves in the scene. SetUp records
// the girl's height, the rope's length and the resting places before the first gesture, and later
// checks compare against them. The tests drop things with drop or dropAway, step the scene until a
// picture, a position or the verdict changes, and compare the elapsed time within kSlack, two and
// a half frames. The order table then replays whole sequences, and the last tests cover drops that
// miss or overlap.
constexpr float kSlack = 2.5f * LevelTest::kFrame;
const char* const kPictures[] = {"idle", "scared", "hit", "happy"};

class Level19Test : public LevelTest {
protected:
    Level19Test() : LevelTest(LevelType::Sara, 19) {}

    // These readings must come before any gesture, because the cord's drop changes both the girl's
    // height and the rope's size. The push order fixes the indexes the tests use: rest[1] is the
    // cord and rest[2] the arrow.
    void SetUp() override {
        LevelTest::SetUp();
        startY = pos("girl").y;
        ropeHeight = at("girlCord").size().y;
        for (const char* thing : {"bath", "cord", "arrow"}) rest.push_back(pos(thing));
    }

    // Compares each picture's visibility with whether it is the wanted one, so it fails both when
    // the wanted picture is hidden and when a second one shows beside it.
    bool onlyShows(const std::string& picture) {
        for (const char* p : kPictures)
            if (shows(std::string("girl/") + p) != (picture == p)) return false;
        return true;
    }
    // Needs both halves of the picture swap, so showing the two pictures together does not count.
    bool knockedOut() { return shows("nativePeople/out") && !shows("nativePeople/awake"); }
    // Dropped onto its target, the finger lifted: the drop is that frame's.
    void drop(const std::string& thing, const std::string& target) {
        press(thing);
        moveTo(pos(target), 3);
        lift();
    }
    void dropAway(const std::string& thing) {
        press(thing);
        // The offset is taken from where the thing lies now, not from its resting place, which
        // matters after a nudge has left it slightly off.
        moveTo(pos(thing) + Vec2{0, 150}, 3);
        lift();
    }

    float startY = 0, ropeHeight = 0;
    std::vector<Vec2> rest;  // tub, cord, arrow
};

TEST_F(Level19Test, StartsWithTheGirlHighTheWildManAwakeAndTheTubInHand) {
    EXPECT_TRUE(onlyShows("idle"));
    EXPECT_TRUE(shows("nativePeople/awake"));
    EXPECT_FALSE(shows("nativePeople/out"));
    EXPECT_FALSE(shows("peopleBath"));
    EXPECT_TRUE(shows("bath"));
    EXPECT_TRUE(shows("cord"));
    EXPECT_TRUE(shows("girlCord"));
    for (const char* thing : {"bath", "cord", "arrow"}) EXPECT_TRUE(at(thing).drag()->enabled()) << thing;
}

TEST_F(Level19Test, TheTubKnocksTheWildManOut) {
    drop("bath", "bathP");
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_FALSE(shows("bath"));
    EXPECT_FALSE(at("bath").drag()->enabled());
    EXPECT_TRUE(shows("peopleBath"));
    EXPECT_TRUE(knockedOut());
    // The picture changes in the drop's own frame, but the log line comes later, by which time the
    // tub has reached its final place and angle.
    EXPECT_FALSE(h.log().has("砸晕野人！"));
    ASSERT_TRUE(stepUntil([&] { return h.log().has("砸晕野人！"); }, 0.5f));
    EXPECT_EQ(pos("peopleBath"), pos("peopleBathP"));
    EXPECT_NEAR(at("peopleBath").localRotation().z, at("peopleBathP").localRotation().z, 1e-3f);
    EXPECT_NEAR(at("nativePeople").rotation().z, 270, 1e-3f);
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(Level19Test, InTheRightOrderTheArrowCutsTheRopeAndSheLandsHappy) {
    drop("bath", "bathP");
    wait(0.3f);
    drop("cord", "cordP");
    EXPECT_FALSE(shows("cord"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    wait(0.2f + kFrame);
    EXPECT_EQ(pos("girl").y, -50);
    // The rope grows by exactly the distance she sinks: from a start at y = 100 down to -50 it
    // would gain 150 units.
    EXPECT_FLOAT_EQ(at("girlCord").size().y, ropeHeight + (startY + 50));  // the rope followed her down
    // A full second runs well past the 0.4 s at which lowering her beside an awake wild man is
    // lost, so having no verdict here means that check has passed.
    wait(1);
    EXPECT_EQ(verdict(), Verdict::None);  // lowered with the wild man out: nothing more yet
    EXPECT_FALSE(h.log().has("游戏失败！"));
    EXPECT_TRUE(onlyShows("idle"));

    drop("arrow", "arrowP");
    // The lift has already used one frame, so the drop is timed one frame back. From there the
    // rope goes at 0.4 s and the verdict comes at 1.0 s.
    float dropped = h.scene().time() - kFrame;
    EXPECT_FALSE(at("arrow").drag()->enabled());
    ASSERT_TRUE(stepUntil([&] { return !shows("girlCord"); }, 1));  // the shot
    EXPECT_NEAR(h.scene().time() - dropped, 0.4f, kSlack);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 3);
    ASSERT_TRUE(stepUntil([&] { return pos("arrow") == pos("arrowP3"); }, 0.5f));
    ASSERT_TRUE(stepUntilVerdict(1));
    EXPECT_NEAR(h.scene().time() - dropped, 1.0f, kSlack);
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(pos("girl").y, -100);
    EXPECT_TRUE(onlyShows("happy"));
}

// Which order of drops saves her, and how she is lost otherwise.
struct Drop {
    const char* thing;
    // Seconds to let pass before the next drop, which decides whether that drop beats a running
    // timer.
    float waitAfter;
};
struct OrderCase {
    const char* name;
    std::vector<Drop> drops;
    Verdict verdict;
    const char* picture;
    // Separates the two ways to lose: the caught girl's loss logs this line, while a loss to the
    // arrow does not.
    bool failLine;  // "游戏失败！" is logged
};

class Level19Order : public Level19Test, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(Level19Order, DecidesHerFate) {
    const OrderCase& c = GetParam();
    const char* targets[] = {"bathP", "cordP", "arrowP"};
    for (const Drop& d : c.drops) {
        std::string thing = d.thing;
        // Picks the target by position in the list above; anything that is neither the tub nor the
        // cord is taken as the arrow.
        drop(thing, targets[thing == "bath" ? 0 : thing == "cord" ? 1 : 2]);
        wait(d.waitAfter);
    }
    // The result is not asserted here, since a verdict that never came shows up in the comparison
    // that follows.
    stepUntilVerdict(2);
    EXPECT_EQ(verdict(), c.verdict);
    EXPECT_TRUE(onlyShows(c.picture)) << c.picture;
    EXPECT_EQ(h.log().has("游戏失败！"), c.failLine);
    // The Success haptic goes with a failure, once; a win must give none of that kind.
    EXPECT_EQ(pulses(HapticKind::Success), c.verdict == Verdict::Failure ? 1 : 0);
    EXPECT_TRUE(h.log().errors.empty());
}

// The two rows that start with the cord and then use the tub lie on either side of the 0.4 s
// check: a tub started 0.1 s after the cord lands in time, one started after 0.45 s does not. The
// last two rows show that the tub alone does not save her from the arrow; the cord must have
// lowered her first.
INSTANTIATE_TEST_SUITE_P(
    Level19, Level19Order,
    ::testing::Values(
        OrderCase{"TubCordArrow", {{"bath", 0.3f}, {"cord", 0.6f}, {"arrow", 0}}, Verdict::Success, "happy", false},
        OrderCase{"TheTubJustInTimeAfterTheCord", {{"cord", 0.1f}, {"bath", 0.6f}, {"arrow", 0}}, Verdict::Success,
                  "happy", false},
        OrderCase{"TheCordWhileHeIsAwake", {{"cord", 0}}, Verdict::Failure, "scared", true},
        OrderCase{"TheTubTooLateAfterTheCord", {{"cord", 0.45f}, {"bath", 0}}, Verdict::Failure, "scared", true},
        OrderCase{"TheArrowFirst", {{"arrow", 0}}, Verdict::Failure, "hit", false},
        OrderCase{"TubThenArrow", {{"bath", 0.3f}, {"arrow", 0}}, Verdict::Failure, "hit", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level19Test, TheShotHitsHerAtTheSpotThatMissesTheLoweredRope) {
    drop("arrow", "arrowP");
    ASSERT_TRUE(stepUntilVerdict(1));
    // The arrow ends at arrowP2 when it hits her and at arrowP3 when it cuts the rope, so its end
    // point tells the two flights apart.
    EXPECT_EQ(pos("arrow"), pos("arrowP2"));
    EXPECT_TRUE(shows("girlCord"));
    EXPECT_EQ(pos("girl").y, startY);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
}

TEST_F(Level19Test, LoweredWhileTheWildManIsAwakeSheIsCaughtFourTenthsAfterTheDrop) {
    drop("cord", "cordP");
    float dropped = h.scene().time() - kFrame;
    ASSERT_TRUE(stepUntilVerdict(1));
    EXPECT_NEAR(h.scene().time() - dropped, 0.4f, kSlack);
    EXPECT_TRUE(onlyShows("scared"));
    EXPECT_EQ(h.log().count("游戏失败！"), 1);
}

// A drop under 2 units from where a thing rests is no drop at all.
class Level19Nudge : public Level19Test, public ::testing::WithParamInterface<const char*> {};

TEST_P(Level19Nudge, ADropRightWhereItRestsDoesNothing) {
    std::string thing = GetParam();
    Vec2 start = pos(thing);
    press(thing);
    // Goes 40 units out and comes back to 1.5, inside the limit of 2, so it is the distance at
    // release that counts and not the path travelled.
    moveTo(start + Vec2{40, 0}, 2);
    moveTo(start + Vec2{1.5f, 0}, 2);
    lift();
    wait(0.5f);
    EXPECT_TRUE(at(thing).drag()->enabled());
    EXPECT_NEAR(pos(thing).x, start.x + 1.5f, 0.01f);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);

    dropAway(thing);  // a real drop off target goes back, and can be dragged again
    EXPECT_FALSE(at(thing).drag()->enabled());
    wait(0.2f + kFrame);
    // The thing set out from 1.5 units off its place, yet it returns to the original spot: the
    // nudge has not become its new home.
    EXPECT_EQ(pos(thing), start);
    EXPECT_TRUE(at(thing).drag()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Level19, Level19Nudge, ::testing::Values("bath", "arrow"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(Level19Test, TheCordOffItsPegGlidesBackWithAPulse) {
    dropAway("cord");
    // A cord that misses still pulses, whereas the arrow's return in the next test gives no pulse.
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_FALSE(at("cord").drag()->enabled());
    wait(0.2f + kFrame);
    EXPECT_EQ(pos("cord"), rest[1]);
    EXPECT_TRUE(at("cord").drag()->enabled());
    EXPECT_EQ(pos("girl").y, startY);
}

TEST_F(Level19Test, WhileTheArrowIsOnItsWayBackTheTubsDropCountsAsTheArrows) {
    dropAway("arrow");
    // No wait may come between these two drops: once the arrow is home, the tub's drop is its own
    // again.
    drop("bath", "bathP");  // within the arrow's 0.2 s return
    EXPECT_FALSE(knockedOut());
    EXPECT_TRUE(shows("bath"));
    EXPECT_TRUE(at("bath").drag()->enabled());
    EXPECT_EQ(pos("bath"), pos("bathP"));  // left where it was dropped
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
    wait(0.5f);
    EXPECT_EQ(pos("arrow"), rest[2]);
    EXPECT_TRUE(at("arrow").drag()->enabled());

    press("bath");  // with the arrow home, the tub's own drop
    // The tub already lies on its target, so the finger takes it 60 units down and back to make a
    // real drag before letting go.
    moveTo(pos("bathP") + Vec2{0, -60}, 2);
    moveTo(pos("bathP"), 2);
    lift();
    EXPECT_TRUE(knockedOut());
}

TEST_F(Level19Test, EachPlacementIsFinal) {
    drop("bath", "bathP");
    drop("cord", "cordP");
    // Lets the 0.2 s lowering finish before the arrow is dropped; the handles are then checked
    // straight after that drop, without waiting for the shot.
    wait(0.5f);
    drop("arrow", "arrowP");
    for (const char* thing : {"bath", "cord", "arrow"}) EXPECT_FALSE(at(thing).drag()->enabled()) << thing;
}

}  // namespace
