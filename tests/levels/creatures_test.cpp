// The creatures props: a fish that darts by chance, a patrolling shark, a
// spider on its thread and a bobbing jellyfish.
#include <set>

#include "engine/tween.h"
#include "levels/prop_scene.h"

namespace {

using engine::Vec2;

// An alias of the shared prop fixture that groups these tests under one name. Each test loads a
// small JSON scene, runs a frame before it acts or measures, and then steps time by hand.
class CreaturesTest : public testing_support::PropScene {};

// The order of the children matters to the test. The four spots are children 0 to 3, so a child
// index is also a spot number, and the body with its bubble is child 0 of the fish.
constexpr const char* kFishTemplate = R"({
  "name": "sea", "size": [1080, 1920],
  "children": [
    {"name": "spot0", "pos": [-300, 300]},
    {"name": "spot1", "pos": [300, 300]},
    {"name": "spot2", "pos": [-300, -300]},
    {"name": "spot3", "pos": [300, -300]},
    {"name": "fish", "size": [160, 100], "image": {}, "button": {},
     "behaviours": [{"type": "Fish", "fields": {"fishMovePosS": ["spot0", "spot1", "spot2", "spot3"]}}],
     "children": [{"name": "body", "image": {"touch": false},
                   "children": [{"name": "bubble", "image": {"touch": false, "enabled": false}}]}]}
  ]})";

TEST_F(CreaturesTest, AFishDartsToAChanceSpotWithItsBubbleFacingTheWayItSwims) {
    engine::Node& sea = load(kFishTemplate);
    engine::Node& fish = *sea.find("fish");
    engine::Node& body = *fish.child(0);
    frames(1);
    std::set<int> visited;
    // The spots are drawn by chance, so one dart proves little. 24 of them leave room for all four
    // to come up, which the count at the end requires.
    for (int dart = 0; dart < 24; ++dart) {
        Vec2 from = fish.anchoredPosition();
        press(screenOf(fish));
        lift(screenOf(fish));
        ASSERT_FALSE(fish.button()->enabled()) << "off while it swims";
        // This copies the generator's state. If the ignored tap drew a number, the scene's
        // generator would be one step ahead and the two next values would differ.
        engine::Random chance = scene.random();
        tap(fish);  // mid-swim: nothing, not even a draw
        EXPECT_EQ(scene.random().next(), chance.next());
        // The wait has to outlast the whole dart, because the next round's press would be ignored
        // while the button is off.
        seconds(0.4f);
        ASSERT_TRUE(fish.button()->enabled());
        int spot = -1;
        // The comparison is exact, so the fish must end precisely on a spot and not merely close
        // to it.
        for (int i = 0; i < 4; ++i)
            if (fish.anchoredPosition() == sea.child(i)->anchoredPosition()) spot = i;
        ASSERT_GE(spot, 0) << "it ends on one of its four spots";
        visited.insert(spot);
        // The bubble belongs to the top left and bottom right spots, numbers 0 and 3, whichever
        // spot the fish came from.
        bool bubble = spot == 0 || spot == 3;
        EXPECT_EQ(body.child(0)->image()->enabled(), bubble) << "spot " << spot;
        // Swimming left gives 0 degrees and anything else gives 180. From x 300 to -300 the
        // difference is 600, so 0; from -300 to 300 it is -600, so 180. A dart straight up or
        // down, or to the same spot, has difference 0 and also ends at 180.
        float facing = from.x - fish.anchoredPosition().x > 0 ? 0.0f : 180.0f;
        EXPECT_EQ(body.localRotation().y, facing) << "from " << from.x << " to spot " << spot;
    }
    EXPECT_EQ(visited.size(), 4u) << "every spot comes up";
}

TEST_F(CreaturesTest, AFishTemplateNeedsItsButtonAndBubble) {
    // This fish has neither a button nor children. Both lacks must appear in one error, so loading
    // may not stop at the first. "#0/#0" is the path to the first child of the first child, where
    // the full template keeps its bubble.
    std::string error = loadError(R"({"name": "fish", "behaviours": [{"type": "Fish", "fields": {"fishMovePosS": [""]}}]})");
    EXPECT_NE(error.find("missing  button"), std::string::npos) << error;
    EXPECT_NE(error.find("#0/#0"), std::string::npos) << error;
}

constexpr const char* kSharkTemplate = R"({
  "name": "lane", "size": [1080, 400],
  "children": [
    {"name": "shark", "pos": [-300, 0], "behaviours": [{"type": "Shark"}]},
    {"name": "turn", "pos": [300, 0]}
  ]})";

TEST_F(CreaturesTest, ASharkPatrolsAtOneOrTwiceItsSpeedAndTurnsOnceItHasCrossedAnEnd) {
    engine::Node& shark = *load(kSharkTemplate).find("shark");
    frames(1);
    // The slower speed is 50 units a second, so this is the distance covered in one frame. The
    // faster speed covers two of these.
    const float step = 50 * kFrame;
    float lowest = 0, highest = 0;
    std::set<int> speeds;
    bool turnedBack = false, turnedOn = false;
    // This is 1800 frames, or 30 seconds at 60 frames a second. Even at the slower speed the shark
    // covers 1500 units, more than the 1200 of a trip across the 600 unit lane and back.
    for (int i = 0; i < 60 * 30; ++i) {
        float before = shark.anchoredPosition().x;
        frames(1);
        float moved = std::abs(shark.anchoredPosition().x - before);
        // Rounding finds the nearest whole number of steps, and the assertion then rejects a frame
        // that moved by some fraction in between, for instance a frame cut short at an end.
        int k = static_cast<int>(std::lround(moved / step));
        ASSERT_NEAR(moved, k * step, 1e-3) << "frame " << i;
        speeds.insert(k);
        lowest = std::min(lowest, shark.anchoredPosition().x);
        highest = std::max(highest, shark.anchoredPosition().x);
        // A rotation of 0 counts as turning on again only after 180 has been seen, since the shark
        // may well start at 0.
        if (shark.localRotation().y == 180) turnedBack = true;
        if (turnedBack && shark.localRotation().y == 0) turnedOn = true;
    }
    EXPECT_EQ(speeds, (std::set<int>{1, 2}));
    EXPECT_TRUE(turnedBack && turnedOn) << "it patrolled there and back";
    // The shark turns only after it has passed the end, so the highest x lies above 300. The last
    // frame adds two steps at most, which bounds the overshoot, and the same holds mirrored at
    // -300.
    EXPECT_LT(highest, 300 + 2 * step + 1e-3) << "it overshoots by two steps at most";
    EXPECT_GT(highest, 300);
    EXPECT_GT(lowest, -300 - 2 * step - 1e-3);
    EXPECT_LT(lowest, -300);
    EXPECT_TRUE(tp.log.errors.empty());
}

TEST_F(CreaturesTest, ASharkWithoutItsMarkerSaysSo) {
    // The scene still loads without the marker. The lack is reported once in the log and not as a
    // load error.
    load(R"({"name": "lane", "children": [{"name": "shark", "behaviours": [{"type": "Shark"}]}]})");
    ASSERT_EQ(tp.log.errors.size(), 1u);
    EXPECT_NE(tp.log.errors[0].find("marker"), std::string::npos);
}

// The thread hangs from its top edge because its pivot is at y 1. With its top at 300 and a length
// of 200 it ends at 100, exactly where the body sits, and a larger height only grows downwards.
constexpr const char* kSpiderTemplate = R"({
  "name": "spider", "size": [200, 800], "button": {}, "image": {},
  "behaviours": [{"type": "Spider"}],
  "children": [
    {"name": "thread", "pos": [0, 300], "size": [6, 200], "pivot": [0.5, 1], "image": {"touch": false}},
    {"name": "body", "pos": [0, 100], "size": [120, 120], "image": {}},
    {"name": "low", "pos": [0, -250]}
  ]})";

TEST_F(CreaturesTest, ASpiderGoesDownAndUpOnAlternateTapsAndItsThreadFollows) {
    engine::Node& spider = load(kSpiderTemplate);
    engine::Node& thread = *spider.child(0);
    engine::Node& body = *spider.child(1);
    frames(1);
    tap(spider);
    seconds(0.5f);
    // The body already sits at its upper place, so the first tap shows no movement, yet it counts
    // as one of the alternating taps and gives a pulse.
    EXPECT_EQ(body.anchoredPosition().y, 100) << "the first tap glides to where it starts";
    EXPECT_EQ(pulses(engine::HapticKind::LightImpact), 1);

    tap(spider);
    // Six frames catch the body part of the way down, so the checks below see the glide itself and
    // not only its end.
    frames(6);
    float midway = body.anchoredPosition().y;
    EXPECT_LT(midway, 100);
    EXPECT_GT(midway, -250);
    EXPECT_FALSE(spider.button()->enabled());
    tap(spider);  // during the glide: no effect, no pulse
    EXPECT_NEAR(thread.size().y, 200 + (100 - body.anchoredPosition().y), 1e-3) << "the thread stretches each frame";
    seconds(0.5f);
    EXPECT_EQ(body.anchoredPosition().y, -250);
    // The body went from 100 to -250, a drop of 350, and the thread's 200 grew by the same amount.
    EXPECT_NEAR(thread.size().y, 550, 1e-3);
    EXPECT_EQ(thread.size().x, 6);
    // Three taps have been made by now but only two pulses are counted, so the one during the
    // glide gave none.
    EXPECT_EQ(pulses(engine::HapticKind::LightImpact), 2);

    tap(spider);
    seconds(0.5f);
    EXPECT_EQ(body.anchoredPosition().y, 100);
    EXPECT_NEAR(thread.size().y, 200, 1e-3);
}

TEST_F(CreaturesTest, AJellyfishSwapsItsPicturesAndBobsTenUnits) {
    engine::Node& jelly = load(R"({
      "name": "jelly", "pos": [0, 40], "behaviours": [{"type": "Jellyfish"}],
      "children": [{"name": "down", "image": {}}, {"name": "up", "image": {"enabled": false}}]})");
    // The pair holds whether the "down" picture and the "up" picture are showing, in that order.
    // Comparing both at once also catches a moment with both or neither on.
    auto shown = [&] { return std::make_pair(jelly.child(0)->image()->enabled(), jelly.child(1)->image()->enabled()); };
    frames(1);
    // The checks sit on either side of each swap. The first falls between 1.1 and 1.3 seconds, and
    // the swap back between 2.3 and 2.6. The bob is measured a second after each check that sees a
    // swap, when it has run its full 10 units.
    seconds(1.1f);
    EXPECT_EQ(shown(), std::make_pair(true, false));
    seconds(0.2f);
    EXPECT_EQ(shown(), std::make_pair(false, true));
    seconds(1.0f);
    EXPECT_NEAR(jelly.anchoredPosition().y, 50, 1e-3) << "up by 10 in a second";
    seconds(0.3f);
    EXPECT_EQ(shown(), std::make_pair(true, false));
    seconds(1.0f);
    EXPECT_NEAR(jelly.anchoredPosition().y, 40, 1e-3);
}

TEST_F(CreaturesTest, ACrabIsJustThere) {
    // The type has to be known to the loader, but it moves nothing: the position is unchanged
    // after a second and nothing is logged.
    engine::Node& c = load(R"({"name": "crab", "pos": [10, 20], "behaviours": [{"type": "crab"}]})");
    seconds(1);
    EXPECT_EQ(c.anchoredPosition(), (Vec2{10, 20}));
    EXPECT_TRUE(tp.log.errors.empty());
}

}  // namespace
