// Underground level 10: the swing that lets her go 4.5 s in and only while
// the level is being played, the dam and the plank that must both be done,
// tweens included, when she lands, and the one verdict at the landing.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "levels/level_contract.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using engine::Vec3;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr float kStartAngle = 315;  // -45 as the engine reads it back
constexpr float kSwingSeconds = 4.5f;

class LevelB10Test : public LevelTest {
protected:
    LevelB10Test() : LevelTest(LevelType::Underground, 10) {}

    engine::Node& girl() { return *girlNode; }
    float swing() { return at("point").localRotation().z; }
    bool letGo() { return girl().parent() == level(); }
    bool girlWorried() { return girl().child(0)->image()->enabled(); }
    bool flooded() { return !shows("cayman"); }
    bool plankIn() { return pos("bridgeB") == pos("bridgeBFinPos") && !at("bridgeB").drag()->enabled(); }

    void SetUp() override {
        LevelTest::SetUp();
        if (HasFatalFailure()) return;
        girlNode = &at("point/girl");
    }

    void openDam() { ASSERT_TRUE(swipe("dam", "Down", 220, 0.1f)); }
    void placePlank() { ASSERT_TRUE(drag("bridgeB", "bridgeBFinPos", 0.2f)); }
    // Frames until she lets go; then the landing is a second away.
    void untilLetGo() { ASSERT_TRUE(stepUntil([&] { return letGo(); }, kSwingSeconds + 0.5f)); }

    engine::Node* girlNode = nullptr;
};

TEST_F(LevelB10Test, StartsSwingingWithTheDamShutTheCaimanInTheRiverAndAGapInTheBridge) {
    EXPECT_NEAR(swing(), kStartAngle + 10 * kFrame, 1e-3f);  // one frame of swing since the start
    EXPECT_EQ(girl().parent(), &at("point"));
    EXPECT_TRUE(girlWorried());
    EXPECT_FALSE(shows("finalyGirlPos/happy"));
    EXPECT_LT(at("water").localScale().y, 1);
    EXPECT_TRUE(shows("cayman"));
    EXPECT_TRUE(at("bridgeB").drag()->enabled());
    EXPECT_FALSE(LevelContract::IsInArea(at("bridgeBFinPos"), pos("bridgeB")));
    EXPECT_FALSE(shows("Lost"));
}

TEST_F(LevelB10Test, SheLetsGoFourAndAHalfSecondsInOnceTheSwingPassesUpright) {
    float start = h.scene().time();
    wait(1);
    EXPECT_NEAR(swing(), kStartAngle + 10 * (h.scene().time() - start) + 10 * kFrame, 0.01f);
    EXPECT_FALSE(letGo());
    untilLetGo();
    EXPECT_NEAR(h.scene().time() - start, kSwingSeconds - kFrame, 1.5f * kFrame);
    float released = swing();
    EXPECT_LT(released, 30);
    EXPECT_NEAR(girl().rotation().z, released, 1e-3f);  // moved under the level as she hung, upright
    wait(0.5f);
    EXPECT_EQ(swing(), released);  // the point stops
    EXPECT_EQ(verdict(), Verdict::None);
}

TEST_F(LevelB10Test, TheSwingHoldsWhileTheGameIsInAnyOtherState) {
    GameState::Idle();
    float held = swing();
    wait(3);
    EXPECT_EQ(swing(), held);
    GameState::GameStart();
    wait(1);
    EXPECT_NEAR(swing(), held + 10, 0.2f);
    EXPECT_FALSE(letGo());
}

TEST_F(LevelB10Test, WithBothDoneEarlySheStillLandsBeforeTheWin) {
    openDam();
    placePlank();
    wait(0.6f);
    EXPECT_TRUE(flooded());
    EXPECT_TRUE(plankIn());
    untilLetGo();
    EXPECT_EQ(verdict(), Verdict::None);
    wait(1 - 2 * kFrame);
    EXPECT_EQ(verdict(), Verdict::None);
    ASSERT_TRUE(stepUntilVerdict(3 * kFrame));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(girl().anchoredPosition(), pos("finalyGirlPos"));
    EXPECT_TRUE(shows("finalyGirlPos/happy"));
    EXPECT_FALSE(girlWorried());
    EXPECT_EQ(h.log().count("游戏胜利"), 1);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

// At the landing, the flood must have finished and the plank settled.
class LevelB10Lost;
struct LandingCase {
    const char* name;
    std::function<void(LevelB10Lost&)> before;   // played from the start
    std::function<void(LevelB10Lost&)> falling;  // played once she has let go
};

class LevelB10Lost : public LevelB10Test, public ::testing::WithParamInterface<LandingCase> {
public:
    void dam() { openDam(); }
    void plank() { placePlank(); }
    void lateDam() {
        wait(0.65f);
        openDam();  // the flood is still coming when she lands
    }
    void latePlank() {
        ASSERT_TRUE(press("bridgeB"));
        ASSERT_TRUE(moveTo(pos("bridgeBFinPos") + Vec2{60, 40}, 4));
        wait(0.9f - 6 * kFrame);
        ASSERT_TRUE(lift());  // it glides in 0.2 s; she lands in 0.1 s
    }
};

TEST_P(LevelB10Lost, SheIsLost) {
    const LandingCase& c = GetParam();
    if (c.before) c.before(*this);
    untilLetGo();
    if (c.falling) c.falling(*this);
    ASSERT_TRUE(stepUntilVerdict(1.1f));
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_FALSE(flooded() && plankIn());
    EXPECT_EQ(girl().anchoredPosition(), pos("finalyGirlPos"));
    EXPECT_EQ(h.log().count("游戏失败"), 1);
    EXPECT_FALSE(shows("finalyGirlPos/happy"));
    h.step();
    EXPECT_TRUE(shows("Lost"));  // in the river
    EXPECT_FALSE(girlWorried());
    EXPECT_EQ(pulses(HapticKind::Success), 1);

    // Finished after the verdict, nothing changes it.
    wait(0.5f);
    if (c.before && c.falling) {
        EXPECT_TRUE(flooded() && plankIn());
    }
    EXPECT_EQ(verdict(), Verdict::Failure);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Landings, LevelB10Lost,
    ::testing::Values(LandingCase{"NothingDone", nullptr, nullptr},
                      LandingCase{"OnlyTheDam", [](LevelB10Lost& t) { t.dam(); }, nullptr},
                      LandingCase{"OnlyThePlank", [](LevelB10Lost& t) { t.plank(); }, nullptr},
                      LandingCase{"TheFloodStillComing", [](LevelB10Lost& t) { t.plank(); },
                                  [](LevelB10Lost& t) { t.lateDam(); }},
                      LandingCase{"ThePlankStillGliding", [](LevelB10Lost& t) { t.dam(); },
                                  [](LevelB10Lost& t) { t.latePlank(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelB10Test, OnlyADownwardSwipeOpensTheDam) {
    for (const char* away : {"Up", "Left", "Right", "UpLeft", "UpRight", "DownLeft", "DownRight"}) {
        ASSERT_TRUE(swipe("dam", away, 220, 0.1f));
        wait(0.1f);
        EXPECT_EQ(at("water").localScale().y, 0) << away;
    }
    openDam();
    wait(0.25f);
    EXPECT_GT(at("water").localScale().y, 0);
    EXPECT_FALSE(flooded());
    wait(0.3f);
    EXPECT_EQ(at("water").localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(flooded());
}

TEST_F(LevelB10Test, APlankDroppedOffItsSlotGlidesBackAndOneDroppedInStays) {
    Vec2 start = pos("bridgeB");
    ASSERT_TRUE(dragTo("bridgeB", pos("bridgeBFinPos") + Vec2{0, 100}, 0.2f));  // the slot's edge: outside
    EXPECT_FALSE(at("bridgeB").drag()->enabled());
    wait(0.25f);
    EXPECT_EQ(pos("bridgeB"), start);
    EXPECT_TRUE(at("bridgeB").drag()->enabled());

    ASSERT_TRUE(dragTo("bridgeB", pos("bridgeBFinPos") + Vec2{90, 80}, 0.2f));
    wait(0.25f);
    EXPECT_TRUE(plankIn());
    ASSERT_TRUE(dragTo("bridgeB", start, 0.2f));  // it no longer moves
    EXPECT_TRUE(plankIn());
}

}  // namespace
