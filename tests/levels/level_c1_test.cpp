// Undersea level 1: only a downward flick straightens the goggles and only an
// upward one the snorkel; the second to stand straight sends her into the sea.
#include <string>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "engine/node.h"
#include "support/level_test.h"

using engine::HapticKind;
using engine::Vec3;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

constexpr const char* kGlass = "girl/eyeglass";
constexpr const char* kTube = "girl/tube";

// Loads undersea level 1 for each test. The base class supplies the gestures, the clock and the
// verdict; this one adds just the tilt checks and the flick.
class LevelC1Test : public LevelTest {
protected:
    LevelC1Test() : LevelTest(LevelType::UnderSea, 1) {}

    float tilt(const std::string& path) { return at(path).rotation().z; }
    // An upright angle can read as just over 0 or just under 360, so both ends count: 0.0005 and
    // 359.9995 pass, 1 and 359 do not. A negative reading would pass the first check, so this
    // relies on angles between 0 and 360.
    bool upright(const std::string& path) { return tilt(path) < 1e-3f || tilt(path) > 360 - 1e-3f; }
    // A quick flick, released after a few frames.
    bool flick(const std::string& path, const std::string& direction) { return swipe(path, direction, 200, 0.05f); }
};

TEST_F(LevelC1Test, StartsWithBothPiecesAskew) {
    EXPECT_FALSE(upright(kGlass));
    EXPECT_FALSE(upright(kTube));
    EXPECT_TRUE(at("girl").activeSelf());
    EXPECT_EQ(verdict(), Verdict::None);
}

// One gesture that must fail. The name becomes the suffix of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct WrongFlick {
    const char* name;
    const char* piece;
    const char* direction;
};

class LevelC1WrongFlick : public LevelC1Test, public ::testing::WithParamInterface<WrongFlick> {};

TEST_P(LevelC1WrongFlick, DoesNothingNotEvenAPulse) {
    const WrongFlick& c = GetParam();
    // Compared with its own earlier value, so the test need not know the angle at which the level
    // places the piece.
    float before = tilt(c.piece);
    ASSERT_TRUE(flick(c.piece, c.direction));
    // Longer than the 0.2 s turn, so a turn begun by mistake would have finished and would show in
    // the tilt.
    wait(0.3f);
    EXPECT_FLOAT_EQ(tilt(c.piece), before);
    EXPECT_TRUE(h.haptics().pulses.empty());
}

// Each piece gets the opposite of its right direction, the two diagonals next to the right one,
// and one sideways flick.
INSTANTIATE_TEST_SUITE_P(Directions, LevelC1WrongFlick,
                         ::testing::Values(WrongFlick{"GogglesUp", kGlass, "Up"},
                                           WrongFlick{"GogglesDownLeft", kGlass, "DownLeft"},
                                           WrongFlick{"GogglesDownRight", kGlass, "DownRight"},
                                           WrongFlick{"GogglesLeft", kGlass, "Left"},
                                           WrongFlick{"TubeDown", kTube, "Down"},
                                           WrongFlick{"TubeUpLeft", kTube, "UpLeft"},
                                           WrongFlick{"TubeUpRight", kTube, "UpRight"},
                                           WrongFlick{"TubeRight", kTube, "Right"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The direction is the one that works for the goggles, but the movement takes 1 s where a flick
// takes 0.05 s, so speed is what rules it out.
TEST_F(LevelC1Test, ASlowDragDownIsNoSwipe) {
    float before = tilt(kGlass);
    ASSERT_TRUE(dragTo(kGlass, pos("girl") + engine::Vec2{0, -200}, 1.0f));
    wait(0.3f);
    EXPECT_FLOAT_EQ(tilt(kGlass), before);
    EXPECT_TRUE(h.haptics().pulses.empty());
}

// Either order: the pass starts when the second piece stands, 0.2 s after its flick.
class LevelC1Order : public LevelC1Test, public ::testing::WithParamInterface<bool> {};

TEST_P(LevelC1Order, TheSecondPieceStandingStartsTheJumpAndThePass) {
    bool gogglesFirst = GetParam();
    // The ternary keeps each piece with its own valid direction; the parameter changes the order
    // alone.
    ASSERT_TRUE(gogglesFirst ? flick(kGlass, "Down") : flick(kTube, "Up"));
    wait(0.3f);
    EXPECT_TRUE(upright(gogglesFirst ? kGlass : kTube));
    ASSERT_TRUE(gogglesFirst ? flick(kTube, "Up") : flick(kGlass, "Down"));
    // Counted before any further wait: the pulse comes with the flick, not with the end of the
    // turn.
    EXPECT_EQ(pulses(HapticKind::LightImpact), 2);
    // Stops two frames short of the turn's end to prove the pass is not early. The three frames
    // allowed next reach one frame beyond 0.2 s, so a late pass fails too.
    wait(0.2f - 2 * kFrame);
    EXPECT_EQ(verdict(), Verdict::None);
    ASSERT_TRUE(stepUntilVerdict(3 * kFrame));
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_TRUE(upright(kGlass));
    EXPECT_TRUE(upright(kTube));
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 1);
}

INSTANTIATE_TEST_SUITE_P(Order, LevelC1Order, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "GogglesFirst" : "TubeFirst"); });

TEST_F(LevelC1Test, SheLeapsIntoTheSeaShrinksAndIsGoneBeforeThePassedScreen) {
    // Both are read before the flicks, because the leap moves the girl and the start could not be
    // recovered afterwards.
    engine::Vec2 start = pos("girl"), end = pos("girlFinPos");
    ASSERT_TRUE(flick(kGlass, "Down"));
    ASSERT_TRUE(flick(kTube, "Up"));
    // The frame in which the verdict appears is the zero point for the waits below, which add up:
    // 1 s less a frame, 1.2 s plus a frame, 1.5 s less three frames, 1.5 s less one frame.
    ASSERT_TRUE(stepUntilVerdict(0.5f));
    wait(1 - kFrame);
    EXPECT_EQ(pos("girl"), start);  // she waits a second on the jetty
    wait(0.2f + 2 * kFrame);
    EXPECT_FLOAT_EQ(pos("girl").x, end.x);  // across at once, still high up
    // Still above the midpoint of the fall. With a start at 400 and an end at -200 the midpoint is
    // 100, so y has to be more than 100.
    EXPECT_GT(pos("girl").y, start.y - (start.y - end.y) / 2);
    // Three frames before the 1.5 s mark she must still be active and not yet down to her final
    // scale of 0.2.
    wait(0.3f - 4 * kFrame);
    EXPECT_TRUE(at("girl").activeSelf());
    EXPECT_GT(at("girl").localScale().x, 0.2f);
    wait(2 * kFrame);
    EXPECT_FALSE(at("girl").activeSelf());  // gone 1.5 s after the snorkel stood straight
    EXPECT_EQ(pos("girl"), end);
    EXPECT_EQ(at("girl").localScale(), (Vec3{0.2f, 0.2f, 0.2f}));
    EXPECT_FALSE(passedScreenShown());
    wait(0.6f);
    EXPECT_TRUE(passedScreenShown());
}

TEST_F(LevelC1Test, AStraightenedPieceTakesNoMoreFlicks) {
    ASSERT_TRUE(flick(kGlass, "Down"));
    // Lets the turn finish first; a second flick that came during the turn would be accepted, as
    // the next test shows.
    wait(0.3f);
    ASSERT_TRUE(flick(kGlass, "Down"));
    wait(0.3f);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);
    EXPECT_EQ(verdict(), Verdict::None);
}

// The flag is set when the turn ends, so a second flick during it is taken,
// and its own completion runs the pass a second time.
TEST_F(LevelC1Test, ASecondFlickDuringTheTurnIsTakenAndPassesAgain) {
    ASSERT_TRUE(flick(kTube, "Up"));
    wait(0.3f);
    ASSERT_TRUE(flick(kGlass, "Down"));
    // Follows at once, and since a flick lasts 0.05 s it falls well inside the 0.2 s turn begun by
    // the first.
    ASSERT_TRUE(flick(kGlass, "Down"));
    // One for the snorkel and two for the goggles.
    EXPECT_EQ(pulses(HapticKind::LightImpact), 3);
    wait(0.3f);
    EXPECT_EQ(verdict(), Verdict::Success);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 2);
    wait(2.5f);
    EXPECT_TRUE(passedScreenShown());
    EXPECT_FALSE(at("girl").activeSelf());
    EXPECT_TRUE(h.log().errors.empty());
}

TEST_F(LevelC1Test, NothingLosesIt) { EXPECT_FALSE(walkthrough().lose); }

}  // namespace
