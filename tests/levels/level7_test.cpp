// Desert Island level 7: counting the changes of stroke direction, the
// scratching held back while the monkey is stroked, and the girl's walk to
// the tree while it sleeps or is awake (the shared walkthrough test covers
// the pass and fail sequences and the walkthrough's lines).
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

constexpr const char* kChange = "这是触摸方向";
constexpr const char* kScratch1 = "monKey/ScratchMonkey";
constexpr const char* kScratch2 = "monKey/ScratchMonkey2";
const char* const kMonkeyPictures[] = {"monKey/Monkey",        "monKey/angureMonkey", "monKey/sleepMonkey",
                                       "monKey/angureMonkey2", kScratch1,             kScratch2};

class Level7Test : public LevelTest {
protected:
    Level7Test() : LevelTest(LevelType::Sara, 7) {}

    // Which of the six pictures MonKey switches shows (1 to 6), 0 for none, -1 for several.
    int monkey() {
        int shown = 0;
        for (int key = 1; key <= 6; ++key)
            if (shows(kMonkeyPictures[key - 1])) shown = shown ? -1 : key;
        return shown;
    }
    int changes() { return h.log().count(std::string("Left") + kChange) + h.log().count(std::string("Right") + kChange); }
    // The finger on the monkey, moved left and right `times`, a report each.
    void stroke(int times) {
        Vec2 centre = pos("monKey");
        for (int i = 0; i < times; ++i) ASSERT_TRUE(moveTo(centre + Vec2{i % 2 == 0 ? -60.0f : 60.0f, 0}, 1));
    }
    void putToSleep() {
        ASSERT_TRUE(press("monKey"));
        stroke(31);
        ASSERT_TRUE(lift());
    }
    bool girlShows(bool back, bool frightened, bool happy) {
        return shows("girl") == back && shows("girl/scared") == frightened && shows("girl/scared/happy") == happy;
    }
};

TEST_F(Level7Test, StartsWithTheMonkeyIdleAndTheGirlFacingIt) {
    EXPECT_EQ(monkey(), 1);
    EXPECT_FALSE(shows("monKey/sleepMnonkey2"));
    EXPECT_TRUE(girlShows(true, false, false));
    EXPECT_TRUE(at("monKey").swipe()->continuous);
    EXPECT_FALSE(LevelContract::checkLimits(at("girl"), at("treePoint")));
}

// Every three seconds: poses 5, 6, 5, 6, 5 at 0, 0.2, 0.4, 0.6, 0.8 s, idle at 1.2 s.
TEST_F(Level7Test, ItScratchesEveryThreeSeconds) {
    ASSERT_TRUE(stepUntil([this] { return monkey() == 5; }, 3.1f));
    float start = h.scene().time();
    const struct {
        float at;
        int pose;
    } poses[] = {{0.1f, 5}, {0.3f, 6}, {0.5f, 5}, {0.7f, 6}, {0.9f, 5}, {1.1f, 5}, {1.3f, 1}, {2.9f, 1}};
    for (const auto& p : poses) {
        wait(start + p.at - h.scene().time());
        EXPECT_EQ(monkey(), p.pose) << p.at;
    }
    ASSERT_TRUE(stepUntil([this] { return monkey() == 5; }, 0.2f));
    EXPECT_NEAR(h.scene().time() - start, 3, 2 * kFrame);
}

TEST_F(Level7Test, OnlyAChangeOfDirectionCounts) {
    ASSERT_TRUE(press("monKey"));
    Vec2 centre = pos("monKey");
    for (int i = 1; i <= 4; ++i) ASSERT_TRUE(moveTo(centre + Vec2{-20.0f * i, 0}, 1));  // left, left, ...
    EXPECT_EQ(changes(), 1);  // the first report always counts
    EXPECT_GE(h.log().count("正在触摸..."), 3);
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(moveTo(centre + Vec2{i % 2 == 0 ? 60.0f : -60.0f, 0}, 1));
    EXPECT_EQ(changes(), 7);  // then every report turns back
    EXPECT_EQ(monkey(), 1);
}

TEST_F(Level7Test, TheThirtyFirstChangePutsItToSleep) {
    ASSERT_TRUE(press("monKey"));
    stroke(30);
    EXPECT_EQ(changes(), 30);
    EXPECT_EQ(monkey(), 1);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
    stroke(1);
    EXPECT_EQ(monkey(), 3);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_FALSE(at("monKey").swipe()->enabled());
    EXPECT_FALSE(shows("monKey/sleepMnonkey2/Zz"));
    wait(0.2f + kFrame);
    EXPECT_EQ(monkey(), 0);
    EXPECT_TRUE(shows("monKey/sleepMnonkey2"));
    EXPECT_TRUE(shows("monKey/sleepMnonkey2/Zz"));
    stroke(4);  // ignored now
    ASSERT_TRUE(lift());
    EXPECT_EQ(changes(), 31);
    wait(3.5f);  // and it never scratches again
    EXPECT_TRUE(shows("monKey/sleepMnonkey2"));
    EXPECT_EQ(monkey(), 0);
}

// A stroke holds the scratching back until the finger lifts; the changes
// counted stay.
TEST_F(Level7Test, LiftingTheFingerLetsItScratchAgainAndKeepsTheCount) {
    wait(0.5f);
    ASSERT_TRUE(press("monKey"));
    stroke(10);
    wait(3);  // the three-second mark passes during the stroke
    EXPECT_EQ(monkey(), 1);
    ASSERT_TRUE(lift());
    ASSERT_TRUE(stepUntil([this] { return monkey() == 5; }, 3.1f));

    wait(1.3f);
    ASSERT_TRUE(press("monKey"));
    stroke(21);
    ASSERT_TRUE(lift());
    EXPECT_EQ(changes(), 31);
    EXPECT_EQ(monkey(), 3);
}

TEST_F(Level7Test, AStrokeStopsAScratchUnderWay) {
    ASSERT_TRUE(stepUntil([this] { return monkey() == 5; }, 3.1f));
    ASSERT_TRUE(press("monKey"));
    stroke(2);
    wait(1.5f);
    EXPECT_EQ(monkey(), 5);  // held in the pose it had: the rest of the scratch is dropped
    ASSERT_TRUE(lift());
}

TEST_F(Level7Test, LetGoShortOfTheTreeSheWalksBackInHalfASecond) {
    Vec2 home = pos("girl");
    ASSERT_TRUE(dragTo("girl", {0, -450}));
    EXPECT_FALSE(at("girl").drag()->enabled());
    wait(0.5f - 2 * kFrame);  // a tween moves in the frame it starts
    EXPECT_NE(pos("girl"), home);
    h.step();
    EXPECT_EQ(pos("girl"), home);
    EXPECT_TRUE(at("girl").drag()->enabled());
    EXPECT_TRUE(girlShows(true, false, false));
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(Level7Test, AsleepTheGirlReachesTheTreeHappy) {
    putToSleep();
    ASSERT_TRUE(drag("girl", "treePoint"));
    ASSERT_TRUE(stepUntilVerdict(0.3f));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(pos("girl"), pos("treePoint"));
    EXPECT_TRUE(girlShows(false, true, true));
}

// Awake, even while being stroked: angry, then it strikes and she is knocked
// to FaillPoint, turned as it is, in 0.2 s.
class AwakeAtTheTree : public Level7Test, public ::testing::WithParamInterface<bool> {};

TEST_P(AwakeAtTheTree, TheMonkeyKnocksHerDown) {
    bool midStroke = GetParam();
    if (midStroke) {
        ASSERT_TRUE(press("monKey"));
        stroke(12);
    }
    ASSERT_TRUE(play(R"([{"hold": "level/girl", "to": "level/treePoint", "seconds": 0.3}])"));
    wait(0.2f + kFrame);
    EXPECT_EQ(monkey(), 2);
    EXPECT_TRUE(shows("monKey/angureMonkey/Anger"));
    EXPECT_TRUE(girlShows(false, true, false));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);

    ASSERT_TRUE(stepUntil([this] { return monkey() == 4; }, 0.25f));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    ASSERT_TRUE(stepUntilVerdict(0.25f));
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_EQ(pos("girl"), pos("FaillPoint"));
    EXPECT_NEAR(at("girl").localRotation().z, at("FaillPoint").rotation().z, 0.01f);
    wait(1);
    EXPECT_EQ(monkey(), 4);  // no scratching once angry
}

INSTANTIATE_TEST_SUITE_P(Level7, AwakeAtTheTree, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "MidStroke" : "Untouched");
});

}  // namespace
