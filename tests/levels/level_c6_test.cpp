// Undersea level 6 in the real main scene: six photo pieces trade seats as
// one is dragged over another; the level is won once the seats read A to F.
#include <array>
#include <initializer_list>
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
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

// Seats 0-5: two rows of three, as the template lays them out.
constexpr std::array<Vec2, 6> kSeat{{{-350, 300}, {0, 300}, {350, 300}, {-350, -200}, {0, -200}, {350, -200}}};
constexpr const char* A = "A_Girl";
constexpr const char* B = "B_Blowfish";
constexpr const char* C = "C_Crab";
constexpr const char* D = "D_Dolphin";
constexpr const char* E = "E_Seal";
constexpr const char* F = "F_Fish";

class LevelC6Test : public LevelTest {
protected:
    // A returning player who has passed Undersea up to level 5.
    LevelC6Test()
        : LevelTest(LevelType::UnderSea, 6, {{"LOCKUnderSea", 1}, {"UnderSeaMAXPASS_LEVEL", 5}, {"UnderSeaCUR_LEVEL", 6}}) {}

    engine::Node* piece(const std::string& name) { return LevelTest::at("book/" + name); }
    Vec2 at(const std::string& name) { return piece(name)->anchoredPosition(); }
    bool draggable(const std::string& name) { return piece(name)->drag()->enabled(); }
    void expectSeats(std::initializer_list<const char*> names) {
        int seat = 0;
        for (const char* name : names) EXPECT_EQ(at(name), kSeat[seat++]) << name;
    }

    // A finger on the piece: pressed, moved through the canvas points (each
    // leg in `frames` moves, one a frame) and, unless told, lifted there.
    void press(const std::string& name) {
        finger = piece(name)->anchoredPosition();
        h.scene().input().pointerDown(0, h.scene().worldToScreen(finger));
        h.step();
    }
    void moveTo(Vec2 to, int frames = 12) {
        Vec2 from = finger;
        for (int i = 1; i <= frames; ++i) {
            finger = from + (to - from) * (static_cast<float>(i) / frames);
            h.scene().input().pointerMove(0, h.scene().worldToScreen(finger));
            h.step();
        }
    }
    void lift() {
        h.scene().input().pointerUp(0, h.scene().worldToScreen(finger));
        h.step();
    }
    void drag(const std::string& name, Vec2 to, int frames = 12) {
        press(name);
        moveTo(to, frames);
        lift();
    }
    void settle() { h.stepSeconds(0.5f); }
    // No move loses this level.
    std::string winningLine(bool withTheFinalWait) {
        EXPECT_FALSE(walkthroughHas("lose"));
        return walkthroughScript("win", withTheFinalWait);
    }
    // Seats A to F but for the last move: D in seat 5, F in seat 3.
    void allButTheLastMove() {
        drag(A, kSeat[0]);
        settle();
        drag(C, kSeat[2]);
        settle();
        drag(B, kSeat[4]);
        settle();
        drag(B, kSeat[1]);
        settle();
        expectSeats({A, B, C, E, F, D});
    }

    Vec2 finger;
};

TEST_F(LevelC6Test, StartsShuffledWithEveryPieceSeatedAndDraggable) {
    expectSeats({C, A, F, B, E, D});
    for (const char* name : {C, A, F, B, E, D}) {
        EXPECT_EQ(h.log().count(std::string("开始入坐..") + name), 1) << name;
        EXPECT_TRUE(draggable(name)) << name;
    }
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(LevelC6Test, TheWinningLinePassesTwoSecondsAfterTheVerdictAndNextLevelCreditsIt) {
    std::string why;
    ASSERT_TRUE(h.play(winningLine(false), &why)) << why;
    stepUntil([&] { return verdict() != Verdict::None; }, 1);
    ASSERT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(h.log().count("游戏结束！"), 1);
    EXPECT_EQ(h.log().count("正检测...F"), 1);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
    for (const char* name : {A, B, C, E, F}) EXPECT_FALSE(draggable(name)) << name;
    EXPECT_TRUE(draggable(D));  // released last: it switches itself back on

    h.stepSeconds(2 - 3 * kFrame);
    EXPECT_EQ(GameState::CurrentState(), GS::Start);
    EXPECT_FALSE(h.node(kPassedScreen)->activeSelf());
    h.step(4);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_TRUE(h.node(kPassedScreen)->activeSelf());

    ASSERT_TRUE(h.tap(kNextLevelBtn));
    EXPECT_EQ(h.store().get("UnderSeaMAXPASS_LEVEL"), 6);
    EXPECT_EQ(h.store().get("UnderSeaCUR_LEVEL"), 7);
    EXPECT_EQ(pulses(HapticKind::Success), 0);
    EXPECT_TRUE(h.log().errors.empty());
}

TEST_F(LevelC6Test, TheWalkthroughWins) {
    std::string why;
    ASSERT_TRUE(h.play(winningLine(true), &why)) << why;
    EXPECT_TRUE(h.node(kPassedScreen)->activeSelf());
}

TEST_F(LevelC6Test, AReleaseWithoutPassingOverAnotherGlidesBackAndJudgesAgain) {
    drag(A, kSeat[1] + Vec2{0, 200});  // up into open water
    EXPECT_FALSE(draggable(A));
    EXPECT_EQ(h.log().count("交换完成！"), 0);
    h.stepSeconds(0.2f + kFrame);
    EXPECT_EQ(at(A), kSeat[1]);
    EXPECT_TRUE(draggable(A));
    EXPECT_EQ(h.log().count("请求成功！"), 1);
    EXPECT_EQ(h.log().count("正检测...A"), 0);  // seat 0 holds C
    // Start and return: two pulses, no swap.
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(LevelC6Test, ThePiecePassedOverTakesTheDraggedPiecesSeatAtOnce) {
    // A to seat 3 first (down over E, then left over B), then up over C in seat 0.
    drag(A, kSeat[4]);
    settle();
    drag(A, kSeat[3]);
    settle();
    expectSeats({C, E, F, A, B, D});

    press(A);
    moveTo(kSeat[0]);
    EXPECT_FALSE(draggable(C));
    EXPECT_NE(at(C), kSeat[0]);  // on its way already
    h.stepSeconds(0.25f);
    EXPECT_EQ(at(C), kSeat[3]);
    EXPECT_TRUE(draggable(C));
    moveTo(kSeat[0] + Vec2{0, 250});  // let go in open water
    lift();
    h.stepSeconds(0.3f);
    expectSeats({A, E, F, C, B, D});
    EXPECT_EQ(h.log().count("交换完成！"), 3);
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(LevelC6Test, DraggingAcrossTwoPiecesSwapsBothEachWithItsOwnGlideAndPulse) {
    int before = pulses(HapticKind::LightImpact);
    press(D);
    moveTo(kSeat[3], 24);
    EXPECT_EQ(h.log().count("交换完成！"), 2);
    EXPECT_EQ(pulses(HapticKind::LightImpact), before + 3);  // the start and two swaps
    lift();
    settle();
    expectSeats({C, A, F, D, B, E});
    EXPECT_EQ(h.log().count("移动完成！"), 2);
}

TEST_F(LevelC6Test, APieceDisplacedAMomentAgoIsNotSwappedAgain) {
    press(A);
    moveTo(kSeat[0], 6);
    ASSERT_EQ(h.log().count("交换完成！"), 1);
    moveTo(kSeat[1], 6);  // straight back over C, which is still gliding there
    h.stepSeconds(0.05f);  // C has arrived; its pause is not over
    EXPECT_FALSE(draggable(C));
    moveTo(kSeat[1] + Vec2{0, 1}, 1);
    EXPECT_EQ(h.log().count("交换完成！"), 1);
    moveTo(kSeat[1] + Vec2{0, 300}, 2);  // away before C may swap again
    lift();
    settle();
    expectSeats({A, C, F, B, E, D});
}

TEST_F(LevelC6Test, AfterTheWinTheLastPieceStillDragsAndItsReleaseRepeatsThePass) {
    allButTheLastMove();
    // Held until E and F have settled, so no re-enable is still pending
    // when the win switches the handles off.
    press(D);
    moveTo(kSeat[3]);
    h.stepSeconds(0.4f);
    lift();
    stepUntil([&] { return verdict() != Verdict::None; }, 1);
    ASSERT_EQ(pulses(HapticKind::HeavyImpact), 1);

    int swaps = h.log().count("交换完成！");
    drag(D, kSeat[4]);  // over E, whose handle is off
    EXPECT_EQ(h.log().count("交换完成！"), swaps);
    h.stepSeconds(0.3f);
    EXPECT_EQ(at(D), kSeat[3]);
    EXPECT_EQ(at(E), kSeat[4]);
    EXPECT_EQ(h.log().count("游戏结束！"), 2);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 2);

    // Both delayed calls close the verdict; the level-passed panel shows.
    h.stepSeconds(2.2f);
    EXPECT_TRUE(h.node(kPassedScreen)->activeSelf());
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_TRUE(h.log().errors.empty());
}

TEST_F(LevelC6Test, AReleaseMessageWithAnotherNameIsLoggedAndIgnored) {
    press(A);
    moveTo(kSeat[1] + Vec2{0, 200});
    piece(B)->sendUpwards("GetRelease", std::string(B));
    EXPECT_EQ(h.log().count("释放信息错误！当前对象为:A_Girl,释放对象为：B_Blowfish"), 1);
    EXPECT_EQ(h.log().count("释放成功！"), 0);
    h.stepSeconds(0.3f);
    EXPECT_TRUE(draggable(A));
    EXPECT_EQ(at(B), kSeat[3]);

    lift();  // the real release still sends A home
    h.stepSeconds(0.3f);
    EXPECT_EQ(at(A), kSeat[1]);
    EXPECT_EQ(h.log().count("释放成功！"), 1);
}

TEST_F(LevelC6Test, ADragTheSeatsDoNotKnowChangesNothing) {
    engine::Node* book = level()->find("book");
    book->sendUpwards("GetName", std::string("Z_Stranger"));
    EXPECT_EQ(h.log().count("未找到！"), 1);
    book->sendUpwards("GetCurrPos", Vec2{});
    book->sendUpwards("GetRelease", std::string("Z_Stranger"));
    h.stepSeconds(0.5f);
    EXPECT_EQ(h.log().count("释放成功！"), 0);
    EXPECT_EQ(h.log().count("交换完成！"), 0);
    expectSeats({C, A, F, B, E, D});
    EXPECT_TRUE(h.log().errors.empty());
}

}  // namespace
