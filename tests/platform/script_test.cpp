/*
 * Plays small JSON scripts against a scene of touch targets and checks what the nodes receive, how
 * many frames each step takes and how a failure is worded. A script goes through the player's
 * parse first, which refuses malformed steps, and then through the host's play, which runs frames
 * until the script finishes or fails. The fixture's listeners count clicks, drags, swipes and
 * pinches, while a probe records the input of each frame. The later tests use their own scenes for
 * parsing, for dates and for loading from a file. Frame counts assume 60 frames a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/host/fixed_date_clock.h"
#include "platform/host/headless_host.h"
#include "platform/host/script.h"
#include "support/test_platform.h"
#include "temp_dir.h"

namespace {

using engine::Gesture;
using engine::Node;
using engine::SwipeDirection;
using engine::Vec2;

// What the game sees: focus reports, and each frame's keys, tilt and touches.
struct Probe : engine::Behaviour {
    // One frame's input, copied out while the frame runs. The scene's input changes from frame to
    // frame, so afterwards only its last state could be read.
    struct Seen {
        bool k = false;
        engine::Vec3 tilt;
        int touches = 0;
    };
    std::vector<bool> focus;
    std::vector<Seen> frames;
    void onFocus(bool focused) override { focus.push_back(focused); }
    // Adds one entry for each frame, so a position in the list serves as a frame number. Tests
    // count back from the end, as the list already holds frames from the setup.
    void onFrame() override {
        const engine::Input& in = node().scene().input();
        frames.push_back({in.keyPressed("k"), in.acceleration(), in.touchCount()});
    }
};

// A small scene of touch targets, one per gesture kind.
class ScriptTest : public ::testing::Test {
protected:
    // Builds the whole scene before running one frame. The targets are placed apart except for the
    // pair that is meant to overlap, so a touch at a node's centre reaches that node alone.
    void SetUp() override {
        Node& root = host.scene().root();
        panel = &target(root, "Panel", {0, 600}, {300, 120});
        panel->addButton().onClick.add(nullptr, [this] { ++clicks; });

        handle = &target(root, "Handle", {0, -600}, {160, 160});
        auto& drag = handle->addDrag();
        drag.onDragStart.add(nullptr, [this](const engine::Value&) { ++dragStarts; });
        drag.onDrag.add(nullptr, [this](const engine::Value&) { ++dragSteps; });
        drag.onDragEnd.add(nullptr, [this](const engine::Value&) { ++dragEnds; });

        target(root, "Swiper", {300, 0}, {300, 300}).addSwipe().onSwipe.add(nullptr, [this](const engine::Value& v) {
            swipes.push_back(std::get<Gesture>(v).direction);
        });
        target(root, "Pinchy", {-300, 0}, {300, 300}).addPinch().onPinch.add(nullptr, [this](const engine::Value& v) {
            pinched += std::get<engine::Pinch>(v).delta;
        });

        // The button is there but the node is switched off, so a step naming it must fail for
        // being inactive and not for being absent.
        Node& hidden = target(root, "Hidden", {0, 300}, {100, 100});
        hidden.addButton();
        hidden.setActive(false);
        // Both nodes share a centre, and the 300 x 300 cover hides all of the 200 x 200 node, so a
        // touch at the centre can only land on the cover.
        target(root, "Under", {300, 600}, {200, 200}).addButton();
        target(root, "Cover", {300, 600}, {300, 300});  // a later sibling: drawn on top
        // The image stays visible but lets touches through, and no other target lies beneath it,
        // which gives the case of a touch that lands on nothing.
        target(root, "Ghost", {-300, 600}, {200, 200}).image()->touchTarget = false;

        // Whatever holds the level: the player's owner says where "level/" starts.
        stage = &root.createChild("Stage");
        // The child is called "level7" while scripts write "level/Door", which shows that "level/"
        // stands for whatever node the lookup returns and not for a node's name.
        Node& level = stage->createChild("level7");
        target(level, "Door", {0, 300}, {200, 200}).addButton().onClick.add(nullptr, [this] { ++doorClicks; });

        probe = &root.addBehaviour<Probe>();
        host.frame();  // behaviours started, layout done
    }

    // Creates a node that touches can land on. The image is what catches them, which is why Ghost
    // above only needs its image's flag turned off.
    Node& target(Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
        Node& n = parent.createChild(name);
        n.setAnchoredPosition(pos);
        n.setSize(size);
        n.addImage();
        return n;
    }

    // Loads and plays a script; false when it failed.
    bool play(const std::string& json) {
        std::string error;
        EXPECT_TRUE(player.parse(json, &error)) << error;
        // The host's result tells whether the script ran to its end. A script that stopped leaves
        // its reason in the player's failure(), which the tests read afterwards.
        return host.play(player);
    }

    testing_support::TestPlatform tp;
    // The player below is built from this host's scene, so the host has to be declared first;
    // members are created in this order and destroyed in reverse.
    platform::HeadlessHost host{tp.platform()};
    Node* stage = nullptr;
    // Looks the level up at the moment it is called, because the stage is still null when this
    // member is built. Children already marked for destruction are passed over, so a dying level
    // is not found, and null means that no level is being played.
    platform::ScriptPlayer player{host.scene(), [this]() -> Node* {
        for (int i = 0; i < stage->childCount(); ++i)
            if (!stage->child(i)->markedForDestroy()) return stage->child(i);
        return nullptr;
    }};
    Node *panel = nullptr, *handle = nullptr;
    Probe* probe = nullptr;
    int clicks = 0, doorClicks = 0, dragStarts = 0, dragSteps = 0, dragEnds = 0;
    std::vector<SwipeDirection> swipes;
    float pinched = 0;
};

// Each tap takes one frame to press and one to release, so two taps make 4 frames.
TEST_F(ScriptTest, TapClicksTheNodeInTwoFrames) {
    int before = host.scene().frameCount();
    ASSERT_TRUE(play(R"([{"tap": "Panel"}, {"tap": "level/Door"}])")) << player.failure();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doorClicks, 1);
    EXPECT_EQ(host.scene().frameCount() - before, 4);
    EXPECT_TRUE(player.finished());
}

// A quarter of a second is 0.25 x 60 = 15 frames of movement, with one more at either end for the
// press and the release.
TEST_F(ScriptTest, DragMovesTheHandleToItsDestinationOverTheGivenTime) {
    int before = host.scene().frameCount();
    ASSERT_TRUE(play(R"([{"drag": "Handle", "to": {"at": [200, -300]}, "seconds": 0.25}])")) << player.failure();
    EXPECT_EQ(host.scene().frameCount() - before, 15 + 2);  // press, 15 moves, release
    EXPECT_EQ(dragStarts, 1);
    EXPECT_GE(dragSteps, 14);
    EXPECT_EQ(dragEnds, 1);
    // The handle started at (0, -600), so it has travelled both across and up. The half unit of
    // tolerance allows for rounding between canvas and screen positions.
    EXPECT_NEAR(handle->anchoredPosition().x, 200, 0.5);
    EXPECT_NEAR(handle->anchoredPosition().y, -300, 0.5);
    EXPECT_EQ(clicks, 0);
}

// The same gesture made of single steps. The handle is first moved 40 units up and then to the
// panel, whose centre is at y = 600, and that is where it must end.
TEST_F(ScriptTest, PressMoveAndReleaseMakeTheSameDrag) {
    ASSERT_TRUE(play(R"([{"press": "Handle"}, {"move": {"at": [0, -560]}}, {"move": "Panel"}, {"release": "Panel"}])"))
        << player.failure();
    EXPECT_EQ(dragStarts, 1);
    EXPECT_EQ(dragEnds, 1);
    EXPECT_NEAR(handle->anchoredPosition().y, 600, 0.5);
    EXPECT_EQ(clicks, 0);  // the press began on the handle
}

TEST_F(ScriptTest, SwipeReportsEachDirection) {
    const std::vector<std::pair<const char*, SwipeDirection>> cases{
        {"Up", SwipeDirection::Up},         {"Down", SwipeDirection::Down},         {"Left", SwipeDirection::Left},
        {"Right", SwipeDirection::Right},   {"UpLeft", SwipeDirection::UpLeft},     {"UpRight", SwipeDirection::UpRight},
        {"DownLeft", SwipeDirection::DownLeft}, {"DownRight", SwipeDirection::DownRight},
    };
    for (auto& [name, direction] : cases) {
        // The list belongs to the fixture and grows with each swipe, so it is emptied to make the
        // count of one hold for this case alone.
        swipes.clear();
        ASSERT_TRUE(play(std::string(R"([{"swipe": "Swiper", "direction": ")") + name + R"("}])")) << player.failure();
        ASSERT_EQ(swipes.size(), 1u) << name;
        EXPECT_EQ(swipes[0], direction) << name;
    }
}

TEST_F(ScriptTest, PinchReportsItsDeltaBothWays) {
    // The last delta is larger than the 300 units the target measures across, so a pinch must
    // still report its full amount when the target is smaller than the movement.
    for (float delta : {120.0f, -150.0f, -400.0f}) {
        pinched = 0;
        // The handler adds up the deltas it is given, so the check holds however many frames the
        // pinch is spread over. std::to_string writes 120 as "120.000000", which is a valid JSON
        // number.
        ASSERT_TRUE(play(R"([{"pinch": "Pinchy", "delta": )" + std::to_string(delta) + "}]")) << player.failure();
        EXPECT_NEAR(pinched, delta, 0.5) << delta;
    }
}

TEST_F(ScriptTest, TiltFocusAndWait) {
    int before = host.scene().frameCount();
    ASSERT_TRUE(play(R"({"steps": [{"tilt": [0.5, -1, 0]}, {"focus": false}, {"wait": 0.5}, {"focus": true}, {"wait": 0}]})"))
        << player.failure();
    EXPECT_EQ(host.scene().input().acceleration(), (engine::Vec3{0.5f, -1, 0}));
    EXPECT_EQ(probe->focus, (std::vector<bool>{false, true}));
    // The terms follow the steps: one frame for the tilt, one for each change of focus and 0.5 x
    // 60 = 30 for the wait. A wait of 0 adds no frame.
    EXPECT_EQ(host.scene().frameCount() - before, 1 + 1 + 30 + 1);
}

// A step that cannot be played stops the script there, naming it, and injects nothing.
TEST_F(ScriptTest, StepsThatCannotTakeTheTouchStopTheScript) {
    struct Case {
        const char* step;
        const char* reason;
    };
    // The steps are written without spaces because the failure quotes the step in compact form,
    // and the check below compares that text exactly.
    const std::vector<Case> cases{
        {R"({"tap":"Panel/Nope"})", "no node \"Panel/Nope\""},
        {R"({"tap":"Hidden"})", "\"Hidden\" is inactive"},
        {R"({"tap":"Under"})", "\"Under\" cannot take the touch: at its centre it lands on \"Cover\""},
        {R"({"press":"Ghost"})", "\"Ghost\" cannot take the touch: at its centre it lands on nothing that takes touches"},
        {R"({"drag":"Handle","to":"Hidden"})", "\"Hidden\" is inactive"},
        {R"({"swipe":"level/Window","direction":"Up"})", "no node \"level/Window\""},
    };
    for (auto& c : cases) {
        std::string error;
        // The bad step stands between a wait and a good tap. The wait makes it step 2, as steps
        // count from 1, and the tap would raise the click count if the script went on.
        ASSERT_TRUE(player.parse(std::string(R"([{"wait":0.1},)") + c.step + R"(,{"tap":"Panel"}])", &error)) << error;
        EXPECT_FALSE(host.play(player));
        EXPECT_TRUE(player.failed());
        // A failed script also counts as finished, so finished() alone does not mean success.
        EXPECT_TRUE(player.finished());
        EXPECT_EQ(player.failure(), std::string("step 2 ") + c.step + ": " + c.reason);
        EXPECT_EQ(clicks, 0);
        // In the drag case the handle itself could take the press. That no drag starts shows that
        // the destination is checked before the finger goes down.
        EXPECT_EQ(dragStarts, 0);
    }
}

// There are two ways to have no level, each with its own message: the lookup returns null because
// the level was destroyed, or the player was built with no lookup at all.
TEST_F(ScriptTest, LevelPathsNeedALevelBeingPlayed) {
    engine::destroy(stage->child(0));
    host.frame();
    EXPECT_FALSE(play(R"([{"tap": "level/Door"}])"));
    EXPECT_EQ(player.failure(), R"(step 1 {"tap":"level/Door"}: no level is being played)");

    platform::ScriptPlayer withoutLookup(host.scene());
    // The error pointer may be null when the caller does not need the reason. A "level/" path is
    // accepted here, since paths are resolved only when their step is played.
    ASSERT_TRUE(withoutLookup.parse(R"([{"tap": "level/Door"}])", nullptr));
    EXPECT_FALSE(host.play(withoutLookup));
    EXPECT_EQ(withoutLookup.failure(),
              R"(step 1 {"tap":"level/Door"}: this script player finds no level for "level/" paths)");
}

TEST_F(ScriptTest, TimesAndEveryRepeatATap) {
    int before = host.scene().frameCount();
    ASSERT_TRUE(play(R"([{"tap": "Panel", "times": 4, "every": 0.2}])")) << player.failure();
    EXPECT_EQ(clicks, 4);
    // An interval of 0.2 s is 12 frames from press to press. Four taps have three intervals, and
    // the last tap needs its own 2 frames, which makes 38.
    EXPECT_EQ(host.scene().frameCount() - before, 3 * 12 + 2) << "presses 12 frames apart, the last one released";

    // Each tap finds its node again, so one that goes away stops the step there.
    clicks = 0;
    // This listener joins the counter added in SetUp and runs after it, so at the second click it
    // already reads 2 and hides the panel before the third tap.
    panel->button()->onClick.add(nullptr, [this] {
        if (clicks == 2) panel->setActive(false);
    });
    EXPECT_FALSE(play(R"([{"tap": "Panel", "times": 4}])"));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(player.failure(), R"(step 1 {"tap":"Panel","times":4}: tap 3 of 4: "Panel" is inactive)");
}

// One finger holds and drags the handle while the other taps the panel, as
// a door held open while a button is pressed.
TEST_F(ScriptTest, AHeldFingerStaysDownWhileTheOtherTaps) {
    // The value -1 means that no click came, which sets it apart from 0, a click made while no
    // drag had ended.
    int endsAtTheClick = -1;
    panel->button()->onClick.add(nullptr, [&] { endsAtTheClick = dragEnds; });
    ASSERT_TRUE(play(R"([{"hold": "Handle", "to": {"at": [0, -500]}, "seconds": 0.2}, {"tap": "Panel"},
                          {"wait": 0.1}, {"lift": "Handle"}, {"wait": 0.1}])"))
        << player.failure();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(endsAtTheClick, 0) << "the drag was still under way";
    EXPECT_EQ(dragStarts, 1);
    EXPECT_EQ(dragEnds, 1);
    EXPECT_NEAR(handle->anchoredPosition().y, -500, 0.5);
    int most = 0;
    for (auto& f : probe->frames) most = std::max(most, f.touches);
    // The probe's frames show that both fingers were down in the same frame. Two touches one after
    // the other would give a highest count of 1.
    EXPECT_EQ(most, 2);
    EXPECT_EQ(probe->frames.back().touches, 0);

    // A hold without "to" only presses; a lift lets go where the finger is,
    // even once its node is gone.
    ASSERT_TRUE(play(R"([{"hold": {"at": [0, -500]}}, {"hold": "Panel"}, {"lift": {"at": [0, -500]}}, {"wait": 0.05},
                          {"lift": "Panel"}])"))
        << player.failure();
    EXPECT_EQ(clicks, 2) << "the panel's own finger clicks it when it lifts";
    // The new finger pressed the handle where the first drag had left it but never moved, so the
    // count stays at the one drag from before.
    EXPECT_EQ(dragStarts, 1);
    EXPECT_EQ(host.scene().input().touchCount(), 0);
}

// A letter key shows up as pressed in a single frame, whereas an arrow key tilts the device for as
// long as it is held.
TEST_F(ScriptTest, KeysArePressesAndArrowKeysTiltWhileHeld) {
    ASSERT_TRUE(play(R"([{"key": "K"}, {"wait": 0.05}, {"key": "Left", "seconds": 0.1}, {"wait": 0.05}])"))
        << player.failure();
    std::vector<int> pressed, tilted;
    for (size_t i = 0; i < probe->frames.size(); ++i) {
        if (probe->frames[i].k) pressed.push_back(static_cast<int>(i));
        if (probe->frames[i].tilt == engine::Vec3{-1, 0, 0}) tilted.push_back(static_cast<int>(i));
    }
    // Counted back from the end: 1 frame for "K", 3 for the wait, 6 for the held arrow, 1 to let
    // go and 3 for the last wait, 14 in all. The tilt thus covers first + 4 to first + 9.
    const int first = static_cast<int>(probe->frames.size()) - (1 + 3 + 6 + 1 + 3);
    EXPECT_EQ(pressed, std::vector<int>{first}) << "\"K\" is the key \"k\", pressed for one frame";
    EXPECT_EQ(tilted, (std::vector<int>{first + 4, first + 5, first + 6, first + 7, first + 8, first + 9}));
    EXPECT_EQ(host.scene().input().acceleration(), (engine::Vec3{0, 0, -1})) << "let go, the device lies flat";
}

// The first wait uses 24 frames and the limit allows 30, so time runs out during the second wait,
// and that is the step the message names. A wait of exactly the limit still passes.
TEST_F(ScriptTest, ATimeLimitStopsAScriptThatRunsLonger) {
    EXPECT_FALSE(play(R"({"timeLimit": 0.5, "steps": [{"wait": 0.4}, {"wait": 0.4}]})"));
    EXPECT_FLOAT_EQ(player.timeLimit(), 0.5f);
    EXPECT_EQ(player.failure(), R"(step 2 {"wait":0.4}: the script's time limit of 0.5 s has passed)");
    EXPECT_TRUE(play(R"({"timeLimit": 0.5, "steps": [{"wait": 0.5}]})")) << player.failure();
}

// The scene holds no nodes, yet "A" is never reported as missing: parsing checks the form of a
// script and which fingers are held, not whether a node exists. Each reason is a fragment,
// searched for inside the full message.
TEST(ScriptParse, BadScriptsAreRefusedWithTheStepAndTheReason) {
    testing_support::TestPlatform tp;
    engine::Scene scene(tp.platform());
    platform::ScriptPlayer player(scene);
    const std::vector<std::pair<std::string, std::string>> cases{
        {"[{]", "parse error at line 1, column 3: syntax error while parsing object key"},
        {R"({"steps": 3})", "needs a \"steps\" list"},
        {R"({"timeLimit": -1, "steps": []})", "\"timeLimit\" must lie in"},
        {R"([{"jump": "Panel"}])", "step 1 {\"jump\":\"Panel\"}: names no step kind"},
        {R"([{"wait": 1}, {"tap": "A", "press": "B"}])", "step 2 {\"tap\":\"A\",\"press\":\"B\"}: has both"},
        {R"([{"tap": "A", "seconds": 1}])", "unknown key \"seconds\" for \"tap\""},
        {R"([{"tap": ""}])", "\"tap\" must be a node path or {\"at\": [x, y]}"},
        {R"([{"press": {"at": [1]}}])", "\"at\" must be [x, y]"},
        {R"([{"drag": "A"}])", "needs \"to\""},
        {R"([{"swipe": "A", "direction": "Sideways"}])", "\"direction\" must be one of"},
        {R"([{"pinch": "A"}])", "needs \"delta\""},
        {R"([{"tilt": [0, 1]}])", "\"tilt\" must be [x, y, z] in g"},
        {R"([{"focus": "no"}])", "\"focus\" must be true or false"},
        {R"([{"wait": -2}])", "\"wait\" must lie in"},
        {R"([{"tap": "A", "times": 0}])", "\"times\" must be a whole number in 1 .. 1000"},
        {R"([{"tap": "A", "times": 2.5}])", "\"times\" must be a whole number"},
        {R"([{"tap": "A", "times": {"today": "year"}}])", "\"times\" must be a whole number or {\"today\""},
        {R"([{"tap": "A", "times": {"today": "day", "minus": 1}}])", "\"times\" must be a whole number or"},
        {R"([{"tap": "A", "times": {"today": "day", "plus": 40}}])", "\"plus\" must be a whole number in -31 .. 31"},
        {R"([{"tap": "A", "every": 0.5}])", "\"every\" needs \"times\""},
        {R"([{"tap": "A", "times": 3, "every": 0.01}])", "\"every\" must be at least 2 frames"},
        {R"([{"lift": "A"}])", "no finger holds \"A\""},
        {R"([{"hold": "A"}, {"lift": "A"}, {"lift": "A"}])", "step 3 {\"lift\":\"A\"}: no finger holds \"A\""},
        {R"([{"hold": "A"}, {"hold": "A"}])", "step 2 {\"hold\":\"A\"}: \"A\" is held already"},
        {R"([{"hold": {"at": [1, 2]}}, {"lift": {"at": [2, 1]}}])", "no finger holds {\"at\":[2,1]}"},
        {R"([{"hold": "A", "seconds": 1}])", "\"seconds\" needs \"to\""},
        {R"([{"key": ""}])", "\"key\" must be a key name"},
        {R"([{"key": 7}])", "\"key\" must be a key name"},
        {R"("tap")", "must be a list of steps"},
    };
    for (auto& [json, reason] : cases) {
        std::string error;
        EXPECT_FALSE(player.parse(json, &error)) << json;
        EXPECT_NE(error.find(reason), std::string::npos) << json << " -> " << error;
    }
    // "note" is accepted on a step although other unknown keys are refused, so a script can carry
    // remarks.
    EXPECT_TRUE(player.parse(R"([{"tap": "A", "note": "the sail"}])", nullptr));
}

// A dial set to today's date: taps counted from the device's date as each step starts.
TEST(ScriptDates, TapsCountedFromTodayFollowTheDateWhenTheStepStarts) {
    testing_support::TestPlatform tp;
    // The platform keeps a pointer to this clock, so it is declared before the host and outlives
    // it.
    platform::FixedDateClock clock({2024, 2, 29});
    engine::Platform withClock = tp.platform();
    withClock.clock = &clock;
    platform::HeadlessHost host{withClock};
    Node& dial = host.scene().root().createChild("Dial");
    dial.setSize({200, 200});
    dial.addImage();
    int clicks = 0;
    dial.addButton().onClick.add(nullptr, [&] { ++clicks; });
    host.frame();

    platform::ScriptPlayer player(host.scene());
    // The date is set after the script is parsed and before it is played. A player that worked out
    // the number of taps while parsing would use the date of the call before.
    auto play = [&](engine::LocalDate today, const std::string& script) {
        std::string error;
        EXPECT_TRUE(player.parse(script, &error)) << error;
        clock.set(today);
        clicks = 0;
        return host.play(player);
    };
    const std::string setToday = R"([{"tap": "Dial", "times": {"today": "month", "plus": -1}, "every": 0.05},
                                     {"tap": "Dial", "times": {"today": "day"}, "every": 0.05}])";
    EXPECT_TRUE(play({2024, 2, 29}, setToday)) << player.failure();
    // February is month 2, so the first step taps 2 - 1 = 1 time, and the second taps once for
    // each day up to the 29th.
    EXPECT_EQ(clicks, 1 + 29);
    EXPECT_TRUE(play({2025, 12, 31}, setToday)) << player.failure();
    EXPECT_EQ(clicks, 11 + 31);
    EXPECT_TRUE(play({2026, 1, 1}, setToday)) << player.failure();
    EXPECT_EQ(clicks, 0 + 1) << "no taps at all for January's month";
    // A count that comes out as 0 is a step with nothing to do and succeeds, although a script
    // that writes "times": 0 is refused when parsed.
    EXPECT_TRUE(play({2026, 1, 1}, R"([{"tap": "Dial", "times": {"today": "month", "plus": -1}}])"));
    EXPECT_EQ(clicks, 0);

    // January gives 1 - 2 = -1. That is known only once the date is read, so the script parses and
    // the step fails when it is played.
    EXPECT_FALSE(play({2026, 1, 5}, R"([{"tap": "Dial", "times": {"today": "month", "plus": -2}}])"));
    EXPECT_EQ(player.failure(), R"(step 1 {"tap":"Dial","times":{"today":"month","plus":-2}}: )"
                                "today's month plus -2 is -1 taps, not 0 .. 1000");
}

// Errors from a file carry its path in front, followed by the same step and reason that parse
// gives. The same player then loads a good file, so a failed load does not spoil it.
TEST(ScriptParse, LoadNamesTheFile) {
    testing_support::TestPlatform tp;
    engine::Scene scene(tp.platform());
    platform::ScriptPlayer player(scene);
    platform_tests::TempDir dir;
    std::string error;
    EXPECT_FALSE(player.load(dir.file("missing.json"), &error));
    EXPECT_EQ(error, "cannot read script " + dir.file("missing.json"));
    std::string bad = dir.write("bad.json", R"([{"wait": "soon"}])");
    EXPECT_FALSE(player.load(bad, &error));
    EXPECT_EQ(error, bad + R"(: step 1 {"wait":"soon"}: "wait" must be a number)");
    EXPECT_TRUE(player.load(dir.write("good.json", R"({"steps": [{"wait": 1}]})"), &error)) << error;
    EXPECT_EQ(player.stepCount(), 1u);
}

}  // namespace
