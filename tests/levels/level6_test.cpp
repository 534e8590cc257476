// Desert Island level 6: what snaps where, the pulse of every drag step, and
// the win once both things are on, in either order (the shared walkthrough
// test covers the pass sequence and the winning line).
#include <string>

#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/math.h"
#include "levels/level_contract.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr float kSnap = 0.2f;

class Level6Test : public LevelTest {
protected:
    Level6Test() : LevelTest(LevelType::Sara, 6) {}

    bool loose(const std::string& thing) { return shows(thing) && at(thing).drag()->enabled(); }
    void putOn(const std::string& thing, const std::string& place) {
        ASSERT_TRUE(drag(thing, place));
        wait(kSnap + kFrame);
        ASSERT_TRUE(shows(place));
    }
    bool everyoneHappy() {
        return !shows("girl") && shows("girl/happy") && !shows("nativePeople") && shows("nativePeople/happy");
    }
};

TEST_F(Level6Test, StartsWithBothThingsLooseAndEveryoneFrowning) {
    EXPECT_TRUE(loose("leaf"));
    EXPECT_TRUE(loose("Chickentail"));
    EXPECT_FALSE(shows("leafB"));
    EXPECT_FALSE(shows("headwear"));
    EXPECT_TRUE(shows("girl"));
    EXPECT_FALSE(shows("girl/happy"));
    EXPECT_TRUE(shows("nativePeople"));
    EXPECT_FALSE(shows("nativePeople/happy"));
    EXPECT_FALSE(LevelContract::checkLimits(at("leaf"), at("leafB")));
    EXPECT_FALSE(LevelContract::checkLimits(at("Chickentail"), at("headwear")));
}

TEST_F(Level6Test, EveryDragStepPulsesWhetherOrNotAnythingSnaps) {
    ASSERT_TRUE(press("leaf"));
    ASSERT_TRUE(moveTo(pos("leaf") + Vec2{0, 150}, 5));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 5);
    ASSERT_TRUE(lift());
    ASSERT_TRUE(dragTo("Chickentail", pos("Chickentail") + Vec2{-100, 60}, 4 * kFrame));
    EXPECT_GE(pulses(HapticKind::LightImpact), 8);
    EXPECT_TRUE(loose("leaf"));
    EXPECT_TRUE(loose("Chickentail"));
}

// A thing snaps on the drag step that first overlaps its place, even on the
// way through: the finger's drag ends there.
TEST_F(Level6Test, ALeafDraggedThroughItsPlaceSnapsOnAtOnce) {
    Vec2 place = pos("leafB");
    ASSERT_TRUE(press("leaf"));
    ASSERT_TRUE(moveTo(place + Vec2{0, -300}, 6));  // below her, clear of her waist
    EXPECT_TRUE(at("leaf").drag()->enabled());
    ASSERT_TRUE(moveTo(place + Vec2{0, 400}, 12));  // up through her waist and on
    EXPECT_FALSE(at("leaf").drag()->enabled());
    EXPECT_LT(pos("leaf").y, place.y + 400);
    ASSERT_TRUE(lift());
    wait(kSnap);
    EXPECT_EQ(pos("leaf"), place);
    EXPECT_FALSE(shows("leaf"));
    EXPECT_TRUE(shows("leafB"));
    EXPECT_FALSE(shows("headwear"));
    EXPECT_EQ(verdict(), Verdict::None);
}

struct WrongPlace {
    const char* thing;
    const char* place;
    Vec2 via;  // a point on the way, clear of the thing's own place
};

class OnTheWrongPlace : public Level6Test, public ::testing::WithParamInterface<WrongPlace> {};

TEST_P(OnTheWrongPlace, NothingSnaps) {
    const WrongPlace& c = GetParam();
    ASSERT_TRUE(press(c.thing));
    ASSERT_TRUE(moveTo(c.via, 8));
    ASSERT_TRUE(moveTo(pos(c.place), 8));
    ASSERT_TRUE(lift());
    ASSERT_TRUE(LevelContract::checkLimits(at(c.thing), at(c.place)));
    wait(kSnap + kFrame);
    EXPECT_TRUE(loose("leaf"));
    EXPECT_TRUE(loose("Chickentail"));
    EXPECT_FALSE(shows("leafB"));
    EXPECT_FALSE(shows("headwear"));
}

INSTANTIATE_TEST_SUITE_P(Level6, OnTheWrongPlace,
                         ::testing::Values(WrongPlace{"leaf", "headwear", {-70, -100}},
                                           WrongPlace{"Chickentail", "leafB", {200, -560}}));

// Both on, in either order: the first frame after the second snap makes
// everyone happy and passes the level, once.
class BothOn : public Level6Test, public ::testing::WithParamInterface<bool> {};

TEST_P(BothOn, InEitherOrderMakesEveryoneHappy) {
    bool leafFirst = GetParam();
    if (leafFirst) putOn("leaf", "leafB");
    else putOn("Chickentail", "headwear");
    EXPECT_FALSE(everyoneHappy());
    ASSERT_TRUE(leafFirst ? drag("Chickentail", "headwear") : drag("leaf", "leafB"));
    ASSERT_TRUE(stepUntilVerdict(kSnap + 2 * kFrame));
    EXPECT_TRUE(everyoneHappy());
    EXPECT_TRUE(shows("leafB"));
    EXPECT_TRUE(shows("headwear"));
    EXPECT_FALSE(shows("leaf"));
    EXPECT_FALSE(shows("Chickentail"));
    wait(0.5f);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

INSTANTIATE_TEST_SUITE_P(Level6, BothOn, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "LeafFirst" : "TailFirst");
});

// With the leaf on, a drag of the tail slides the leaf onto its place again:
// it stays where it is, worn.
TEST_F(Level6Test, DraggingTheTailReSnapsTheWornLeafInPlace) {
    putOn("leaf", "leafB");
    Vec2 place = pos("leafB");
    ASSERT_TRUE(dragTo("Chickentail", pos("Chickentail") + Vec2{-120, 80}));
    wait(kSnap + kFrame);
    EXPECT_EQ(pos("leaf"), place);
    EXPECT_TRUE(shows("leafB"));
    EXPECT_FALSE(shows("leaf"));
    EXPECT_FALSE(at("leaf").drag()->enabled());
    EXPECT_TRUE(loose("Chickentail"));
    EXPECT_EQ(verdict(), Verdict::None);
}

}  // namespace
