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

    static std::string in(const std::string& name) { return "book/" + name; }
    engine::Node* piece(const std::string& name) { return &at(in(name)); }
    Vec2 where(const std::string& name) { return piece(name)->anchoredPosition(); }
    bool draggable(const std::string& name) { return piece(name)->drag()->enabled(); }
    void expectSeats(std::initializer_list<const char*> names) {
        int seat = 0;
        for (const char* name : names) EXPECT_EQ(where(name), kSeat[seat++]) << name;
    }
    void drag(const std::string& name, Vec2 to, int frames = 12) { dragTo(in(name), to, frames * kFrame); }
    void settle() { wait(0.5f); }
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
};

TEST_F(LevelC6Test, StartsShuffledWithEveryPieceSeatedAndDraggable) {
    expectSeats({C, A, F, B, E, D});
    for (const char* name : {C, A, F, B, E, D}) {
        EXPECT_EQ(h.log().count(std::string("开始入坐..") + name), 1) << name;
        EXPECT_TRUE(draggable(name)) << name;
    }
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(LevelC6Test, TheWinningLineSeatsAToFAndSwitchesTheOtherPiecesOff) {
    ASSERT_TRUE(playLine(LevelCatalogue::Line::Win, false));
    ASSERT_TRUE(stepUntilVerdict(1));
    ASSERT_EQ(verdict(), Verdict::Success);
    expectSeats({A, B, C, D, E, F});
    EXPECT_EQ(h.log().count("游戏结束！"), 1);
    EXPECT_EQ(h.log().count("正检测...F"), 1);
    for (const char* name : {A, B, C, E, F}) EXPECT_FALSE(draggable(name)) << name;
    EXPECT_TRUE(draggable(D));  // released last: it switches itself back on
}

TEST_F(LevelC6Test, NothingLosesIt) { EXPECT_FALSE(walkthrough().lose); }

TEST_F(LevelC6Test, AReleaseWithoutPassingOverAnotherGlidesBackAndJudgesAgain) {
    drag(A, kSeat[1] + Vec2{0, 200});  // up into open water
    EXPECT_FALSE(draggable(A));
    EXPECT_EQ(h.log().count("交换完成！"), 0);
    wait(0.2f + kFrame);
    EXPECT_EQ(where(A), kSeat[1]);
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

    press(in(A));
    moveTo(kSeat[0], 12);
    EXPECT_FALSE(draggable(C));
    EXPECT_NE(where(C), kSeat[0]);  // on its way already
    wait(0.25f);
    EXPECT_EQ(where(C), kSeat[3]);
    EXPECT_TRUE(draggable(C));
    moveTo(kSeat[0] + Vec2{0, 250}, 12);  // let go in open water
    lift();
    wait(0.3f);
    expectSeats({A, E, F, C, B, D});
    EXPECT_EQ(h.log().count("交换完成！"), 3);
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(LevelC6Test, DraggingAcrossTwoPiecesSwapsBothEachWithItsOwnGlideAndPulse) {
    int before = pulses(HapticKind::LightImpact);
    press(in(D));
    moveTo(kSeat[3], 24);
    EXPECT_EQ(h.log().count("交换完成！"), 2);
    EXPECT_EQ(pulses(HapticKind::LightImpact), before + 3);  // the start and two swaps
    lift();
    settle();
    expectSeats({C, A, F, D, B, E});
    EXPECT_EQ(h.log().count("移动完成！"), 2);
}

TEST_F(LevelC6Test, APieceDisplacedAMomentAgoIsNotSwappedAgain) {
    press(in(A));
    moveTo(kSeat[0], 6);
    ASSERT_EQ(h.log().count("交换完成！"), 1);
    moveTo(kSeat[1], 6);  // straight back over C, which is still gliding there
    wait(0.05f);  // C has arrived; its pause is not over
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
    press(in(D));
    moveTo(kSeat[3], 12);
    wait(0.4f);
    lift();
    stepUntil([&] { return verdict() != Verdict::None; }, 1);
    ASSERT_EQ(pulses(HapticKind::HeavyImpact), 1);

    int swaps = h.log().count("交换完成！");
    drag(D, kSeat[4]);  // over E, whose handle is off
    EXPECT_EQ(h.log().count("交换完成！"), swaps);
    wait(0.3f);
    EXPECT_EQ(where(D), kSeat[3]);
    EXPECT_EQ(where(E), kSeat[4]);
    EXPECT_EQ(h.log().count("游戏结束！"), 2);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 2);

    // Both delayed calls close the verdict; the level-passed panel shows.
    wait(2.2f);
    EXPECT_TRUE(h.node(kPassedScreen)->activeSelf());
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_TRUE(h.log().errors.empty());
}

TEST_F(LevelC6Test, AReleaseMessageWithAnotherNameIsLoggedAndIgnored) {
    press(in(A));
    moveTo(kSeat[1] + Vec2{0, 200}, 12);
    piece(B)->sendUpwards("GetRelease", std::string(B));
    EXPECT_EQ(h.log().count("释放信息错误！当前对象为:A_Girl,释放对象为：B_Blowfish"), 1);
    EXPECT_EQ(h.log().count("释放成功！"), 0);
    wait(0.3f);
    EXPECT_TRUE(draggable(A));
    EXPECT_EQ(where(B), kSeat[3]);

    lift();  // the real release still sends A home
    wait(0.3f);
    EXPECT_EQ(where(A), kSeat[1]);
    EXPECT_EQ(h.log().count("释放成功！"), 1);
}

TEST_F(LevelC6Test, ADragTheSeatsDoNotKnowChangesNothing) {
    engine::Node* book = level()->find("book");
    book->sendUpwards("GetName", std::string("Z_Stranger"));
    EXPECT_EQ(h.log().count("未找到！"), 1);
    book->sendUpwards("GetCurrPos", Vec2{});
    book->sendUpwards("GetRelease", std::string("Z_Stranger"));
    wait(0.5f);
    EXPECT_EQ(h.log().count("释放成功！"), 0);
    EXPECT_EQ(h.log().count("交换完成！"), 0);
    expectSeats({C, A, F, B, E, D});
    EXPECT_TRUE(h.log().errors.empty());
}

}  // namespace
