// Underground level 11: the box and its magnet, the area that sets the
// magnet to work, the key it pulls out, and the lock; nothing slides back.
#include <string>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using engine::Vec3;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

// The magnet and the key start smaller and grow to this as they come out.
constexpr Vec3 kFullSize{1, 1, 1};

class LevelB11Test : public LevelTest {
protected:
    LevelB11Test() : LevelTest(LevelType::Underground, 11) {}

    bool draggable(const std::string& path) { return at(path).drag()->enabled(); }

    void openBox() {
        ASSERT_TRUE(tap("box"));
        // The magnet is still in flight at 0.25 s and can be dragged by 0.35 s.
        wait(0.35f);
        ASSERT_TRUE(draggable("magnet"));
    }
    void pullKey() {
        openBox();
        // Dropping it in the area starts two moves in turn: the magnet glides to its spot, then
        // the key comes out. 0.65 s covers both, and the check below stops the helper if the key
        // is not free yet.
        ASSERT_TRUE(drag("magnet", "area", 0.3f));
        wait(0.65f);
        ASSERT_TRUE(draggable("key"));
    }
};

TEST_F(LevelB11Test, StartsWithTheMagnetInTheBoxAndTheKeyDeepInTheCrack) {
    EXPECT_FALSE(draggable("magnet"));
    EXPECT_EQ(pos("magnet"), pos("box"));
    EXPECT_LT(at("magnet").localScale().x, 1);
    EXPECT_FALSE(draggable("key"));
    EXPECT_LT(at("key").localScale().x, 1);
    EXPECT_TRUE(shows("key/Key"));
    EXPECT_FALSE(shows("door"));
    EXPECT_TRUE(shows("box/closed"));
    EXPECT_FALSE(shows("box/open"));
    EXPECT_TRUE(shows("girl"));
}

TEST_F(LevelB11Test, TheBoxOpensOnceAndTheMagnetCanBeTakenOnceItHasLanded) {
    ASSERT_TRUE(tap("box"));
    // The button goes off and the pictures change at the tap, while the magnet is still on its
    // way.
    EXPECT_FALSE(at("box").button()->enabled());
    EXPECT_FALSE(shows("box/closed"));
    EXPECT_TRUE(shows("box/open"));
    wait(0.25f);
    EXPECT_FALSE(draggable("magnet"));
    wait(0.1f);
    EXPECT_EQ(pos("magnet"), pos("magnetPos"));
    EXPECT_EQ(at("magnet").localScale(), kFullSize);
    EXPECT_TRUE(draggable("magnet"));

    // A second tap must not send the magnet out again or shut the box.
    ASSERT_TRUE(tap("box"));
    wait(0.4f);
    EXPECT_EQ(pos("magnet"), pos("magnetPos"));
    EXPECT_TRUE(shows("box/open"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);  // nothing here pulses
}

TEST_F(LevelB11Test, TheKeyCannotBeTakenBeforeTheMagnetPullsItOut) {
    Vec2 deep = pos("key");
    ASSERT_TRUE(dragTo("key", pos("keyDoorPos"), 0.3f));
    // Opening the box is not enough: the key stays fixed until the magnet has been to the area.
    openBox();
    ASSERT_TRUE(dragTo("key", pos("keyDoorPos"), 0.3f));
    wait(0.5f);
    EXPECT_EQ(pos("key"), deep);
    EXPECT_FALSE(shows("door"));
}

TEST_F(LevelB11Test, AMagnetDroppedOutsideTheAreaStaysWhereItIsDropped) {
    openBox();
    // 200 below the centre is outside the area, so the magnet keeps its handle and can be tried
    // again.
    Vec2 drop = pos("area") + Vec2{0, -200};
    ASSERT_TRUE(dragTo("magnet", drop, 0.3f));
    wait(0.5f);
    EXPECT_EQ(pos("magnet"), drop);
    EXPECT_TRUE(draggable("magnet"));
    EXPECT_FALSE(draggable("key"));
}

TEST_F(LevelB11Test, InTheAreaTheMagnetGlidesToItsSpotAndPullsTheKeyOut) {
    openBox();
    Vec2 deep = pos("key");
    ASSERT_TRUE(press("magnet"));
    ASSERT_TRUE(moveTo(pos("area") + Vec2{150, 0}, 8));  // inside, near its right edge
    EXPECT_FALSE(draggable("magnet"));                   // taken over while still held
    // The finger goes on past the area, but the magnet has left it and heads for magnetPosC.
    ASSERT_TRUE(moveTo(pos("area") + Vec2{300, 0}, 4));
    ASSERT_TRUE(lift());
    ASSERT_TRUE(stepUntil([&] { return pos("magnet") == pos("magnetPosC"); }, 0.4f));
    // The key starts only after the magnet has arrived, so it has not moved yet.
    EXPECT_EQ(pos("key"), deep);

    // The pull takes up to 0.2 s, and the key can be dragged only at its end.
    ASSERT_TRUE(stepUntil([&] { return draggable("key"); }, 0.2f + kFrame));
    EXPECT_EQ(pos("key"), pos("keyPos"));
    EXPECT_EQ(at("key").localScale(), kFullSize);
    EXPECT_TRUE(draggable("key"));
    EXPECT_FALSE(draggable("magnet"));  // for good
}

TEST_F(LevelB11Test, AKeyOffTheLockStaysWhereItIsDropped) {
    pullKey();
    Vec2 drop = pos("keyDoorPos") + Vec2{-300, 150};
    ASSERT_TRUE(dragTo("key", drop, 0.3f));
    wait(0.5f);
    EXPECT_EQ(pos("key"), drop);
    EXPECT_TRUE(draggable("key"));
    EXPECT_FALSE(shows("door"));
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(LevelB11Test, OnTheLockTheKeyTurnsTheDoorOpensAndTheEndingRunsOnce) {
    pullKey();
    ASSERT_TRUE(drag("key", "keyDoorPos", 0.3f));
    // The drop takes the key's handle away at once; the door waits until the key has settled in
    // the lock.
    EXPECT_FALSE(draggable("key"));
    EXPECT_FALSE(shows("door"));
    ASSERT_TRUE(stepUntilVerdict(0.3f));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(pos("key"), pos("keyDoorPos"));
    EXPECT_TRUE(shows("door"));
    // Only the picture goes: the key node stays on the lock, as its position shows.
    EXPECT_FALSE(shows("key/Key"));
    EXPECT_EQ(h.log().count("游戏结束！"), 1);
    // The change of scene pictures shows up one frame after the verdict.
    h.step();
    EXPECT_TRUE(shows("Freed"));  // the scene shows her out
    EXPECT_FALSE(shows("girl"));

    // A further drag must neither move the key nor run the ending a second time.
    ASSERT_TRUE(dragTo("key", pos("area"), 0.3f));
    wait(0.5f);
    EXPECT_EQ(pos("key"), pos("keyDoorPos"));
    EXPECT_EQ(h.log().count("游戏结束！"), 1);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

TEST_F(LevelB11Test, NothingLosesIt) {
    // The level's walkthrough has no losing line to play.
    EXPECT_FALSE(walkthrough().lose);
    openBox();
    ASSERT_TRUE(dragTo("magnet", pos("girl"), 0.3f));
    wait(3);
    EXPECT_EQ(verdict(), Verdict::None);
    // After three idle seconds the game is still being played: no time limit ends it in that span.
    EXPECT_EQ(GameState::CurrentState(), GameState::StateList::Start);
}

}  // namespace
