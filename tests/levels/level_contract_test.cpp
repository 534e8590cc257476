// What every level shares, on a bare level of our own in the real main scene:
// the pass and fail sequences, leaving or skipping while a verdict shows, and
// the geometric tests levels decide their drags with.
#include <string>

#include <gtest/gtest.h>

#include "core/data.h"
#include "core/game_state.h"
#include "engine/registry.h"
#include "levels/level_contract.h"
#include "support/level_test.h"

using GS = GameState::StateList;
using engine::HapticKind;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

// Wins or loses on a tap, nothing else.
class ContractProbe : public engine::Behaviour {
public:
    void _OnWin() { LevelContract::LevelPass(); }
    void _OnLose() { LevelContract::RestLevel(); }
    static void describe(engine::TypeBuilder<ContractProbe>& t) {
        t.method("_OnWin", &ContractProbe::_OnWin);
        t.method("_OnLose", &ContractProbe::_OnLose);
    }

protected:
    void onStarted() override { GameState::GameStart(); }
};
ENGINE_REGISTER(ContractProbe);

constexpr const char* kProbeLevel = R"({
  "name": "Probe", "size": [1080, 1920],
  "behaviours": [{"type": "ContractProbe"}],
  "children": [
    {"name": "Win", "pos": [-300, 0], "size": [200, 200], "image": {"sprite": "hint_glow"},
     "button": {"onClick": [{"behaviour": "ContractProbe", "handler": "_OnWin"}]}},
    {"name": "Lose", "pos": [300, 0], "size": [200, 200], "image": {"sprite": "hint_glow"},
     "button": {"onClick": [{"behaviour": "ContractProbe", "handler": "_OnLose"}]}}
  ]})";

// The probe stands in for Desert Island level 1.
class Contract : public LevelTest {
protected:
    Contract() : LevelTest(LevelType::Sara, 1) { h.resources().files["levels/desert_island/level1.json"] = kProbeLevel; }
};

TEST_F(Contract, ThePassSequencePulsesOpensTheVerdictAndPassesTwoSecondsLater) {
    size_t calls = h.scene().timers().count();
    ASSERT_TRUE(tap("Win"));
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(h.scene().timers().count(), calls + 1);

    wait(2 - 3 * kFrame);
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(GameState::CurrentState(), GS::Start);
    h.step(4);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_TRUE(passedScreenShown());
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

TEST_F(Contract, TheFailSequencePulsesOpensTheVerdictAndReloadsTwoSecondsLater) {
    engine::Ref<engine::Node> first(level());
    size_t calls = h.scene().timers().count();
    ASSERT_TRUE(tap("Lose"));
    EXPECT_EQ(pulses(HapticKind::Success), 1);
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_EQ(h.scene().timers().count(), calls + 1);

    wait(2 - 3 * kFrame);
    EXPECT_EQ(level(), first.get());
    h.step(4);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_FALSE(first);
    EXPECT_NE(level(), nullptr);
    EXPECT_EQ(GameState::CurrentState(), GS::Start);
    EXPECT_EQ(pulses(HapticKind::Success), 1);
}

TEST_F(Contract, BackWithinTwoSecondsOfAWinStillShowsThePassedPanel) {
    ASSERT_TRUE(tap("Win"));
    ASSERT_TRUE(h.tap(kHudBackBtn));
    EXPECT_FALSE(h.node(kReadLevel)->activeSelf());
    wait(2);
    EXPECT_TRUE(passedScreenShown());
    EXPECT_EQ(verdict(), Verdict::None);
}

// A skip moves to the next level; the win's late call must not credit it.
TEST_F(Contract, SkippingWithinTwoSecondsOfAWinDoesNotCreditTheNextLevel) {
    h.store().set("COIN", 40);
    ASSERT_TRUE(tap("Win"));
    ASSERT_TRUE(h.tap(kHudNextBtn));
    EXPECT_EQ(Data::GetCoin(), 0);
    wait(2.5f);
    EXPECT_FALSE(passedScreenShown());
    EXPECT_EQ(Data::GetCurLevel(LevelType::Sara), 2);
    EXPECT_EQ(Data::GetMaxPassLevel(LevelType::Sara), 1);  // the skip passed level 1, not 2
}

TEST_F(Contract, LeavingWithinTwoSecondsOfALossReloadsUnderTheHiddenLevelNode) {
    engine::Ref<engine::Node> first(level());
    ASSERT_TRUE(tap("Lose"));
    ASSERT_TRUE(h.tap(kHudBackBtn));
    wait(2.2f);
    EXPECT_FALSE(first);
    engine::Ref<engine::Node> waiting(level());
    EXPECT_NE(waiting.get(), nullptr);
    EXPECT_FALSE(h.node(kReadLevel)->activeSelf());
    EXPECT_EQ(GameState::CurrentState(), GS::None);
    EXPECT_EQ(verdict(), Verdict::None);

    // The next load replaces the waiting copy, which plays as new.
    h.playLevel(LevelType::Sara, 1);
    EXPECT_FALSE(waiting);
    EXPECT_EQ(h.node(kReadLevel)->childCount(), 1);
    ASSERT_TRUE(tap("Win"));
    wait(2.1f);
    EXPECT_TRUE(passedScreenShown());
}

// Geometric tests on nodes of a bare scene.
struct Geometry : ::testing::Test {
    testing_support::GameHarness h;
    engine::Node& node(engine::Vec2 pos, engine::Vec2 size) {
        engine::Node& n = h.scene().root().createChild("n");
        n.setAnchoredPosition(pos);
        n.setSize(size);
        return n;
    }
};

TEST_F(Geometry, OverlapIsStrictOnBothAxes) {
    engine::Node& a = node({0, 0}, {100, 100});
    EXPECT_TRUE(LevelContract::checkLimits(a, node({99, 0}, {100, 100})));
    EXPECT_FALSE(LevelContract::checkLimits(a, node({100, 0}, {100, 100})));
    EXPECT_FALSE(LevelContract::checkLimits(a, node({0, 100}, {100, 100})));
    EXPECT_TRUE(LevelContract::checkLimits(a, node({-60, 40}, {30, 90})));
}

TEST_F(Geometry, APointOnTheRectanglesEdgeIsOutside) {
    engine::Node& a = node({10, 20}, {100, 60});
    EXPECT_TRUE(LevelContract::IsInArea(a, {59.9f, 49.9f}));
    EXPECT_FALSE(LevelContract::IsInArea(a, {60, 20}));
    EXPECT_FALSE(LevelContract::IsInArea(a, {10, -10}));
    EXPECT_FALSE(LevelContract::IsInArea(a, {-40, 20}));
}

TEST_F(Geometry, TheRadiusTestIsInclusiveAndUsesHeightsOnly) {
    engine::Node& a = node({0, 0}, {5, 100});
    EXPECT_TRUE(LevelContract::IsReduisArea(a, node({0, 80}, {900, 60})));
    EXPECT_TRUE(LevelContract::IsReduisArea(a, node({48, 64}, {1, 60})));
    EXPECT_FALSE(LevelContract::IsReduisArea(a, node({0, 80.01f}, {900, 60})));
}

// The aim test on the z angles as the engine reads them back, in [0, 360).
struct AimCase {
    float a, b;
    bool symmetric;
    bool aimed;  // with a tolerance of 30 degrees
};

TEST_F(Geometry, TheAimTestMeasuresAlongTheCircleOrOnHalfTurns) {
    for (const AimCase& c : {
             AimCase{345, 10, false, true},   // 25 apart across 0
             AimCase{10, 345, false, true},
             AimCase{340, 10, false, false},  // exactly the tolerance is not enough
             AimCase{-20, 5, false, true},    // -20 reads back as 340
             AimCase{100, 129.9f, false, true},
             AimCase{100, 130, false, false},
             AimCase{190, 10, false, false},  // a half turn apart
             AimCase{200, 20, true, true},    // with symmetry a half turn looks the same
             AimCase{215, 5, true, true},     // and the tolerance itself counts
             AimCase{215.5f, 5, true, false},
             AimCase{175, 5, true, false},    // 170 apart: the difference is not wrapped
             AimCase{330, 0, true, false},
             AimCase{330, 350, true, true},
         }) {
        engine::Node& a = node({0, 0}, {100, 100});
        engine::Node& b = node({0, 0}, {100, 100});
        a.setLocalRotation({0, 0, c.a});
        b.setLocalRotation({0, 0, c.b});
        EXPECT_EQ(LevelContract::checkRota(a, b, 30, c.symmetric), c.aimed) << c.a << " " << c.b << " " << c.symmetric;
    }
}

}  // namespace
