// Desert Island level 8 in the real main scene: chopping from either side,
// walking the girl round the tree, and which way the tree falls.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/data.h"
#include "core/game_state.h"
#include "engine/input.h"
#include "engine/node.h"
#include "support/level_test.h"

using GS = GameState::StateList;
using engine::HapticKind;
using engine::Vec2;
using testing_support::GameHarness;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

// Also how far she and her spot move towards the tree at each chop, which is why the tests measure
// positions in whole multiples of it.
constexpr float kStep = 17.8f;  // one trunk segment
// Equal to kStep but a separate rule: how far the place the tree falls from shifts for each left
// chop after the first.
constexpr float kTreeShift = 17.8f;
// Numbered from the left, 0 to 6. Six chops fell the trunk's support, so one segment is still
// standing when the felling tap comes.
constexpr int kSegments = 7;
const char* const kTreeButtons[] = {"tree/crown", "tree/trunk", "cut"};

// Joins the steps into one JSON array: "A" three times gives [A,A,A]. A step may itself hold
// several objects separated by commas, since they simply land in the same flat array; zero times
// gives [].
std::string repeated(const std::string& step, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += (out.empty() ? "" : ",") + step;
    return "[" + out + "]";
}

enum class Side { Left, Right };

class Level8Test : public LevelTest {
protected:
    Level8Test() : LevelTest(LevelType::Sara, 8) {}

    float x(const std::string& path) { return at(path).anchoredPosition().x; }
    float turnZ(const std::string& path) { return at(path).localRotation().z; }
    // Right chops remove segments from 6 downwards and left chops from 0 upwards, so which end is
    // missing tells which side a chop came from.
    bool segmentStands(int i) { return shows("cutBand/son" + std::to_string(i)); }
    // Where the tree's rectangle lies in its parent, whatever its pivot.
    Vec2 treeCorner() {
        // Taking pivot times size off the position gives a corner that does not depend on the
        // pivot. For a width of 100, pivot 0.5 at x 200 and pivot 1 at x 250 both give 150.
        // Rotation is left out, so the result holds while the tree turns about its pivot.
        engine::Node* tree = &at("tree");
        Vec2 p = tree->pivot(), s = tree->size();
        return tree->anchoredPosition() - Vec2{p.x * s.x, p.y * s.y};
    }

    // Taps the trunk `times`, letting each chop land before the next tap.
    void chop(int times) {
        // A chop lands 0.1 s after its tap, so 0.15 s keeps two from overlapping. Which side is
        // cut depends on where the girl stands, so call walkTo first when the side matters.
        if (times > 0) play(repeated(R"({"tap": "level/tree/trunk"}, {"wait": 0.15})", times));
    }
    // Does not wait, so a test can look at the state right after the tap and again once the tree
    // has come down.
    void fell() { play(R"([{"tap": "level/tree/crown"}])"); }
    // Drags the girl onto the other side's spot and waits for her to arrive.
    void walkTo(Side side) {
        // Script paths begin with level/, while at() and x() take paths below the level. The half
        // second outlasts her glide, which is over within 0.45 s.
        play(side == Side::Left ? R"([{"drag": "level/GirlP", "to": "level/leftPos"}, {"wait": 0.5}])"
                                : R"([{"drag": "level/GirlP", "to": "level/rightPos"}, {"wait": 0.5}])");
    }
    bool treeTouchable() {
        // True only when all three take touches, so a false result means that at least one of them
        // is off.
        for (const char* b : kTreeButtons)
            if (!at(b).image()->touchTarget) return false;
        return true;
    }
};

TEST_F(Level8Test, StartsOnTheRightWithTheAxeRaisedTheGirlWorriedAndTheTrunkWhole) {
    EXPECT_FLOAT_EQ(x("GirlP"), x("rightPos"));
    EXPECT_EQ(at("GirlP").anchoredPosition().y, at("rightPos").anchoredPosition().y);
    EXPECT_LT(x("leftPos"), x("tree"));
    EXPECT_GT(x("rightPos"), x("tree"));
    EXPECT_TRUE(shows("GirlP/girl"));
    // The girl is drawn by nested nodes: girl at rest, swing during a chop and after a win, face
    // while she is worried. Here face shows although its parent swing does not, so shows() on a
    // child does not require its parent to show.
    EXPECT_FALSE(shows("GirlP/girl/swing"));
    EXPECT_TRUE(shows("GirlP/girl/swing/face"));
    for (int i = 0; i < kSegments; ++i) EXPECT_TRUE(segmentStands(i)) << i;
    // Ties the constant to the scene: if the segments are resized, the distances expected below
    // have to follow.
    EXPECT_FLOAT_EQ(at("cutBand/son0").size().x, kStep);
    EXPECT_TRUE(treeTouchable());
}

TEST_F(Level8Test, TheWinningLineFellsTheTreeAwayFromHerAndShesHappy) {
    ASSERT_TRUE(playLine(LevelCatalogue::Line::Win, false));
    EXPECT_EQ(verdict(), Verdict::Success);
    // Four of the six chops came from the left, so the tree goes left, to 90 degrees, while she
    // stands on the right.
    EXPECT_TRUE(h.log().has("leftCount4"));
    EXPECT_EQ(h.log().count("游戏通过"), 1);
    EXPECT_FALSE(shows("GirlP/girl/swing/face"));
    wait(0.25f);  // the fall
    EXPECT_FLOAT_EQ(turnZ("tree"), 90);
    EXPECT_FLOAT_EQ(turnZ("GirlP/girl"), 0);
}

TEST_F(Level8Test, TheLosingLineFellsTheTreeOntoHerAndTheFreshCopyStandsWhole) {
    ASSERT_TRUE(playLine(LevelCatalogue::Line::Lose, false));
    EXPECT_EQ(verdict(), Verdict::Failure);
    wait(0.25f);
    // Angles read back from 0 to 360, so 270 is a quarter turn of -90, towards the right where she
    // stands.
    EXPECT_FLOAT_EQ(turnZ("tree"), 270);
    EXPECT_FLOAT_EQ(turnZ("GirlP/girl"), 270);
    // About 2.15 s after the felling the lost level has been replaced, so the paths below now read
    // the new copy's nodes.
    wait(1.9f);
    EXPECT_FLOAT_EQ(x("GirlP"), x("rightPos"));
    EXPECT_FLOAT_EQ(turnZ("tree"), 0);
    for (int i = 0; i < kSegments; ++i) EXPECT_TRUE(segmentStands(i)) << i;
}

TEST_F(Level8Test, AChopSwingsAtOnceAndLandsATenthOfASecondLater) {
    float girlX = x("GirlP"), spotX = x("rightPos");
    play(R"([{"tap": "level/tree/trunk"}])");
    EXPECT_FALSE(shows("GirlP/girl"));
    EXPECT_TRUE(shows("GirlP/girl/swing"));
    // The pulse and the swing come with the tap, but the segment goes only when the blow lands.
    EXPECT_TRUE(segmentStands(kSegments - 1));
    EXPECT_EQ(pulses(HapticKind::LightImpact), 1);

    // The extra frame makes sure that the update in which the 0.1 s delay runs out has happened.
    wait(0.1f + kFrame);
    EXPECT_TRUE(shows("GirlP/girl"));
    EXPECT_FALSE(shows("GirlP/girl/swing"));
    EXPECT_FALSE(segmentStands(kSegments - 1));  // a right chop takes the rightmost segment
    EXPECT_TRUE(segmentStands(0));
    EXPECT_FLOAT_EQ(x("GirlP"), girlX - kStep);
    // Her spot moves with her, so that a later walk back brings her up to the trunk as it has
    // become.
    EXPECT_FLOAT_EQ(x("rightPos"), spotX - kStep);

    walkTo(Side::Left);
    float leftX = x("leftPos");
    chop(1);
    EXPECT_FALSE(segmentStands(0));
    EXPECT_FLOAT_EQ(x("GirlP"), leftX + kStep);
    EXPECT_FLOAT_EQ(x("leftPos"), leftX + kStep);
    // This running count covers left chops only: the right chop made earlier is not in it.
    EXPECT_TRUE(h.log().has("leftCount砍伐中1"));
}

// The tree is put where it falls from only when felled; the second and
// later left chops shift that place, right chops never.
TEST_F(Level8Test, SecondAndLaterLeftChopsShiftWhereTheTreeFallsFrom) {
    Vec2 start = at("tree").anchoredPosition();
    chop(3);
    walkTo(Side::Left);
    chop(3);
    EXPECT_EQ(at("tree").anchoredPosition(), start);
    fell();
    // Three left chops shift it (3 - 1) * 17.8 = 35.6 to the right; the three right chops add
    // nothing.
    EXPECT_FLOAT_EQ(at("tree").anchoredPosition().x, start.x + 2 * kTreeShift);
    EXPECT_FLOAT_EQ(at("tree").anchoredPosition().y, start.y);
}

TEST_F(Level8Test, TheSeventhTapFellsTheFirstSixOnlyChop) {
    chop(6);
    EXPECT_FALSE(h.log().has("当前砍伐任务结束"));
    EXPECT_EQ(verdict(), Verdict::None);
    EXPECT_FLOAT_EQ(turnZ("tree"), 0);
    EXPECT_TRUE(segmentStands(0));
    // Six right chops took segments 6 down to 1.
    for (int i = 1; i < kSegments; ++i) EXPECT_FALSE(segmentStands(i)) << i;
    fell();
    EXPECT_EQ(h.log().count("当前砍伐任务结束"), 1);
    EXPECT_EQ(h.log().count("leftCount0"), 1);
    // Six chops and the felling tap: each of the seven taps gives one light pulse.
    EXPECT_EQ(pulses(HapticKind::LightImpact), 7);
}

TEST_F(Level8Test, EveryTapAfterTheSixthChopFellsAgainWithAFurtherVerdict) {
    walkTo(Side::Left);
    chop(4);
    walkTo(Side::Right);
    chop(2);
    fell();
    // Lets the first fall finish, so the next tap meets a tree already lying down.
    wait(0.5f);
    fell();
    fell();
    EXPECT_EQ(h.log().count("当前砍伐任务结束"), 3);
    EXPECT_EQ(h.log().count("游戏通过"), 3);
    EXPECT_EQ(pulses(HapticKind::HeavyImpact), 3);
    EXPECT_EQ(verdict(), Verdict::Success);
    // The turns do not add up to 270: each felling turns the tree to 90, not by a further 90.
    EXPECT_NEAR(turnZ("tree"), 90, 0.01f);
}

// Which way the tree falls, for the cuts made from each side and where the
// girl stands at the felling tap.
struct Cut {
    Side side;
    int chops;
};
struct FellCase {
    const char* name;
    std::vector<Cut> cuts;
    Side standing;  // at the felling tap
    Verdict verdict;
    // Must match the logged text exactly: a loss after six left chops has no closing exclamation
    // mark, the other losses have one.
    const char* line;
    // Degrees from 0 to 360: 90 is a fall to the left, 270 to the right, and girlZ stays 0 when
    // the tree misses her.
    float treeZ, girlZ;
    bool afterTheFall;  // the verdict waits for the tree to land
};

class Felling : public Level8Test, public ::testing::WithParamInterface<FellCase> {};

TEST_P(Felling, FallsTowardsTheSideCutMost) {
    const FellCase& c = GetParam();
    Side side = Side::Right;
    for (const Cut& cut : c.cuts) {
        // She starts on the right, so she walks only when the side changes. Right 3, left 3,
        // standing right makes two walks: to the left for the second cut, and back before the
        // felling.
        if (cut.side != side) walkTo(side = cut.side);
        chop(cut.chops);
    }
    if (c.standing != side) walkTo(c.standing);
    Vec2 corner = treeCorner();
    fell();
    // The felling changes position and pivot together. If the position moves 35.6 to the right,
    // pivot.x times the width must grow by 35.6 too, or the tree would jump sideways.
    EXPECT_NEAR(treeCorner().x, corner.x, 0.01f) << "the tree must not jump when its pivot moves";
    EXPECT_NEAR(treeCorner().y, corner.y, 0.01f);
    EXPECT_EQ(verdict(), c.afterTheFall ? Verdict::None : c.verdict);

    wait(0.2f + kFrame);
    EXPECT_EQ(verdict(), c.verdict);
    EXPECT_EQ(h.log().count(c.line), 1);
    EXPECT_NEAR(turnZ("tree"), c.treeZ, 0.01f);
    EXPECT_NEAR(turnZ("GirlP/girl"), c.girlZ, 0.01f);
    bool happy = c.verdict == Verdict::Success;
    EXPECT_EQ(shows("GirlP/girl/swing/face"), !happy);
    EXPECT_EQ(shows("GirlP/girl/swing"), happy);
    if (happy) {
        EXPECT_FALSE(shows("GirlP/girl"));
    }
    // The kinds are paired with the outcomes like this: HeavyImpact for a win, HapticKind::Success
    // for a loss.
    EXPECT_EQ(pulses(happy ? HapticKind::HeavyImpact : HapticKind::Success), 1);
    // front() is evaluated only when the expectation fails, that is when there is an error to
    // print.
    EXPECT_TRUE(h.log().errors.empty()) << h.log().errors.front();
}

// The side with more chops decides: four left against two right gives 90, which misses her on the
// right. At three each the tree falls to the side she stands on, so a tie loses wherever she is,
// and only then does the verdict wait for the landing.
INSTANTIATE_TEST_SUITE_P(
    Level8, Felling,
    ::testing::Values(
        FellCase{"SixRightChopsFallOntoHer", {{Side::Right, 6}}, Side::Right, Verdict::Failure, "游戏失败！", 270, 270,
                 false},
        FellCase{"SixLeftChopsFallOntoHerOnTheLeft", {{Side::Left, 6}}, Side::Left, Verdict::Failure, "游戏失败", 90, 90,
                 false},
        FellCase{"FourLeftTwoRightFallAwayFromHer", {{Side::Left, 4}, {Side::Right, 2}}, Side::Right,
                 Verdict::Success, "游戏通过", 90, 0, false},
        FellCase{"TwoLeftFourRightFallAwayFromHerOnTheLeft", {{Side::Right, 4}, {Side::Left, 2}}, Side::Left,
                 Verdict::Success, "游戏通过", 270, 0, false},
        FellCase{"ThreeAndThreeFallOntoHerSide", {{Side::Left, 3}, {Side::Right, 3}}, Side::Right, Verdict::Failure,
                 "游戏失败！", 270, 270, true},
        FellCase{"ThreeAndThreeFallOntoHerOnTheLeft", {{Side::Right, 3}, {Side::Left, 3}}, Side::Left,
                 Verdict::Failure, "游戏失败！", 90, 90, true},
        FellCase{"ThreeAndThreeStillFallOntoHerAfterASideChange", {{Side::Right, 3}, {Side::Left, 3}}, Side::Right,
                 Verdict::Failure, "游戏失败！", 270, 270, true}),
    [](const ::testing::TestParamInfo<FellCase>& info) { return std::string(info.param.name); });

// Taps within the swing of the sixth chop schedule chops the trunk has no
// segment or pivot for: they change nothing.
class ExtraChops : public Level8Test, public ::testing::WithParamInterface<Side> {};

TEST_P(ExtraChops, PastTheListsAreIgnored) {
    Side side = GetParam();
    if (side == Side::Left) walkTo(Side::Left);
    const char* spot = side == Side::Left ? "leftPos" : "rightPos";
    float girlX = x("GirlP"), spotX = x(spot);
    Vec2 treePos = at("tree").anchoredPosition();
    chop(5);
    // The second tap comes before the sixth chop has landed, while the count is still five, so it
    // starts a seventh chop instead of felling the tree.
    play(R"([{"tap": "level/tree/trunk"}, {"tap": "level/tree/trunk"}, {"wait": 0.3}])");

    // Six steps of 17.8 make 106.8, towards the tree from either side; a seventh applied chop
    // would make it 124.6.
    float moved = side == Side::Left ? 6 * kStep : -6 * kStep;
    EXPECT_NEAR(x("GirlP"), girlX + moved, 0.01f);
    EXPECT_NEAR(x(spot), spotX + moved, 0.01f);
    EXPECT_TRUE(segmentStands(side == Side::Left ? kSegments - 1 : 0));
    EXPECT_FALSE(h.log().has("leftCount砍伐中7"));
    EXPECT_TRUE(shows("GirlP/girl"));
    EXPECT_FALSE(shows("GirlP/girl/swing"));
    EXPECT_TRUE(h.log().errors.empty()) << h.log().errors.front();

    fell();  // the seventh applied-chop count is still six: the tree falls as after six
    EXPECT_TRUE(h.log().has(side == Side::Left ? "leftCount6" : "leftCount0"));
    // Six left chops shift it (6 - 1) * 17.8 = 89; a counted seventh would have made it 106.8.
    EXPECT_FLOAT_EQ(at("tree").anchoredPosition().x, treePos.x + (side == Side::Left ? 5 * kTreeShift : 0));
    EXPECT_EQ(verdict(), Verdict::Failure);
}

INSTANTIATE_TEST_SUITE_P(Level8, ExtraChops, ::testing::Values(Side::Left, Side::Right),
                         [](const ::testing::TestParamInfo<Side>& info) {
                             return std::string(info.param == Side::Left ? "Left" : "Right");
                         });

// Released anywhere but on the other side's spot, she glides back to hers.
class Release : public Level8Test, public ::testing::WithParamInterface<Vec2> {};

TEST_P(Release, OffTheOtherSpotGlidesBackInFourTenths) {
    Vec2 home = at("rightPos").anchoredPosition();
    Vec2 to = GetParam();
    play(R"([{"drag": "level/GirlP", "to": {"at": [)" + std::to_string(to.x) + "," + std::to_string(to.y) + "]}}]");
    EXPECT_NE(at("GirlP").anchoredPosition(), home);
    EXPECT_FALSE(at("GirlP").drag()->enabled());
    EXPECT_TRUE(treeTouchable());

    // Brackets the 0.4 s glide: still away two frames before its end, home one frame after it.
    wait(0.4f - 2 * kFrame);
    EXPECT_NE(at("GirlP").anchoredPosition(), home);
    h.step(3);
    EXPECT_EQ(at("GirlP").anchoredPosition(), home);
    EXPECT_TRUE(at("GirlP").drag()->enabled());
    EXPECT_FLOAT_EQ(at("GirlP/girl").localRotation().y, 0);

    chop(1);  // still chopping from the right
    EXPECT_FALSE(segmentStands(kSegments - 1));
    EXPECT_TRUE(segmentStands(0));
}

INSTANTIATE_TEST_SUITE_P(Level8, Release,
                         ::testing::Values(Vec2{260, 150}, Vec2{0, -215}, Vec2{-40, -215}, Vec2{500, -500}));

TEST_F(Level8Test, ReleasedDuringASideChangeSheFinishesItWithoutSnappingBack) {
    play(R"([{"drag": "level/GirlP", "to": "level/leftPos"}])");
    EXPECT_FALSE(at("GirlP").drag()->enabled());  // the glide to the left is under way
    EXPECT_TRUE(treeTouchable());
    wait(0.45f);
    EXPECT_EQ(at("GirlP").anchoredPosition(), at("leftPos").anchoredPosition());
    EXPECT_TRUE(at("GirlP").drag()->enabled());
    EXPECT_FLOAT_EQ(at("GirlP/girl").localRotation().y, 180);  // facing the tree from the left

    walkTo(Side::Right);
    EXPECT_EQ(at("GirlP").anchoredPosition(), at("rightPos").anchoredPosition());
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(at("GirlP/girl").localRotation(), (engine::Vec3{0, 0, 0}));
}

TEST_F(Level8Test, TheTreeIgnoresTouchesWhileTheGirlIsDragged) {
    play(R"([{"press": "level/GirlP"}, {"move": {"at": [300, -100]}}])");
    EXPECT_FALSE(treeTouchable());

    // A second finger on the trunk during the drag chops nothing.
    engine::Node* trunk = &at("tree/trunk");
    // The middle of the rectangle, wherever the trunk's pivot lies.
    Vec2 trunkCentre = trunk->localToScreen(trunk->rectMin() + trunk->size() / 2);
    h.scene().input().pointerDown(1, trunkCentre);
    h.step();
    h.scene().input().pointerUp(1, trunkCentre);
    // Ten frames are about 0.17 s, longer than the 0.1 s a chop needs to land, so a late one would
    // be noticed.
    h.step(10);
    EXPECT_EQ(pulses(HapticKind::LightImpact), 0);
    EXPECT_TRUE(segmentStands(kSegments - 1));

    play(R"([{"release": {"at": [300, -100]}}, {"wait": 0.5}])");
    EXPECT_TRUE(treeTouchable());
    chop(1);
    EXPECT_FALSE(segmentStands(kSegments - 1));
}

}  // namespace
