// Desert Island level 5: which clouds merge and in what order, and the storm
// that follows the second merge (the shared walkthrough test covers the pass
// sequence and the winning line).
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

constexpr const char* kCloud1 = "CloudAleve1";
constexpr const char* kCloud2 = "CloudAleve2";
constexpr const char* kCloud3 = "CloudAleve3";
constexpr float kMerge = 0.4f;

class Level5Test : public LevelTest {
protected:
    Level5Test() : LevelTest(LevelType::Sara, 5) {}

    bool draggable(const std::string& path) { return at(path).drag()->enabled(); }
    bool small(const std::string& path) { return shows(path) && draggable(path); }
    bool merged(const std::string& path) { return !shows(path) && !draggable(path); }
    void place(const std::string& path, Vec2 p) { at(path).setAnchoredPosition(p); }
    // A short drag that only gives the level a drag step or two.
    void nudge(const std::string& path) { ASSERT_TRUE(dragTo(path, pos(path) + Vec2{0, -20}, 0.1f)); }
    void mergeFirst() {
        ASSERT_TRUE(drag(kCloud1, kCloud3));
        wait(kMerge + kFrame);
        ASSERT_TRUE(shows("CloudB"));
    }
};

TEST_F(Level5Test, StartsWithThreeSmallCloudsApartAndTheFireOut) {
    for (const char* c : {kCloud1, kCloud2, kCloud3}) EXPECT_TRUE(small(c)) << c;
    EXPECT_FALSE(LevelContract::checkLimits(at(kCloud1), at(kCloud2)));
    EXPECT_FALSE(LevelContract::checkLimits(at(kCloud2), at(kCloud3)));
    EXPECT_FALSE(LevelContract::checkLimits(at(kCloud3), at(kCloud1)));
    EXPECT_FALSE(shows("CloudB"));
    EXPECT_FALSE(shows("CloudC"));
    EXPECT_FALSE(shows("flashing"));
    EXPECT_FALSE(shows("FireStand/Fire"));
    EXPECT_LT(at("FireStand/Fire").localScale().x, 1);
    EXPECT_TRUE(shows("fish"));
    EXPECT_FALSE(shows("fish/cooked"));
    EXPECT_FALSE(shows("girl/happy"));
}

TEST_F(Level5Test, ASmallCloudOnTheHiddenMiddleCloudMergesNothing) {
    ASSERT_TRUE(dragTo(kCloud2, pos("CloudB")));
    ASSERT_TRUE(LevelContract::checkLimits(at(kCloud2), at("CloudB")));
    wait(kMerge + kFrame);
    for (const char* c : {kCloud1, kCloud2, kCloud3}) EXPECT_TRUE(small(c)) << c;
    EXPECT_FALSE(shows("CloudB"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
    EXPECT_TRUE(h.log().has("小云朵"));
}

// The last cloud pairs with the first: clouds 1 and 3 make the middle cloud
// half-way between them, which can then be dragged.
TEST_F(Level5Test, TheFirstAndTheThirdCloudMergeAsTheLastPair) {
    ASSERT_TRUE(press(kCloud1));
    ASSERT_TRUE(moveTo(pos(kCloud3) + Vec2{0, 150}, 10));
    ASSERT_TRUE(LevelContract::checkLimits(at(kCloud1), at(kCloud3)));
    Vec2 middle = (pos(kCloud1) + pos(kCloud3)) / 2;
    ASSERT_TRUE(lift());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(pos("CloudB"), middle);
    EXPECT_FALSE(draggable(kCloud1));
    EXPECT_FALSE(draggable(kCloud3));
    EXPECT_FALSE(shows("CloudB"));

    wait(kMerge);
    EXPECT_EQ(pos(kCloud1), middle);
    EXPECT_EQ(pos(kCloud3), middle);
    EXPECT_TRUE(merged(kCloud1));
    EXPECT_TRUE(merged(kCloud3));
    EXPECT_TRUE(small(kCloud2));
    EXPECT_TRUE(shows("CloudB"));
    EXPECT_TRUE(draggable("CloudB"));
}

TEST_F(Level5Test, WhenTwoPairsTouchAtOnceThePairTriedFirstMerges) {
    // Cloud 2 touches cloud 1 and cloud 3: pairs (1, 2) and (2, 3) overlap.
    place(kCloud1, {-250, 300});
    place(kCloud2, {0, 300});
    place(kCloud3, {250, 300});
    nudge(kCloud3);
    wait(kMerge + kFrame);
    EXPECT_TRUE(merged(kCloud1));
    EXPECT_TRUE(merged(kCloud2));
    EXPECT_TRUE(small(kCloud3));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
}

// After the first merge only the middle cloud and the last small cloud
// merge, whichever of the two is dragged onto the other.
class SecondMerge : public Level5Test, public ::testing::WithParamInterface<bool> {};

TEST_P(SecondMerge, MakesTheStormCloudEitherWay) {
    mergeFirst();
    bool dragTheMiddle = GetParam();
    ASSERT_TRUE(dragTheMiddle ? drag("CloudB", kCloud2) : drag(kCloud2, "CloudB"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    EXPECT_FALSE(draggable("CloudB"));
    EXPECT_FALSE(draggable(kCloud2));
    wait(kMerge + kFrame);
    EXPECT_TRUE(merged("CloudB"));
    EXPECT_TRUE(merged(kCloud2));
    EXPECT_TRUE(shows("CloudC"));
    EXPECT_FALSE(draggable("CloudC"));  // taken by the storm the frame after it shows

    EXPECT_TRUE(merged(kCloud1));
    EXPECT_TRUE(merged(kCloud3));
}

INSTANTIATE_TEST_SUITE_P(Level5, SecondMerge, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "TheMiddleCloudOntoTheSmallOne" : "TheSmallCloudOntoTheMiddleOne");
});

// The storm: 0.2 s after the storm cloud shows it floats back over the fire
// in 0.4 s, the lightning grows in 0.2 s, then the fire in 0.2 s, and 0.2 s
// later the fish is cooked and the girl happy.
TEST_F(Level5Test, TheStormCloudFloatsBackAndItsLightningLightsTheFire) {
    Vec2 home = pos("CloudC");
    mergeFirst();
    ASSERT_TRUE(drag(kCloud2, "CloudB"));
    ASSERT_TRUE(stepUntil([this] { return shows("CloudC"); }, 1));
    EXPECT_NE(pos("CloudC"), home);

    ASSERT_TRUE(stepUntil([this] { return shows("flashing"); }, 0.2f + 0.4f + 2 * kFrame));
    EXPECT_EQ(pos("CloudC"), home);
    EXPECT_EQ(pulses(HapticKind::MediumImpact), 1);

    ASSERT_TRUE(stepUntil([this] { return !at("flashing").activeSelf(); }, 0.2f + kFrame));
    EXPECT_EQ(at("flashing").localScale(), (engine::Vec3{1, 1, 0}));
    EXPECT_TRUE(shows("FireStand/Fire"));
    EXPECT_FALSE(shows("fish/cooked"));

    ASSERT_TRUE(stepUntil([this] { return at("FireStand/Fire").localScale().x == 1; }, 0.2f + kFrame));
    EXPECT_EQ(at("FireStand/Fire").localScale(), (engine::Vec3{1, 1, 0}));
    EXPECT_EQ(verdict(), Verdict::None);

    ASSERT_TRUE(stepUntilVerdict(0.2f + 2 * kFrame));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_FALSE(shows("fish"));
    EXPECT_TRUE(shows("fish/cooked"));
    EXPECT_TRUE(shows("girl/happy"));
    EXPECT_TRUE(shows("girl"));  // her happy picture lies over her own
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

}  // namespace
