// Underground level 5 in the real main scene: a beam that moves over a room
// that stays still, flames that can be tapped only where the beam shows
// them, and the lighting up once all three have turned.
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "engine/scene.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec2;
using engine::Vec3;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr const char* kRoom = "flashLight/Beam/bgGround";
const char* const kFlames[] = {"fireA", "fireB", "fireC"};
constexpr float kTurned[] = {180, 300, 60};  // as the engine reads the angles back

class LevelB5Test : public LevelTest {
protected:
    LevelB5Test() : LevelTest(LevelType::Underground, 5) {}

    void SetUp() override {
        LevelTest::SetUp();
        if (HasFatalFailure()) return;
        roomAt = room().worldPosition();
    }

    engine::Node& room() { return at(kRoom); }
    std::string inRoom(const std::string& path) { return std::string(kRoom) + "/" + path; }
    // The room fills the canvas, so its nodes' anchored positions are canvas points.
    Vec2 spot(const std::string& path) { return pos(inRoom(path)); }
    Vec2 beamOffset() { return at("flashLight/Beam").anchoredPosition(); }
    // Drags the flashlight so that its beam is centred on `canvasPoint`.
    void aimAt(Vec2 canvasPoint, int frames = 10) {
        ASSERT_TRUE(press("flashLight"));
        ASSERT_TRUE(moveTo(canvasPoint - beamOffset(), frames));
        ASSERT_TRUE(lift());
    }
    void tapAt(Vec2 canvasPoint) {
        ASSERT_TRUE(play(R"([{"tap": {"at": [)" + std::to_string(canvasPoint.x) + ", " +
                         std::to_string(canvasPoint.y) + "]}}]"));
    }
    void turn(const char* flame) {
        aimAt(spot(flame));
        tapAt(spot(flame));
    }
    float angle(const char* flame) { return at(inRoom(flame)).localRotation().z; }

    Vec3 roomAt;
};

TEST_F(LevelB5Test, StartsDarkWithTheBeamOnTheFrightenedGirlAndAnEmberInTheMiddle) {
    EXPECT_EQ(roomAt, (Vec3{0, 0, 0}));  // the room fills the canvas
    EXPECT_TRUE(at("flashLight/Beam").mask()->enabled());
    EXPECT_TRUE(shows(inRoom("girl/frightened")));
    EXPECT_LT(engine::distance(spot("girl"), pos("flashLight") + beamOffset()), 60);
    EXPECT_LT(at("panel/centerFire").localScale().x, 1);
    EXPECT_FALSE(shows(inRoom("torchL")));
    EXPECT_FALSE(shows(inRoom("torchR")));
    EXPECT_FALSE(shows(inRoom("torchL/glow")));
    EXPECT_EQ(at(inRoom("trigon")).parent(), &room());
}

TEST_F(LevelB5Test, TheBeamMovesOverARoomThatStaysStill) {
    Vec2 start = pos("flashLight");
    ASSERT_TRUE(press("flashLight"));
    for (int i = 1; i <= 40; ++i) {
        ASSERT_TRUE(moveTo(start + Vec2{12.0f * i, 9.0f * i}));
        EXPECT_EQ(room().worldPosition(), roomAt) << i;
    }
    ASSERT_TRUE(lift());
    EXPECT_EQ(pos("flashLight"), (start + Vec2{480, 360}));
    wait(0.5f);
    EXPECT_EQ(room().worldPosition(), roomAt);
}

TEST_F(LevelB5Test, AFlameCanBeTappedOnlyInTheBeamAndTurnsOnce) {
    Vec2 flame = spot("fireB");
    float before = angle("fireB");
    tapAt(flame);  // in the dark: the touch reaches nothing of the room
    wait(0.3f);
    EXPECT_EQ(angle("fireB"), before);

    aimAt(flame);
    tapAt(flame);
    EXPECT_FALSE(at(inRoom("fireB")).button()->enabled());
    wait(0.2f + kFrame);
    EXPECT_FLOAT_EQ(angle("fireB"), kTurned[1]);
    tapAt(flame);
    wait(0.3f);
    EXPECT_FLOAT_EQ(angle("fireB"), kTurned[1]);
    EXPECT_EQ(h.log().count("中间的火焰变色"), 0);
}

TEST_F(LevelB5Test, WhenTheThirdFlameHasTurnedTheMiddleFlameGrowsTheTorchesLightAndTheDarkLifts) {
    turn("fireB");
    turn("fireC");
    turn("fireB");  // again: still two turned
    wait(0.3f);
    EXPECT_EQ(h.log().count("中间的火焰变色"), 0);
    Vec2 signOnScreen = at(inRoom("trigon")).localToScreen({});

    turn("fireA");
    wait(0.2f + kFrame);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(angle(kFlames[i]), kTurned[i]) << kFlames[i];
    EXPECT_EQ(h.log().count("中间的火焰变色"), 1);
    EXPECT_FALSE(shows("flashLight"));
    EXPECT_FALSE(at("flashLight").drag()->enabled());
    EXPECT_EQ(at("panel/trigon").parent(), &at("panel"));
    EXPECT_LT(engine::distance(at("panel/trigon").localToScreen({}), signOnScreen), 0.01f);
    EXPECT_TRUE(at("flashLight/Beam").mask()->enabled());

    // The flashlight no longer follows a finger.
    Vec2 flashlight = pos("flashLight");
    ASSERT_TRUE(press(inRoom("fireA")));
    ASSERT_TRUE(moveTo(spot("fireA") + Vec2{-200, -200}, 5));
    ASSERT_TRUE(lift());
    EXPECT_EQ(pos("flashLight"), flashlight);

    int taps = pulses(HapticKind::LightImpact);
    stepUntil([&] { return at("panel/centerFire").localScale().x == 1; }, 1.2f);
    EXPECT_EQ(pulses(HapticKind::LightImpact), taps + 1);
    EXPECT_FALSE(shows(inRoom("torchL")));  // still in the dark, unlit
    wait(0.2f);
    EXPECT_TRUE(shows("panel/torchL"));
    EXPECT_TRUE(shows("panel/torchR"));
    EXPECT_FALSE(shows("panel/torchL/glow"));  // a flicker
    EXPECT_EQ(verdict(), Verdict::None);
    ASSERT_TRUE(stepUntilVerdict(0.25f));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(pulses(HapticKind::LightImpact), taps + 2);
    EXPECT_TRUE(shows("panel/torchL/glow"));
    EXPECT_TRUE(shows("panel/torchR/glow"));
    EXPECT_FALSE(at("flashLight/Beam").mask()->enabled());
    wait(0.1f);
    EXPECT_TRUE(shows(inRoom("girl/happy")));
    EXPECT_FALSE(shows(inRoom("girl/frightened")));
    wait(2.5f);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

TEST_F(LevelB5Test, NothingLosesIt) { EXPECT_FALSE(walkthrough().lose); }

}  // namespace
