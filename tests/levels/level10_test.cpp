// Desert Island level 10: what counts as spread bedding, the cover and the
// basket, what counts as shaking, and that the win comes with the last of the
// three findings in whatever order.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/node.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using engine::Vec3;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

const char* const kThings[] = {"leaves", "straw", "leaf", "feather"};  // in list order: heap 1, 2, 1, 2
constexpr Vec3 kFlat{0, 0, -1};
constexpr Vec3 kJerk{1.5f, 0, -1};  // x rises by 1.5 g from flat

std::string point(Vec2 p) { return "{\"at\": [" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]}"; }

class Level10Test : public LevelTest {
protected:
    Level10Test() : LevelTest(LevelType::Sara, 10) {}

    void accelerate(Vec3 g, int frames = 1) {
        h.scene().input().setAcceleration(g);
        h.step(frames);
    }
    // Each jerk is one frame in which an axis rises past the threshold.
    void shake(int jerks) {
        for (int i = 0; i < jerks; ++i) {
            accelerate(kJerk);
            accelerate(kFlat);
        }
    }
    bool teddyDown() { return pos("treeSleep") == pos("treeSleepP"); }
    void dropTheTeddy() {
        shake(14);
        wait(0.25f);
        ASSERT_TRUE(teddyDown());
    }
    // Drags thing i off its heap, pressing a corner of it that the other
    // thing on the heap leaves uncovered.
    void spread(int i) {
        static const Vec2 kTo[] = {{-480, -120}, {-120, -560}, {-150, -150}, {-100, -380}};
        std::string path = kThings[i];
        Vec2 corner = Vec2{-at(path).size().x, at(path).size().y} * 0.45f;
        ASSERT_TRUE(play("[{\"drag\": " + point(pos(path) + corner) + ", \"to\": " + point(kTo[i] + corner) + "}]"));
        ASSERT_GT(engine::distance(pos(path), heapOf(i)), 100);
    }
    Vec2 heapOf(int i) { return i % 2 == 0 ? heap1 : heap2; }
    void uncoverTheBasket() {
        ASSERT_TRUE(dragTo("basketHead", {420, -250}));
        wait(0.25f);
        ASSERT_TRUE(shows("sleepBasket"));
    }

    Vec2 heap1, heap2;
    void SetUp() override {
        LevelTest::SetUp();
        heap1 = pos("leaves");
        heap2 = pos("straw");
    }
};

TEST_F(Level10Test, StartsWithTheBeddingInTwoHeapsTheBasketHiddenAndTheTeddyUpThePalm) {
    EXPECT_EQ(pos("leaf"), heap1);
    EXPECT_EQ(pos("feather"), heap2);
    EXPECT_NE(heap1, heap2);
    EXPECT_FALSE(shows("sleepBasket"));
    EXPECT_EQ(pos("basketHead"), pos("sleepBasket"));
    EXPECT_FALSE(teddyDown());
    EXPECT_TRUE(shows("girl"));
    EXPECT_FALSE(shows("girl/asleep"));
}

struct Spreading {
    const char* name;
    std::vector<int> things;
    bool found;
};

class SpreadCount : public Level10Test, public ::testing::WithParamInterface<Spreading> {};

// Both of the second heap's things count, the first heap's only while fewer
// than two are counted, and three are needed.
TEST_P(SpreadCount, NeedsThreeCountedOffTheirHeaps) {
    uncoverTheBasket();
    dropTheTeddy();
    for (int i : GetParam().things) spread(i);
    h.step();
    EXPECT_EQ(verdict(), GetParam().found ? Verdict::Success : Verdict::None);
}

INSTANTIATE_TEST_SUITE_P(
    Level10, SpreadCount,
    ::testing::Values(Spreading{"FirstSecondAndFourth", {0, 1, 3}, true}, Spreading{"FirstSecondAndThird", {0, 1, 2}, false},
                      Spreading{"SecondThirdAndFourth", {1, 2, 3}, true}, Spreading{"TheFirstHeapOnly", {2, 0}, false},
                      Spreading{"AllFour", {2, 0, 3, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level10Test, SpreadingLastPassesDuringTheDragThatCompletesTheCount) {
    uncoverTheBasket();
    dropTheTeddy();
    spread(0);
    spread(1);
    EXPECT_EQ(verdict(), Verdict::None);
    ASSERT_TRUE(press("feather"));
    ASSERT_TRUE(moveTo({-500, -400}, 4));
    h.step();
    EXPECT_EQ(verdict(), Verdict::Success);  // the finger is still down
    EXPECT_TRUE(shows("girl/asleep"));
    ASSERT_TRUE(lift());
}

TEST_F(Level10Test, ThingsPutBackOnTheirHeapsStillCountOnceFound) {
    for (int i : {0, 1, 3}) spread(i);
    for (int i : {0, 1, 3}) ASSERT_TRUE(dragTo(kThings[i], heapOf(i)));
    uncoverTheBasket();
    dropTheTeddy();
    h.step();
    EXPECT_EQ(verdict(), Verdict::Success);
}

TEST_F(Level10Test, TheCoverMovedWithinTheBasketRevealsNothingAndOutsideItRevealsItAFifthOfASecondLater) {
    Vec2 basket = pos("sleepBasket");
    ASSERT_TRUE(press("basketHead"));
    ASSERT_TRUE(moveTo(basket + Vec2{60, 40}, 3));
    wait(0.5f);
    EXPECT_FALSE(shows("sleepBasket"));
    ASSERT_TRUE(moveTo(basket + Vec2{200, 0}, 2));
    wait(0.2f - 2 * kFrame);
    EXPECT_FALSE(shows("sleepBasket"));
    h.step(2);
    EXPECT_TRUE(shows("sleepBasket"));
    ASSERT_TRUE(moveTo(basket, 2));  // covering it again hides nothing
    ASSERT_TRUE(lift());
    wait(0.3f);
    EXPECT_TRUE(shows("sleepBasket"));
}

TEST_F(Level10Test, ShakingBuzzesAtMostEveryTwentiethOfASecondAndDropsTheTeddyAfterAFifthOfShaking) {
    Vec2 up = pos("treeSleep");
    shake(10);
    EXPECT_EQ(pos("treeSleep"), up);  // ten shaking frames are a sixth of a second
    int buzzes = pulses(HapticKind::LightImpact);
    EXPECT_GE(buzzes, 4);
    EXPECT_LE(buzzes, 6);  // a jerk every other frame, a pulse at most every 3 frames
    shake(4);
    EXPECT_NE(pos("treeSleep"), up);
    wait(0.2f + kFrame);
    EXPECT_TRUE(teddyDown());
    h.step();
    EXPECT_FALSE(at("treeSleep/shake").activeSelf());  // the shake sign goes with it
}

struct Motion {
    const char* name;
    std::vector<Vec3> frames;
    int buzzes;
};

class Tilting : public Level10Test, public ::testing::WithParamInterface<Motion> {};

TEST_P(Tilting, OnlyARiseOfMoreThanTheThresholdInOneFrameCounts) {
    for (Vec3 g : GetParam().frames) accelerate(g, 4);
    EXPECT_EQ(pulses(HapticKind::LightImpact), GetParam().buzzes);
}

INSTANTIATE_TEST_SUITE_P(
    Level10, Tilting,
    ::testing::Values(Motion{"ARiseOfEightTenths", {{0.8f, 0, -1}}, 0},
                      Motion{"ARiseOfJustOverEightTenths", {{0.81f, 0, -1}}, 1},
                      Motion{"ARiseInY", {{0, 0.9f, -1}}, 1},
                      Motion{"ARiseInZ", {{0, 0, 0}}, 1},
                      Motion{"AFallOfTwo", {{-2, 0, -1}, {-2, -2, -3}}, 0},
                      Motion{"ASlowTurn", {{0.3f, 0, -1}, {0.6f, 0, -1}, {0.9f, 0, -1}, {1.2f, 0, -1}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A fresh copy compares its first frame with no acceleration at all.
TEST_F(Level10Test, AFreshCopyHeldWithAnAxisAboveTheThresholdCountsOneShakingFrame) {
    accelerate({0, 0.9f, -0.4f}, 10);  // raised upright, and held so
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    LevelCatalogue::startLevel(LevelType::Sara, 10);
    h.step(3);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    h.step(30);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
}

TEST_F(Level10Test, TheKKeyPutsTheTeddyDownAtOnceAndCountsAsItsDrop) {
    spread(2);
    spread(0);
    spread(3);
    uncoverTheBasket();
    ASSERT_TRUE(play(R"([{"key": "K"}])"));
    EXPECT_TRUE(teddyDown());
    h.step();
    EXPECT_EQ(verdict(), Verdict::Success);
}

TEST_F(Level10Test, AfterTheWinShakingNoLongerBuzzes) {
    uncoverTheBasket();
    for (int i : {0, 1, 3}) spread(i);
    dropTheTeddy();
    h.step();
    ASSERT_EQ(verdict(), Verdict::Success);
    int before = pulses(HapticKind::LightImpact);
    shake(10);
    EXPECT_EQ(pulses(HapticKind::LightImpact), before);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

}  // namespace
