// Underground level 1 in the real main scene: the door, the mirror and its
// beams, the melt, and where the girl may be dropped.
#include <string>

#include <gtest/gtest.h>

#include "core/data.h"
#include "core/game_state.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "support/level_test.h"

using GS = GameState::StateList;
using engine::HapticKind;
using engine::Vec2;
using engine::Vec3;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr float kMirrorStartZ = 225;  // -135 as the engine reads it back
// One frame is 1/60 s, so a single drag report turns the mirror by 40 / 60, about 0.67 degrees,
// and 15 reports turn it by 10.
constexpr float kDegreesPerFrame = 40 * LevelTest::kFrame;

// The helpers bring the level to a given state through simulated touches rather than by setting
// it: stroke() feeds the pointer, the swipe and drag helpers choose node and path, and
// alignMirror(), lightUp() and openDoor() build on those.
class LevelB1Test : public LevelTest {
protected:
    LevelB1Test() : LevelTest(LevelType::Underground, 1) {}

    void SetUp() override {
        LevelTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // here before any node of the level is looked up.
        if (HasFatalFailure()) return;
        // Both positions are taken before any touch, so tests can compare against where the girl
        // and the door began.
        girlStart = at("girl").anchoredPosition();
        doorClosedY = door()->anchoredPosition().y;
    }

    engine::Node* door() { return &at("Doorway/door"); }
    engine::Node* iceBig() { return &at("ice/iceBig"); }
    float mirrorZ() { return at("mirror").localRotation().z; }
    // The second beam grows after the first, so its full width stands for both. The exact
    // comparison holds only once the growth has ended.
    bool lit() { return at("sunLightB").localScale().x == 1; }
    bool melted() { return shows("ice/water"); }

    // Adding half the size to the rect's lower corner gives the middle of the node wherever its
    // pivot lies.
    Vec2 centreOnScreen(engine::Node* n) { return n->localToScreen(n->rectMin() + n->size() / 2); }
    // A finger pressed on the node and moved `frames` times by `step` screen
    // pixels, one move a frame, then lifted where it is.
    void stroke(engine::Node* n, Vec2 step, int frames) {
        // The path is fixed before the press: a node that moves or turns under the finger does not
        // bend it. A stroke lasts frames + 2 frames, counting the press and the lift.
        Vec2 p = centreOnScreen(n);
        h.scene().input().pointerDown(0, p);
        h.step();
        for (int i = 0; i < frames; ++i) {
            p += step;
            h.scene().input().pointerMove(0, p);
            h.step();
        }
        h.scene().input().pointerUp(0, p);
        h.step();
    }
    // Eight moves of 20 pixels, 160 in all along an axis. Diagonals are not normalised and travel
    // further.
    void swipeDoor(Vec2 direction) { stroke(door(), direction * 20, 8); }
    // Continuous reports of one frame each: every move turns by kDegreesPerFrame.
    void swipeMirror(Vec2 direction, int frames) { stroke(&at("mirror"), direction * 10, frames); }
    void dragGirlTo(Vec2 anchored) {
        engine::Node* g = &at("girl");
        // Ten equal moves cover the whole way, so a drop 420 units up advances 42 a frame.
        Vec2 move = (anchored - g->anchoredPosition()) / 10;  // UI units are screen pixels headless
        stroke(g, move, 10);
    }
    // The swipe may run on after the mirror has aligned, since later reports no longer turn it.
    // The assertion only proves that the mirror left its starting angle; tests that need the
    // alignment itself count pulses or wait for the beams.
    void alignMirror() {
        swipeMirror({0, 1}, 70);  // 46 degrees counter-clockwise: past the tolerance
        ASSERT_NE(mirrorZ(), kMirrorStartZ);
    }
    void lightUp() {
        alignMirror();
        // Two seconds is a limit, not a fixed wait: stepping ends on the frame the second beam is
        // full, which lets the melt test time its delay from here.
        stepUntil([&] { return lit(); }, 2);
        ASSERT_TRUE(lit());
    }
    // Returns once the door stands exactly at its open mark, or after a second at most. It asserts
    // nothing, so a door that stays shut shows up in the calling test's own checks.
    void openDoor() {
        swipeDoor({0, 1});
        stepUntil([&] { return door()->anchoredPosition().y == at("Doorway/finDoorPos").anchoredPosition().y; }, 1);
    }

    Vec2 girlStart;
    float doorClosedY = 0;
};

TEST_F(LevelB1Test, StartsSadWithTheMirrorAskewTheBeamsCollapsedAndTheIceSolid) {
    EXPECT_TRUE(shows("girl/unhappy"));
    EXPECT_FALSE(shows("girl/happy"));
    EXPECT_FALSE(melted());
    EXPECT_EQ(iceBig()->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(at("sunLightA").localScale(), (Vec3{0, 1, 1}));
    EXPECT_EQ(at("sunLightB").localScale(), (Vec3{0, 1, 1}));
    EXPECT_FLOAT_EQ(mirrorZ(), kMirrorStartZ);
    EXPECT_TRUE(door()->trigger()->enabled());
    EXPECT_TRUE(at("girl").drag()->enabled());
}

TEST_F(LevelB1Test, OnTheMeltedIceSheWalksOutHappy) {
    openDoor();
    lightUp();
    stepUntil([&] { return melted(); }, 1);
    EXPECT_TRUE(melted());
    EXPECT_NEAR(iceBig()->localScale().y, 0.1f, 1e-5f);
    EXPECT_NEAR(mirrorZ(), at("mirrorPos").localRotation().z, 1e-3f);

    dragGirlTo(at("ice").anchoredPosition());
    ASSERT_TRUE(stepUntilVerdict(1));
    ASSERT_EQ(verdict(), Verdict::Success);
    // She ends at the level's own mark, not at the spot where the finger let go.
    EXPECT_EQ(at("girl").anchoredPosition(), at("finalyGirl").anchoredPosition());
    EXPECT_TRUE(shows("girl/happy"));
    EXPECT_FALSE(shows("girl/unhappy"));
    EXPECT_FALSE(at("girl").drag()->enabled());
    EXPECT_EQ(h.log().count("游戏胜利！"), 1);
    // Aligned, melted, dropped.
    EXPECT_EQ(pulses(HapticKind::LightImpact), 3);
}

TEST_F(LevelB1Test, NothingLosesIt) { EXPECT_FALSE(walkthrough().lose); }

TEST_F(LevelB1Test, TheDoorOpensOnlyUpwardsAndOnlyOnce) {
    // These are the seven other eight-way directions. Even the upward diagonals are refused here,
    // whereas the mirror takes them as upward swipes.
    for (Vec2 away : {Vec2{0, -1}, Vec2{-1, 0}, Vec2{1, 0}, Vec2{-1, 1}, Vec2{1, 1}, Vec2{-1, -1}, Vec2{1, -1}}) {
        swipeDoor(away);
        wait(0.3f);
        EXPECT_FLOAT_EQ(door()->anchoredPosition().y, doorClosedY) << away.x << "," << away.y;
        // A refused swipe must not use up the one opening, so the trigger has to stay on after
        // each try.
        EXPECT_TRUE(door()->trigger()->enabled());
    }
    swipeDoor({0, 1});
    EXPECT_FALSE(door()->trigger()->enabled());
    wait(0.25f);
    EXPECT_FLOAT_EQ(door()->anchoredPosition().y, at("Doorway/finDoorPos").anchoredPosition().y);

    // Put back where it can be touched, it no longer reacts.
    door()->setAnchoredPosition({door()->anchoredPosition().x, doorClosedY});
    swipeDoor({0, 1});
    wait(0.3f);
    EXPECT_FLOAT_EQ(door()->anchoredPosition().y, doorClosedY);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
}

struct TurnCase {
    const char* name;
    Vec2 direction;
    float sign;  // +1 counter-clockwise, -1 clockwise, 0 no turn
};

class LevelB1Turn : public LevelB1Test, public ::testing::WithParamInterface<TurnCase> {};

// Diagonal strokes cover about 14 pixels a move against 10 on an axis, yet turn the mirror
// equally, because the turn depends on time and not on distance. From 225, up ends at 235, right
// at 215 and left stays at 225.
TEST_P(LevelB1Turn, EachReportTurnsTheMirrorByItsTimeStepTimesTheSpeed) {
    const TurnCase& c = GetParam();
    swipeMirror(c.direction, 15);
    EXPECT_NEAR(mirrorZ(), kMirrorStartZ + c.sign * 15 * kDegreesPerFrame, 1e-3f);
    wait(1);
    EXPECT_EQ(at("sunLightA").localScale().x, 0);  // 10 degrees is not enough
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
}

INSTANTIATE_TEST_SUITE_P(Directions, LevelB1Turn,
                         ::testing::Values(TurnCase{"Up", {0, 1}, 1}, TurnCase{"UpLeft", {-1, 1}, 1},
                                           TurnCase{"UpRight", {1, 1}, 1}, TurnCase{"Right", {1, 0}, -1},
                                           TurnCase{"Down", {0, -1}, -1}, TurnCase{"DownLeft", {-1, -1}, -1},
                                           TurnCase{"DownRight", {1, -1}, -1}, TurnCase{"Left", {-1, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The waits add up to checkpoints 0.4, 0.8 and 1.25 s after the swipe: mirror on its mark with the
// second beam still collapsed, first beam full with the second short of it, then both full.
TEST_F(LevelB1Test, AlignedTheMirrorSnapsToItsMarkAndTheBeamsGrowOneAfterTheOther) {
    alignMirror();
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    wait(0.4f);
    EXPECT_NEAR(mirrorZ(), at("mirrorPos").localRotation().z, 1e-3f);
    EXPECT_EQ(at("sunLightB").localScale().x, 0);
    wait(0.4f);
    EXPECT_FLOAT_EQ(at("sunLightA").localScale().x, 1);
    EXPECT_LT(at("sunLightB").localScale().x, 1);
    wait(0.45f);
    EXPECT_TRUE(lit());
    EXPECT_FALSE(melted());  // the door is still shut

    // Once aligned, swipes change nothing.
    swipeMirror({0, -1}, 30);
    // A left swipe turns nothing but does test the alignment, so the unchanged pulse count also
    // shows that an aligned mirror is not aligned again.
    swipeMirror({-1, 0}, 30);
    EXPECT_NEAR(mirrorZ(), at("mirrorPos").localRotation().z, 1e-3f);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
}

TEST_F(LevelB1Test, ALeftSwipeDoesNotTurnTheMirrorButStillTestsIt) {
    // Modulo 180 the mirror is at 45 and the mark at 60, so the difference of 15 is already within
    // tolerance without any turn.
    at("mirrorPos").setLocalRotation({0, 0, 240});  // 15 degrees from where the mirror stands
    swipeMirror({-1, 0}, 5);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);  // aligned on the spot, then snapped to the mark
    wait(0.4f);
    EXPECT_NEAR(mirrorZ(), 240, 1e-3f);
    stepUntil([&] { return lit(); }, 1);
    EXPECT_TRUE(lit());
}

// The test takes both angles modulo 180 and does not wrap their difference.
struct RotaCase {
    const char* name;
    float mirror, mark;
    bool aligned;
};

class LevelB1Rota : public LevelB1Test, public ::testing::WithParamInterface<RotaCase> {};

TEST_P(LevelB1Rota, AlignmentIsTestedOnHalfTurns) {
    const RotaCase& c = GetParam();
    at("mirror").setLocalRotation({0, 0, c.mirror});
    at("mirrorPos").setLocalRotation({0, 0, c.mark});
    // Left is the one direction that tests without turning, so the angles set above are exactly
    // the ones compared. The pulse is the sign of alignment.
    swipeMirror({-1, 0}, 2);
    EXPECT_EQ(pulses(HapticKind::LightImpact), c.aligned ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Angles, LevelB1Rota,
                         ::testing::Values(RotaCase{"175And5Are170Apart", 175, 5, false},
                                           RotaCase{"AHalfTurnLooksTheSame", 200, 20, true},
                                           RotaCase{"ExactlyTheToleranceCounts", 215, 5, true},
                                           RotaCase{"JustPastTheToleranceDoesNot", 215.5f, 5, false},
                                           RotaCase{"ThirtyBelowZeroIs150Apart", 330, 0, false},
                                           RotaCase{"NearEachOtherOnTheOtherHalf", 330, 350, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Door and light may finish in either order; the later starts one melt 0.2 s on.
class LevelB1Melt : public LevelB1Test, public ::testing::WithParamInterface<bool> {};

TEST_P(LevelB1Melt, StartsOnceTwoTenthsOfASecondAfterTheLaterOfDoorAndLight) {
    bool doorFirst = GetParam();
    if (doorFirst) {
        openDoor();
        wait(0.5f);
        lightUp();
    } else {
        lightUp();
        wait(1);
        // A whole second of full light has not touched the ice, because the door is still shut.
        EXPECT_EQ(iceBig()->localScale().y, 1);
        openDoor();
    }
    // The delay is 12 frames. The ice must be whole after 10 and shrinking after 13, which leaves
    // a little slack around the exact frame.
    wait(0.2f - 2 * kFrame);
    EXPECT_EQ(iceBig()->localScale().y, 1);
    h.step(3);
    EXPECT_LT(iceBig()->localScale().y, 1);
    EXPECT_FALSE(melted());
    wait(0.4f);
    EXPECT_TRUE(melted());
    EXPECT_NEAR(iceBig()->localScale().y, 0.1f, 1e-5f);
    // Long enough for a second melt to show itself as a third pulse.
    wait(2);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);  // the alignment and the one melt
    EXPECT_NEAR(iceBig()->localScale().y, 0.1f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Order, LevelB1Melt, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "DoorFirst" : "LightFirst"); });

// A wrong drop glides her back in 0.2 s; meanwhile she cannot be dragged.
struct DropCase {
    const char* name;
    // Each case lacks one of the two things a win needs: the beams, or a drop on the ice.
    bool lightUp;
    bool onTheIce;
};

class LevelB1WrongDrop : public LevelB1Test, public ::testing::WithParamInterface<DropCase> {};

TEST_P(LevelB1WrongDrop, SendsHerBack) {
    const DropCase& c = GetParam();
    if (c.lightUp) lightUp();
    // Lighting up has already given the alignment pulse, so the drop is counted relative to this.
    int taps = pulses(HapticKind::LightImpact);
    Vec2 drop = c.onTheIce ? at("ice").anchoredPosition() : girlStart + Vec2{0, 420};
    dragGirlTo(drop);
    EXPECT_EQ(pulses(HapticKind::LightImpact), taps + 1);
    EXPECT_FALSE(at("girl").drag()->enabled());

    // A drag tried during the glide neither moves her nor reports its end.
    Vec2 p = centreOnScreen(&at("girl"));
    h.scene().input().pointerDown(0, p);
    h.step();
    h.scene().input().pointerMove(0, p + Vec2{60, 0});
    h.step();
    h.scene().input().pointerUp(0, p + Vec2{60, 0});
    // With the frame that ended the drop and the two steps above, this makes 12 frames, the full
    // 0.2 s of the glide.
    h.step(9);
    EXPECT_EQ(at("girl").anchoredPosition(), girlStart);
    EXPECT_TRUE(at("girl").drag()->enabled());
    EXPECT_EQ(pulses(HapticKind::LightImpact), taps + 1);
    EXPECT_TRUE(shows("girl/unhappy"));

    wait(3);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_EQ(GameState::CurrentState(), GS::Start);
    EXPECT_EQ(pulses(HapticKind::Success), 0);  // nothing loses this level
}

INSTANTIATE_TEST_SUITE_P(Drops, LevelB1WrongDrop,
                         ::testing::Values(DropCase{"OnTheIceBeforeTheBeams", false, true},
                                           DropCase{"OffTheIceAfterTheBeams", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The old copy's delayed melt dies with it (sanitizers watch).
TEST_F(LevelB1Test, ReloadedBeforeTheMeltTheFreshCopyStartsOver) {
    openDoor();
    lightUp();  // the melt is 0.2 s away
    // This reference does not keep the old level alive; it turns false once the node is destroyed,
    // which is checked after the reload.
    engine::Ref<engine::Node> first(level());
    h.playLevel(LevelType::Underground, 1);
    // Well past the 0.2 s delay, so a melt left over from the old copy would have shown on the new
    // ice or in the pulse count.
    wait(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(at("sunLightB").localScale().x, 0);
    EXPECT_EQ(iceBig()->localScale().y, 1);
    EXPECT_FALSE(melted());
    EXPECT_FLOAT_EQ(mirrorZ(), kMirrorStartZ);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);  // the alignment only: no melt
    EXPECT_TRUE(h.log().errors.empty());
}

// Winning takes only the beams and a drop on the ice. With the door shut the melt cannot start, so
// the ice stays at full height throughout.
TEST_F(LevelB1Test, DroppedOnTheIceOnceLitSheWinsWithTheDoorShutAndTheIceSolid) {
    lightUp();
    // Off the ice's own position on purpose: the drop need not be exact to count.
    dragGirlTo(at("ice").anchoredPosition() + Vec2{100, 120});
    stepUntil([&] { return verdict() != Verdict::None; }, 1);
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_FLOAT_EQ(door()->anchoredPosition().y, doorClosedY);
    EXPECT_EQ(iceBig()->localScale().y, 1);
    EXPECT_FALSE(melted());
    wait(2.1f);
    EXPECT_TRUE(h.node(kPassedScreen)->activeSelf());
}

}  // namespace
