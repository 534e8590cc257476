// Underground level 2 in the real main scene: the box, the shears' flight and
// return, and the half second of cutting that carries over from drag to drag.
#include <gtest/gtest.h>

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

class LevelB2Test : public LevelTest {
protected:
    LevelB2Test() : LevelTest(LevelType::Underground, 2) {}

    engine::Node& shears() { return at("shears"); }
    bool shearsDraggable() { return shears().drag()->enabled(); }
    Vec2 landing() { return pos("shearsB"); }

    void openBox() {
        ASSERT_TRUE(tap("box"));
        wait(0.35f);
        ASSERT_TRUE(shearsDraggable());
    }
    // Picks the shears up, brings them to `spot` (canvas units, the level's
    // root fills the canvas) and moves them there a little every frame, so
    // that `frames` drag reports of one frame each come from there; then lets go.
    void rub(Vec2 spot, int frames) {
        ASSERT_TRUE(press("shears"));
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(moveTo(spot + Vec2{i % 2 ? 6.0f : -6.0f, 0}));
        ASSERT_TRUE(lift());
    }
    void rubTheBoy(int frames) { rub(pos("boy"), frames); }
};

TEST_F(LevelB2Test, StartsWithTheBoyCaughtTheGirlWorriedAndTheShearsShutInTheBox) {
    EXPECT_TRUE(shows("girl/unhappy"));
    EXPECT_FALSE(shows("girl/happy"));
    EXPECT_TRUE(shows("boy/caught"));
    EXPECT_FALSE(shows("boy/freed"));
    EXPECT_TRUE(shows("box/closed"));
    EXPECT_FALSE(shows("box/open"));
    EXPECT_FALSE(shearsDraggable());
    EXPECT_EQ(shears().anchoredPosition(), pos("box"));
}

TEST_F(LevelB2Test, TheBoxOpensOnceAndTheShearsGrowAsTheyFlyOutThenCanBeDragged) {
    ASSERT_TRUE(tap("box"));
    EXPECT_FALSE(at("box").button()->enabled());
    EXPECT_FALSE(shows("box/closed"));
    EXPECT_TRUE(shows("box/open"));
    wait(0.2f);
    EXPECT_EQ(shears().localScale(), (Vec3{1, 1, 1}));
    EXPECT_NE(shears().anchoredPosition(), landing());
    EXPECT_FALSE(shearsDraggable());  // still flying
    wait(0.1f + kFrame);
    EXPECT_EQ(shears().anchoredPosition(), landing());
    EXPECT_TRUE(shearsDraggable());

    ASSERT_TRUE(tap("box"));
    wait(0.5f);
    EXPECT_EQ(shears().anchoredPosition(), landing());
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
}

TEST_F(LevelB2Test, ThreeDragsOfAFifthOfASecondOverTheBoyCutDuringTheThird) {
    openBox();
    for (int drag = 0; drag < 2; ++drag) {
        rubTheBoy(12);
        wait(0.3f);
        EXPECT_EQ(verdict(), Verdict::None) << drag;
        EXPECT_EQ(shears().anchoredPosition(), landing()) << drag;  // every drop sends them back
        EXPECT_TRUE(shearsDraggable());
    }
    EXPECT_EQ(h.log().count("满足条件！"), 24);

    ASSERT_TRUE(press("shears"));
    for (int i = 0; i < 5; ++i) moveTo(pos("boy") + Vec2{i % 2 ? 6.0f : -6.0f, 0});
    EXPECT_EQ(verdict(), Verdict::None);  // 0.4 + 5/60 s
    // The sixth report reaches half a second (a seventh allows for rounding in the clock).
    moveTo(pos("boy"));
    if (verdict() == Verdict::None) moveTo(pos("boy") + Vec2{6, 0});
    EXPECT_EQ(verdict(), Verdict::Success);
    int cutReports = h.log().count("满足条件！");
    EXPECT_EQ(h.log().count("成功！"), 1);
    EXPECT_EQ(h.log().count("游戏通过！"), 1);
    EXPECT_FALSE(shearsDraggable());
    EXPECT_FALSE(shows("shears"));
    EXPECT_TRUE(shows("boy/freed"));
    EXPECT_FALSE(shows("boy/caught"));
    EXPECT_TRUE(shows("girl/happy"));
    EXPECT_FALSE(shows("girl/unhappy"));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);

    // Moving on and the drop that follows do nothing more.
    Vec2 cutAt = shears().anchoredPosition();
    moveTo(pos("boy") + Vec2{60, 0}, 3);
    lift();
    wait(0.5f);
    EXPECT_EQ(shears().anchoredPosition(), cutAt);
    EXPECT_FALSE(shearsDraggable());
    EXPECT_EQ(h.log().count("满足条件！"), cutReports);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

TEST_F(LevelB2Test, DraggingBesideTheBoyCutsNothingAndTheShearsComeBack) {
    openBox();
    engine::Node& boy = at("boy");
    Vec2 justOutside = pos("boy") + Vec2{boy.size().x / 2 + 10, 0};
    rub(justOutside, 60);
    EXPECT_EQ(h.log().count("满足条件！"), 0);
    EXPECT_FALSE(shearsDraggable());  // gliding back
    wait(0.2f + kFrame);
    EXPECT_EQ(shears().anchoredPosition(), landing());
    EXPECT_TRUE(shearsDraggable());
    EXPECT_TRUE(shows("boy/caught"));
    wait(3);
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_EQ(GameState::CurrentState(), GS::Start);
}

TEST_F(LevelB2Test, NothingLosesIt) { EXPECT_FALSE(walkthrough().lose); }

}  // namespace
