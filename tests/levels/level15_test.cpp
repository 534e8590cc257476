// Desert Island level 15 in the real main scene: the squirrel's house, the
// three clothes, and what the squirrel does for each set of hung clothes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

const std::string kClothes = "ABC";
// A tween started by a delayed call or another tween's end may finish a frame
// or two early: its first frame counts whole.
constexpr float kSlack = 2.5f * LevelTest::kFrame;

class Level15Test : public LevelTest {
protected:
    Level15Test() : LevelTest(LevelType::Sara, 15) {}

    static std::string cloth(char c) { return std::string("clothe") + c; }
    static std::string tag(char c) { return std::string("tag") + c; }
    Vec2 screenCentre(const std::string& path) {
        engine::Node& n = at(path);
        return n.localToScreen(n.rectMin() + n.size() / 2);
    }
    bool resting(char c) { return shows(cloth(c) + "/rest") && !shows(cloth(c) + "/lifted"); }
    bool squirrelOut() { return shows("squirrel") || shows("squirrel/knock"); }
    bool knocking() { return shows("squirrel/knock"); }
    // Where the clothes are: on their spots, or on the ground below them.
    bool onItsSpot(char c) { return pos(cloth(c)) == pos(tag(c)); }
    bool fallenUnderItsSpot(char c) {
        return pos(cloth(c)).x == pos(tag(c)).x && pos(cloth(c)).y == restPos[kClothes.find(c)].y;
    }

    void SetUp() override {
        LevelTest::SetUp();
        for (char c : kClothes) restPos.push_back(pos(cloth(c)));
        houseStart = pos("squirrelHouse");
    }

    // Each cloth named is taken by its own finger and moved onto its spot in
    // the same frame (it snaps there at once); then the fingers lift.
    void hang(const std::string& which) {
        engine::Input& input = h.scene().input();
        for (size_t i = 0; i < which.size(); ++i) input.pointerDown(static_cast<int>(i), screenCentre(cloth(which[i])));
        h.step();
        for (size_t i = 0; i < which.size(); ++i) input.pointerMove(static_cast<int>(i), screenCentre(tag(which[i])));
        h.step();
        for (size_t i = 0; i < which.size(); ++i) input.pointerUp(static_cast<int>(i), screenCentre(tag(which[i])));
        h.step();
    }
    void dropHouseAt(Vec2 canvasPoint) {
        press("squirrelHouse");
        moveTo(canvasPoint, 3);
        lift();
    }
    void placeHouse() {
        dropHouseAt(pos("houseP"));
        wait(0.25f);
    }

    std::vector<Vec2> restPos;
    Vec2 houseStart;
};

TEST_F(Level15Test, StartsWithTheSquirrelAtHomeAndTheClothesResting) {
    EXPECT_FALSE(squirrelOut());
    EXPECT_TRUE(shows("squirrelHouse/inside"));
    for (char c : kClothes) {
        EXPECT_TRUE(resting(c)) << c;
        EXPECT_TRUE(at(cloth(c)).drag()->enabled()) << c;
    }
    EXPECT_TRUE(at("squirrelHouse").drag()->enabled());
}

// What follows the hanging of each set of clothes, hung together or in turn,
// with the house at home or on its place.
struct Outcome {
    const char* name;
    bool houseFirst;
    std::vector<std::string> hangings;  // clothes hung together, in turn, 1 s apart
    std::string knocked;                // the clothes that end on the ground, in the order they fall
    Verdict verdict;
    int failSequences;
    int lightPulses;  // hangings, house, knocks
    int passSequences = 1;
};

class Level15Outcome : public Level15Test, public ::testing::WithParamInterface<Outcome> {};

TEST_P(Level15Outcome, FollowsFromTheHouseAndTheHungClothes) {
    const Outcome& c = GetParam();
    if (c.houseFirst) placeHouse();
    // A cloth has fallen once it rests again off its spot, its handle off for good.
    std::string fallen;
    auto watchFalls = [&] {
        for (char k : kClothes)
            if (fallen.find(k) == std::string::npos && !onItsSpot(k) && resting(k) && !at(cloth(k)).drag()->enabled())
                fallen += k;
        return fallen.size() == c.knocked.size() && verdict() == c.verdict;
    };
    for (const std::string& together : c.hangings) {
        hang(together);
        stepUntil([&] { return watchFalls() && false; }, 1);
    }
    stepUntil(watchFalls, 2);
    EXPECT_EQ(fallen, c.knocked);
    EXPECT_EQ(verdict(), c.verdict);
    EXPECT_EQ(pulses(HapticKind::Success), c.failSequences);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), c.verdict == Verdict::Success ? c.passSequences : 0);
    EXPECT_EQ(pulses(HapticKind::LightImpact), c.lightPulses);
    EXPECT_EQ(squirrelOut(), !c.houseFirst);
    EXPECT_EQ(shows("squirrelHouse/inside"), c.houseFirst);
    EXPECT_FALSE(at("squirrelHouse").drag()->enabled());
    for (char k : c.knocked) EXPECT_TRUE(fallenUnderItsSpot(k)) << k;
    for (char k : kClothes) {
        bool hung = false;
        for (const std::string& together : c.hangings) hung |= together.find(k) != std::string::npos;
        bool staysUp = hung && c.knocked.find(k) == std::string::npos;
        bool untouched = !hung;
        EXPECT_TRUE(!staysUp || (onItsSpot(k) && !resting(k))) << k << " hangs";
        EXPECT_TRUE(!untouched || (pos(cloth(k)) == restPos[kClothes.find(k)] && resting(k))) << k << " rests";
    }
    EXPECT_TRUE(h.log().errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Level15, Level15Outcome,
    ::testing::Values(Outcome{"HouseThenAllThree", true, {"A", "B", "C"}, "", Verdict::Success, 0, 4},
                      Outcome{"HouseThenAllThreeBackwards", true, {"C", "B", "A"}, "", Verdict::Success, 0, 4},
                      // Each cloth's call decides for itself: all three see three hung.
                      Outcome{"HouseThenAllThreeAtOnce", true, {"ABC"}, "", Verdict::Success, 0, 4, 3},
                      Outcome{"HouseThenTwo", true, {"A", "C"}, "", Verdict::None, 0, 3},
                      Outcome{"TheShirtAlone", false, {"A"}, "A", Verdict::Failure, 1, 2},
                      Outcome{"TheDressAlone", false, {"B"}, "B", Verdict::Failure, 1, 2},
                      Outcome{"TheSocksAlone", false, {"C"}, "C", Verdict::Failure, 1, 2},
                      Outcome{"TwoAtOnceOnlyBringItOut", false, {"AB"}, "", Verdict::None, 0, 2},
                      Outcome{"TwoOthersAtOnce", false, {"BC"}, "", Verdict::None, 0, 2},
                      Outcome{"AllThreeAtOnceAreKnockedDownFromTheLastThreeTimesOver", false, {"ABC"}, "CBA",
                              Verdict::Failure, 9, 12},
                      Outcome{"TwoAtOnceThenTheThird", false, {"AC", "B"}, "CBA", Verdict::Failure, 3, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level15Test, AClothHungBeforeTheHouseIsKnockedDownOnASchedule) {
    hang("B");
    float touched = h.scene().time() - kFrame;  // the frame before the fingers lifted
    auto since = [&] { return h.scene().time() - touched; };
    ASSERT_TRUE(stepUntil([&] { return squirrelOut(); }, 1));
    EXPECT_NEAR(since(), 0.4f, kSlack);
    EXPECT_TRUE(onItsSpot('B'));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_TRUE(shows("squirrel"));
    EXPECT_FALSE(shows("squirrelHouse/inside"));
    EXPECT_FALSE(at("squirrelHouse").drag()->enabled());
    float startX = pos("squirrel").x, y = pos("squirrel").y;

    ASSERT_TRUE(stepUntil([&] { return knocking(); }, 1));  // after the run along the line
    EXPECT_NEAR(since(), 0.8f, kSlack);
    EXPECT_FLOAT_EQ(pos("squirrel").x, pos("tagB").x);
    EXPECT_NE(pos("squirrel").x, startX);
    EXPECT_FLOAT_EQ(pos("squirrel").y, y);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);  // with the knock

    ASSERT_TRUE(stepUntilVerdict(1));  // as the dress lands
    EXPECT_NEAR(since(), 1.0f, kSlack);
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_TRUE(fallenUnderItsSpot('B'));
    EXPECT_TRUE(resting('B'));
    EXPECT_FALSE(knocking());
    EXPECT_TRUE(shows("squirrel"));
}

TEST_F(Level15Test, WithTheHouseInPlaceTheLastClothWinsFourTenthsAfterItTouchesItsSpot) {
    placeHouse();
    hang("A");
    hang("C");
    wait(1);
    EXPECT_EQ(verdict(), Verdict::None);
    hang("B");
    float touched = h.scene().time() - kFrame;
    ASSERT_TRUE(stepUntilVerdict(1));
    EXPECT_NEAR(h.scene().time() - touched, 0.4f, kSlack);
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_FALSE(squirrelOut());
}

TEST_F(Level15Test, TheShirtsPulseComesWithTheSquirrelsReturnToStanding) {
    hang("A");
    ASSERT_TRUE(stepUntil([&] { return knocking(); }, 1.5f));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    ASSERT_TRUE(stepUntil([&] { return !knocking(); }, 0.3f));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
}

TEST_F(Level15Test, AllThreeFallOneAfterAnotherEachStartingTheFailSequence) {
    hang("AC");  // the squirrel only comes out
    wait(1);
    hang("B");
    ASSERT_TRUE(stepUntil([&] { return pos("squirrel").x == pos("tagC").x; }, 1.5f));
    float reached = h.scene().time();
    EXPECT_EQ(pulses(HapticKind::LightImpact), 4);  // three hangings and the knock on the socks
    std::vector<float> failures;  // seconds after the squirrel reached the socks
    stepUntil([&] {
        if (pulses(HapticKind::Success) > static_cast<int>(failures.size())) failures.push_back(h.scene().time() - reached);
        return failures.size() == 3;
    }, 2);
    ASSERT_EQ(failures.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(failures[i], 0.2f + 0.6f * static_cast<float>(i), kSlack) << i;
    EXPECT_EQ(pulses(HapticKind::LightImpact), 6);
    EXPECT_FLOAT_EQ(pos("squirrel").x, pos("tagA").x);
}

TEST_F(Level15Test, TheHouseShortOfItsPlaceGlidesBackAndOnItsPlaceStays) {
    dropHouseAt(houseStart + Vec2{-200, -150});
    EXPECT_FALSE(at("squirrelHouse").drag()->enabled());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
    wait(0.4f - 2 * kFrame);
    EXPECT_NE(pos("squirrelHouse"), houseStart);
    h.step(3);
    EXPECT_EQ(pos("squirrelHouse"), houseStart);
    EXPECT_TRUE(at("squirrelHouse").drag()->enabled());

    dropHouseAt(pos("houseP") + Vec2{60, 60});
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    wait(0.25f);
    EXPECT_EQ(pos("squirrelHouse"), pos("houseP"));
    EXPECT_FALSE(at("squirrelHouse").drag()->enabled());
    dropHouseAt(houseStart);  // no longer follows the finger
    wait(0.5f);
    EXPECT_EQ(pos("squirrelHouse"), pos("houseP"));
    EXPECT_TRUE(shows("squirrelHouse/inside"));
}

// A cloth let go anywhere but on its own spot glides back, resting again.
class Level15Release : public Level15Test, public ::testing::WithParamInterface<const char*> {};

TEST_P(Level15Release, OffItsOwnSpotTheClothGlidesBack) {
    press("clotheA");
    EXPECT_TRUE(resting('A'));
    moveTo(GetParam() == std::string("tagB") ? pos("tagB") : Vec2{-100, -200}, 3);
    EXPECT_TRUE(shows("clotheA/lifted"));
    EXPECT_FALSE(shows("clotheA/rest"));
    lift();
    EXPECT_FALSE(at("clotheA").drag()->enabled());
    wait(0.4f - 2 * kFrame);
    EXPECT_NE(pos("clotheA"), restPos[0]);
    h.step(3);
    EXPECT_EQ(pos("clotheA"), restPos[0]);
    EXPECT_TRUE(resting('A'));
    EXPECT_TRUE(at("clotheA").drag()->enabled());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);

    hang("A");  // and can be dragged again
    EXPECT_FALSE(at("clotheA").drag()->enabled());
    wait(0.25f);
    EXPECT_TRUE(onItsSpot('A'));
}

INSTANTIATE_TEST_SUITE_P(Level15, Level15Release, ::testing::Values("anywhere", "tagB"),
                         [](const auto& info) { return std::string(info.param); });

// The cloth's call decides on the house's flag as it is when the call runs;
// the flag is set at the end of the house's 0.2 s snap.
class Level15Race : public Level15Test, public ::testing::WithParamInterface<bool> {};

TEST_P(Level15Race, TheHouseArrivingWhileAClothsCallIsPendingCountsOnlyIfItArrivedFirst) {
    bool inTime = GetParam();
    hang("A");  // its call runs 0.4 s after the touch, two frames ago
    if (!inTime) wait(0.2f);
    dropHouseAt(pos("houseP"));  // four frames: the snap starts with the release
    wait(0.5f);
    EXPECT_EQ(pos("squirrelHouse"), pos("houseP"));
    EXPECT_EQ(squirrelOut(), !inTime);
    EXPECT_EQ(shows("squirrelHouse/inside"), inTime);
}

INSTANTIATE_TEST_SUITE_P(Level15, Level15Race, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "InTime" : "TooLate"); });

}  // namespace
