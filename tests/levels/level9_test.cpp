// Desert Island level 9: the house slides in only on a right swipe, the
// squirrel moves in only once the house is there, the old nest goes only
// once the squirrel has moved, and whatever is let go early glides back.
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

// Seconds an item takes to return after it is let go too early or in the wrong place.
constexpr float kGlideBack = 0.4f;

class Level9Test : public LevelTest {
protected:
    Level9Test() : LevelTest(LevelType::Sara, 9) {}

    bool markerShows() { return shows("squirrelHouse/marker"); }
    void slideTheHouseIn() {
        // A failed ASSERT leaves only this helper, not the calling test. The wait afterwards
        // outlasts the 0.2 s slide.
        ASSERT_TRUE(swipe("squirrelHouse", "Right"));
        wait(0.3f);
    }
    void moveTheSquirrelIn() {
        // Works only after slideTheHouseIn: without the house the squirrel is not taken in and
        // glides back.
        ASSERT_TRUE(drag("squirrel", "squirrelBrown"));
        wait(0.3f);
    }
    // Let go at `to` and check it glides home in 0.4 s, its handle off meanwhile.
    void expectGlidesBack(const std::string& path, Vec2 to) {
        // Brackets the glide. At 60 frames a second 0.4 s is 24 frames: after 22 the item must
        // still be away with its handle off, after 25 it must be home and ready to be dragged
        // again. A shorter or a longer glide fails one of the two checks.
        Vec2 home = pos(path);
        ASSERT_TRUE(dragTo(path, to));
        EXPECT_NE(pos(path), home);
        EXPECT_FALSE(at(path).drag()->enabled());
        wait(kGlideBack - 2 * kFrame);
        EXPECT_NE(pos(path), home);
        EXPECT_FALSE(at(path).drag()->enabled());
        h.step(3);
        EXPECT_EQ(pos(path), home);
        EXPECT_TRUE(at(path).drag()->enabled());
    }
};

TEST_F(Level9Test, StartsWithTheSquirrelAndItsNestOnHerHeadAndTheHouseAwayFromTheTree) {
    EXPECT_TRUE(shows("girl"));
    EXPECT_FALSE(shows("girl/happy"));
    EXPECT_TRUE(shows("squirrel"));
    EXPECT_FALSE(shows("squirrelBrown"));
    EXPECT_FALSE(markerShows());
    EXPECT_LT(pos("squirrelHouse").x, pos("squirrelNewHouseP").x);
    // The swipe hint is visible at the start; its scale drops to 0 once the house is in.
    EXPECT_GT(at("squirrelHouse/Pulse").localScale().x, 0);
}

class OtherSwipes : public Level9Test, public ::testing::WithParamInterface<const char*> {};

// Diagonals with a rightward part count as other directions too. Each is noticed, with one pulse
// and one log line, but the handler stays enabled so that the player can try again.
TEST_P(OtherSwipes, PulseAndLogButLeaveTheHouseWhereItIs) {
    Vec2 start = pos("squirrelHouse");
    ASSERT_TRUE(swipe("squirrelHouse", GetParam()));
    wait(0.3f);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(h.log().count(std::string("这是滑动方向！") + GetParam()), 1);
    EXPECT_EQ(pos("squirrelHouse"), start);
    EXPECT_TRUE(at("squirrelHouse").swipe()->enabled());
    EXPECT_FALSE(markerShows());

    slideTheHouseIn();  // a right swipe still works after them
    EXPECT_EQ(pos("squirrelHouse"), pos("squirrelNewHouseP"));
}

INSTANTIATE_TEST_SUITE_P(Level9, OtherSwipes, ::testing::Values("Left", "Up", "Down", "UpRight", "DownRight"));

TEST_F(Level9Test, ARightSwipeSlidesTheHouseInOnceAndLightsItUp) {
    ASSERT_TRUE(swipe("squirrelHouse", "Right"));
    EXPECT_EQ(h.log().count("这是滑动方向！Right"), 1);
    // The handler goes off at the swipe, before the slide ends, so a second swipe cannot start
    // another one.
    EXPECT_FALSE(at("squirrelHouse").swipe()->enabled());
    EXPECT_FALSE(markerShows());
    wait(0.2f + kFrame);
    EXPECT_EQ(pos("squirrelHouse"), pos("squirrelNewHouseP"));
    EXPECT_TRUE(markerShows());
    // The hint disappears by the following frame, not necessarily in the one where the house
    // arrives.
    h.step();
    EXPECT_EQ(at("squirrelHouse/Pulse").localScale().x, 0);  // nothing more to swipe

    ASSERT_TRUE(swipe("squirrelHouse", "Right"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(h.log().count("这是滑动方向！Right"), 1);
}

TEST_F(Level9Test, TheSquirrelOverItsSpotBeforeTheHouseLightsTheHouseAtEveryStepAndGlidesBack) {
    Vec2 home = pos("squirrel"), spot = pos("squirrelBrown");
    ASSERT_TRUE(press("squirrel"));
    // 300 below the spot is still outside it, so nothing lights up or pulses on the way.
    ASSERT_TRUE(moveTo(spot - Vec2{0, 300}, 3));
    EXPECT_FALSE(markerShows());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
    ASSERT_TRUE(moveTo(spot));
    EXPECT_TRUE(markerShows());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    ASSERT_TRUE(moveTo(spot + Vec2{20, 0}));
    ASSERT_TRUE(moveTo(spot + Vec2{40, 0}));
    // One pulse for each move over the spot: at 0, 20 and 40 to its right.
    EXPECT_EQ(pulses(HapticKind::LightImpact), 3);
    EXPECT_TRUE(at("squirrel").drag()->enabled());  // not taken in
    ASSERT_TRUE(lift());

    wait(kGlideBack - 2 * kFrame);
    // The light stays on through the glide and goes out only when the squirrel is home.
    EXPECT_TRUE(markerShows());
    h.step(3);
    EXPECT_EQ(pos("squirrel"), home);
    EXPECT_FALSE(markerShows());
    EXPECT_TRUE(shows("squirrel"));
    EXPECT_FALSE(shows("squirrelBrown"));
}

TEST_F(Level9Test, WithTheHouseInPlaceTheSquirrelMovesInAtTheFirstStepOverItsSpot) {
    slideTheHouseIn();
    ASSERT_TRUE(press("squirrel"));
    ASSERT_TRUE(moveTo(pos("squirrelBrown")));
    // Taken over during the move, not at the release: the handle is already off with the finger
    // still down.
    EXPECT_FALSE(at("squirrel").drag()->enabled());
    ASSERT_TRUE(moveTo({0, 0}));  // the finger goes on; the squirrel does not follow
    ASSERT_TRUE(lift());
    wait(0.2f + kFrame);
    EXPECT_EQ(pos("squirrel"), pos("squirrelBrown"));
    // The dragged squirrel is hidden and the one drawn at the spot appears in its place.
    EXPECT_FALSE(shows("squirrel"));
    EXPECT_TRUE(shows("squirrelBrown"));
    EXPECT_TRUE(markerShows());
    wait(0.5f);
    EXPECT_EQ(pos("squirrel"), pos("squirrelBrown"));  // it stays home
}

TEST_F(Level9Test, TheOldNestOnItsSpotBeforeTheSquirrelMovedGlidesBack) {
    expectGlidesBack("houseHead", pos("houseNewP"));
    // Repeated with the house in, since the house alone must not be enough to let the nest go.
    slideTheHouseIn();
    expectGlidesBack("houseHead", pos("houseNewP"));
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(Level9Test, LetGoAnywhereElseTheyGlideBackInFourTenths) {
    expectGlidesBack("squirrel", {300, -450});
    slideTheHouseIn();
    expectGlidesBack("squirrel", {-300, 400});
    moveTheSquirrelIn();
    // Even with everything ready, a nest dropped away from its spot must come back without a
    // verdict.
    expectGlidesBack("houseHead", {0, -400});
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(Level9Test, TheNestOnItsSpotAfterTheSquirrelMovedInMakesHerHappyAndWins) {
    slideTheHouseIn();
    moveTheSquirrelIn();
    ASSERT_TRUE(drag("houseHead", "houseNewP"));
    EXPECT_FALSE(at("houseHead").drag()->enabled());
    // The win waits until the nest has settled, so the drop alone gives no verdict.
    EXPECT_EQ(verdict(), Verdict::None);
    ASSERT_TRUE(stepUntilVerdict(0.25f));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(pos("houseHead"), pos("houseNewP"));
    EXPECT_TRUE(shows("girl/happy"));
    EXPECT_EQ(h.log().count("游戏结束！"), 1);
    EXPECT_EQ(pulses(HapticKind::Success), 0);
}

}  // namespace
