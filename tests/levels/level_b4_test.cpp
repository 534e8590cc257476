// Underground level 4 in the real main scene: the buzzing's rhythm, pieces
// that snap into their own slots only, and the cover that one push slides
// over the hole.
#include <string>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

const char* const kPieces[] = {"triangle", "square", "circle"};
const char* const kSlots[] = {"slotTriangle", "slotSquare", "slotCircle"};

class LevelB4Test : public LevelTest {
protected:
    LevelB4Test() : LevelTest(LevelType::Underground, 4) {}

    bool buzzing() { return shows("Buzz"); }
    bool coverPushable() {
        engine::Node& c = at("cover");
        return c.image()->touchTarget && c.swipe()->enabled() && c.drag()->enabled();
    }
    // Presses the piece and moves it to `to` in `frames` steps, then lets go.
    void carry(const std::string& piece, Vec2 to, int frames = 8) {
        ASSERT_TRUE(press(piece));
        ASSERT_TRUE(moveTo(to, frames));
        ASSERT_TRUE(lift());
    }
    void placeAll() {
        for (int i = 0; i < 3; ++i) {
            carry(kPieces[i], pos(kSlots[i]));
            wait(0.25f);
        }
        ASSERT_TRUE(coverPushable());
    }
    int placedLines() {
        int n = 0;
        for (const char* line : {"2当前声音次数", "1当前声音次数", "0当前声音次数", "-1当前声音次数"})
            n += h.log().count(line);
        return n;
    }
};

TEST_F(LevelB4Test, ASecondOfQuietThenBuzzingForOneSecondInEveryThree) {
    EXPECT_FALSE(buzzing());
    wait(1 - 2 * kFrame);
    EXPECT_FALSE(buzzing());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
    wait(3 * kFrame);
    EXPECT_TRUE(buzzing());
    wait(0.9f);
    EXPECT_TRUE(buzzing());
    wait(0.15f);
    EXPECT_FALSE(buzzing());
    int buzz = pulses(HapticKind::LightImpact);
    EXPECT_GE(buzz, 15);  // a pulse every 0.05 s or so, for a second
    EXPECT_LE(buzz, 21);
    wait(1.8f);
    EXPECT_FALSE(buzzing());
    EXPECT_EQ(pulses(HapticKind::LightImpact), buzz);
    wait(0.2f);
    EXPECT_TRUE(buzzing());  // four seconds in
    EXPECT_TRUE(at("Saying").activeSelf());
    EXPECT_TRUE(shows("girl/unhappy"));
}

TEST_F(LevelB4Test, TheCoverCannotBeTouchedBeforeEveryPieceIsIn) {
    EXPECT_FALSE(coverPushable());
    EXPECT_FALSE(shows("cover/arrow"));
    Vec2 home = pos("cover");
    // The press lands on what lies beneath.
    ASSERT_TRUE(play(R"([{"press": {"at": [-90, 400]}}, {"move": {"at": [60, 400]}}, {"release": {"at": [60, 400]}}])"));
    wait(0.5f);
    EXPECT_EQ(pos("cover"), home);

    carry("triangle", pos("slotTriangle"));
    carry("square", pos("slotSquare"));
    wait(0.25f);
    EXPECT_FALSE(coverPushable());
}

TEST_F(LevelB4Test, APieceSnapsIntoItsOwnSlotWhileStillDraggedAndNoOther) {
    Vec2 home = pos("triangle");
    // Into the square's slot: not taken, and back in 0.2 s once let go.
    carry("triangle", pos("slotSquare"));
    EXPECT_TRUE(at("triangle").drag()->enabled());
    wait(0.2f);
    EXPECT_EQ(pos("triangle"), home);

    ASSERT_TRUE(press("triangle"));
    ASSERT_TRUE(moveTo(pos("slotTriangle"), 8));
    EXPECT_FALSE(at("triangle").drag()->enabled());  // caught, with the finger still down
    EXPECT_FALSE(at("triangle").image()->touchTarget);
    ASSERT_TRUE(moveTo(pos("slotTriangle") + Vec2{200, -300}, 5));
    wait(0.2f);
    EXPECT_EQ(pos("triangle"), pos("slotTriangle"));
    EXPECT_EQ(h.log().count("2当前声音次数"), 1);
    ASSERT_TRUE(lift());
    wait(0.5f);
    EXPECT_EQ(pos("triangle"), pos("slotTriangle"));
}

TEST_F(LevelB4Test, ADroppedPieceGoesBackAndTheOthersStayPut) {
    Vec2 square = pos("square"), circle = pos("circle");
    carry("square", {0, -100});
    EXPECT_NE(pos("square"), square);
    wait(0.2f + kFrame);
    EXPECT_EQ(pos("square"), square);
    EXPECT_EQ(pos("circle"), circle);
    // Picked up again at once, the piece follows the finger.
    ASSERT_TRUE(press("circle"));
    ASSERT_TRUE(moveTo(circle + Vec2{0, 200}, 4));
    EXPECT_LT(engine::distance(pos("circle"), circle + Vec2{0, 200}), 0.01f);
    ASSERT_TRUE(lift());
}

TEST_F(LevelB4Test, APieceCaughtInItsSlotOnItsWayBackIsCountedOnce) {
    // Let go up on the right, the triangle's way home crosses its slot; the
    // square dragged meanwhile checks every piece on each of its steps.
    carry("triangle", {-180, 400}, 4);
    ASSERT_TRUE(press("square"));
    for (int i = 0; i < 14; ++i) ASSERT_TRUE(moveTo(pos("square") + Vec2{i % 2 ? 12.0f : -12.0f, 30}));
    ASSERT_TRUE(lift());
    wait(0.3f);
    EXPECT_EQ(pos("triangle"), pos("slotTriangle"));
    EXPECT_EQ(placedLines(), 1);

    // It stays placed while the others are dragged about and put in.
    carry("square", {100, -200});
    carry("circle", {-300, -200});
    wait(0.3f);
    EXPECT_EQ(placedLines(), 1);
    EXPECT_FALSE(coverPushable());
    carry("square", pos("slotSquare"));
    carry("circle", pos("slotCircle"));
    wait(0.25f);
    EXPECT_EQ(placedLines(), 3);
    EXPECT_EQ(h.log().count("0当前声音次数"), 1);
    EXPECT_TRUE(coverPushable());
}

TEST_F(LevelB4Test, WithEveryPieceInAnArrowShowsAndOnePushSlidesTheCoverOverTheHole) {
    placeAll();
    EXPECT_TRUE(shows("cover/arrow"));
    Vec2 home = pos("cover");

    // Ten units is not a push; going on from there is.
    ASSERT_TRUE(press("cover"));
    ASSERT_TRUE(moveTo(home + Vec2{10, 0}));
    EXPECT_TRUE(coverPushable());
    ASSERT_TRUE(moveTo(home + Vec2{18, 0}));
    EXPECT_FALSE(coverPushable());
    // The finger goes on pushing: the cover slides once, whatever it does.
    ASSERT_TRUE(moveTo(home + Vec2{200, -150}, 20));
    ASSERT_TRUE(lift());
    ASSERT_TRUE(stepUntilVerdict(0.5f));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(pos("cover"), pos("coverFin"));
    EXPECT_FALSE(at("Saying").activeSelf());
    EXPECT_TRUE(shows("girl/happy"));
    EXPECT_FALSE(shows("girl/unhappy"));
    EXPECT_FALSE(buzzing());

    int buzz = pulses(HapticKind::LightImpact);
    wait(5);
    EXPECT_FALSE(buzzing());
    EXPECT_EQ(pulses(HapticKind::LightImpact), buzz);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);  // passed once
}

TEST_F(LevelB4Test, NothingLosesIt) { EXPECT_FALSE(walkthrough().lose); }

}  // namespace
