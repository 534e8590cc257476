// The lights and toggles: blinking lights, the lamp frame and its patterns,
// a picture that swaps on taps and a shell that opens.
#include <string>
#include <vector>

#include "levels/prop_scene.h"
#include "props/frame_btn.h"
#include "props/frame_game.h"

namespace {

// Lamps are created in the order of the icon string, so a letter's position, the child index and
// the position in lit()'s result are the same number throughout these tests.
class LightsTest : public testing_support::PropScene {
protected:
    // A frame of lamps: icons by letter (F, B, N), every lamp off, each with its glow as first child.
    engine::Node& frame(const std::string& icons, const std::string& frameFields = "{}") {
        std::string lamps;
        for (size_t i = 0; i < icons.size(); ++i) {
            const char* icon = icons[i] == 'F' ? "Fire" : icons[i] == 'B' ? "Box" : "Num";
            // The button finds its lamp by node name, so each name has to differ within the frame.
            std::string name = "lamp" + std::to_string(i);
            // The comma goes before each entry but the first, which keeps the list valid JSON.
            // Lamps are 80 wide and 90 apart, from -500 for lamp 0 to 400 for lamp 10, so a tap at
            // one lamp's centre does not land on its neighbour.
            lamps += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "pos": [)" + std::to_string(-500 + 90 * int(i)) +
                     R"(, 0], "size": [80, 80], "image": {},
              "button": {"onClick": [{"node": ")" + name + R"(", "behaviour": "FrameBtn", "handler": "_OnClickBtn"}]},
              "behaviours": [{"type": "FrameBtn", "fields": {"isOpen": false, "Icon": ")" + icon + R"("}}],
              "children": [{"name": "glow", "image": {"touch": false}}]})";
        }
        return load(R"({"name": "frame", "size": [1080, 200], "behaviours": [{"type": "FrameGame", "fields": )" + frameFields +
                    R"(}], "children": [)" + lamps + "]}");
    }
    // Dereferences without a check, so the index must be that of an existing lamp in a node built
    // by frame().
    FrameBtn& lamp(engine::Node& f, int i) { return *f.child(i)->behaviour<FrameBtn>(); }
    // Lit lamps as a string of 0 and 1, by index.
    std::string lit(engine::Node& f) {
        // Besides building the string, each call checks every glow against its lamp, so each
        // comparison made with lit() covers the pictures too.
        std::string out;
        for (int i = 0; i < f.childCount(); ++i) {
            out += lamp(f, i).isOpen ? '1' : '0';
            EXPECT_EQ(f.child(i)->child(0)->image()->enabled(), lamp(f, i).isOpen) << "the glow shows the lamp's state";
        }
        return out;
    }
    // Sets the lamps directly and runs no frame in between, so the frame's behaviour meets the
    // whole combination at once. Taps would run two frames each and let it see the partial
    // combinations on the way.
    void light(engine::Node& f, std::initializer_list<int> which) {
        for (int i : which) lamp(f, i).SetOpen(true);
    }
};

constexpr const char* kIcons = "FFFBBBNNNNN";  // fires 0-2, boxes 3-5, numbers 6-10

TEST_F(LightsTest, BlingFlipsEveryLightEachInterval) {
    engine::Node& b = load(R"({"name": "bling", "behaviours": [{"type": "Bling", "fields": {"timer2": 0.5}}],
      "children": [{"image": {}}, {"image": {"enabled": false}}, {"image": {}}, {"image": {"enabled": false}}, {"image": {}}]})");
    auto shown = [&] {
        std::string s;
        for (int i = 0; i < 5; ++i) s += b.child(i)->image()->enabled() ? '1' : '0';
        return s;
    };
    // One frame has passed before the waits begin, so the checks fall at about 0.22, 0.62 and 0.77
    // s. With flips due at 0.2 and 0.7 s, the middle check lies between them and the last just
    // after the second.
    frames(1);
    EXPECT_EQ(shown(), "10101");
    seconds(0.2f);  // the first flip comes after the default 0.2 s
    EXPECT_EQ(shown(), "01010");
    seconds(0.4f);
    EXPECT_EQ(shown(), "01010");
    seconds(0.15f);  // then every 0.5 s
    EXPECT_EQ(shown(), "10101");
    EXPECT_TRUE(tp.log.errors.empty());
}

TEST_F(LightsTest, BlingWantsFiveLights) {
    load(R"({"name": "bling", "behaviours": [{"type": "Bling"}], "children": [{"image": {}}, {"image": {}}]})");
    // No frame has run yet: the wrong number of lights has to be reported during loading.
    ASSERT_EQ(tp.log.errors.size(), 1u);
    EXPECT_NE(tp.log.errors[0].find("exactly 5"), std::string::npos);
}

TEST_F(LightsTest, ALampShowsItsGlowWhileOpenAndATapSwitchesIt) {
    engine::Node& f = frame(kIcons);
    frames(1);
    EXPECT_EQ(lit(f), "00000000000") << "isOpen from the template, glow to match";
    // Lamp 6 is a number, and one lit number alone sets off no pattern, so only the tapped lamp
    // changes.
    tap(*f.child(6));
    EXPECT_EQ(lit(f), "00000010000");
    tap(*f.child(6));
    EXPECT_EQ(lit(f), "00000000000");
}

TEST_F(LightsTest, TwoNumbersAndOneFireFlipEveryBox) {
    engine::Node& f = frame(kIcons);
    frames(1);
    // Two numbers (6, 7) and one fire (0). The flip then lights boxes 3 to 5, and three lit boxes
    // no longer fit the pattern, which is why it does not repeat on the next frame.
    light(f, {6, 7, 0});
    frames(1);
    EXPECT_EQ(lit(f), "10011111000") << "the boxes came on";
    frames(5);
    EXPECT_EQ(lit(f), "10011111000") << "with boxes lit the pattern is gone: no more flips";
    // Off again by hand: the pattern is back and flips them once more.
    for (int i : {3, 4, 5}) tap(*f.child(i));
    // The first two taps leave two boxes and then one lit, which matches nothing here. The third
    // leaves none, so the pattern holds again and the boxes are flipped back on within that tap's
    // own frames.
    EXPECT_EQ(lit(f), "10011111000");
}

TEST_F(LightsTest, TwoNumbersAndOneBoxChaseTheLightForFourSecondsOnceAllowed) {
    engine::Node& held = frame(kIcons);  // isOneBoxTwoNum starts true: no chase
    frames(1);
    // Two numbers (6, 7) and one box (3), the same lamps as for the second frame below, so the
    // field is the only difference between the two.
    light(held, {6, 7, 3});
    seconds(1);
    EXPECT_EQ(lit(held), "00010011000");
    EXPECT_FALSE(held.behaviour<FrameGame>()->isOpenPaoMaDeng);

    engine::Node& f = frame(kIcons, R"({"isOneBoxTwoNum": false})");
    frames(1);
    light(f, {6, 7, 3});
    frames(1);  // the chase's first step at once: lamp 0 lights, its predecessor (lamp 9) goes out
    EXPECT_TRUE(f.behaviour<FrameGame>()->isOpenPaoMaDeng);
    EXPECT_EQ(lit(f), "10010011000");
    // The waits land on either side of each deadline. Counted from the first step, the checks come
    // at 0.95, 1.05, 1.55 and 4.05 s, around steps due at 1 and 1.5 s and the stop at 4 s.
    seconds(0.95f);
    EXPECT_EQ(lit(f), "10010011000");
    seconds(0.1f);  // one second to the next step: lamp 1 takes lamp 0's light
    EXPECT_EQ(lit(f), "01010011000");
    seconds(0.5f);  // half a second to the next
    EXPECT_EQ(lit(f), "00110011000");
    seconds(2.5f);  // 4 s after it began, it stops
    EXPECT_FALSE(f.behaviour<FrameGame>()->isOpenPaoMaDeng);
    // Which lamps are left lit is not spelled out; the check is that the picture holds still for
    // two more seconds.
    std::string stopped = lit(f);
    seconds(2);
    EXPECT_EQ(lit(f), stopped);
}

TEST_F(LightsTest, TwoNumbersOneBoxAndTwoFiresFlashTheLampsInTurnForFourSeconds) {
    engine::Node& f = frame(kIcons);
    frames(1);
    // Two numbers, one box and two fires light up as 11010011000. The first flash puts fire 0 out,
    // so the lit lamps no longer match the combination, yet the flashing has to carry on until its
    // time is over.
    light(f, {6, 7, 3, 0, 1});
    frames(1);
    EXPECT_TRUE(f.behaviour<FrameGame>()->isTowFireTwoNumOneBox);
    EXPECT_EQ(lit(f), "01010011000") << "lamp 0 flipped off at once";
    seconds(1.05f);
    EXPECT_EQ(lit(f), "00010011000") << "then lamp 1, a second later";
    // Brings the total to 4.25 s, just past the four seconds.
    seconds(3.2f);
    EXPECT_FALSE(f.behaviour<FrameGame>()->isTowFireTwoNumOneBox);
}

TEST_F(LightsTest, ATemplateThatSetsTheChaseStartsIt) {
    engine::Node& f = frame(kIcons, R"({"isOpenPaoMaDeng": true})");
    frames(1);
    // No lamp was lit beforehand, so the single 1 is the chase's own light, and its first step
    // comes on the first frame.
    EXPECT_EQ(lit(f), "10000000000");
    seconds(1.05f);
    EXPECT_EQ(lit(f), "01000000000");
    // Five times the four seconds after which a chase begun by a lamp combination ends.
    seconds(20);
    EXPECT_TRUE(f.behaviour<FrameGame>()->isOpenPaoMaDeng) << "nothing stops a chase the template set";
}

TEST_F(LightsTest, AFrameWantsElevenLamps) {
    frame("FBNN");
    ASSERT_EQ(tp.log.errors.size(), 1u);
    EXPECT_NE(tp.log.errors[0].find("exactly 11"), std::string::npos);
    // Nothing is compared afterwards: the test passes if these frames run through with only four
    // lamps present.
    frames(3);  // counts and chases skip what is not there
}

TEST_F(LightsTest, ClickChangeImgSwapsItsTwoPicturesWithAPulse) {
    // The template has the pictures the wrong way round, a off and b on, so the first check can
    // only hold if the behaviour sets them itself at start.
    engine::Node& n = load(R"({"name": "swap", "size": [200, 200], "image": {}, "button": {},
      "behaviours": [{"type": "ClickChangeImg"}],
      "children": [{"name": "a", "image": {"enabled": false}}, {"name": "b", "image": {}}]})");
    auto shown = [&] { return std::make_pair(n.child(0)->image()->enabled(), n.child(1)->image()->enabled()); };
    frames(1);
    EXPECT_EQ(shown(), std::make_pair(true, false)) << "the first shows at start, whatever the template said";
    tap(n);
    EXPECT_EQ(shown(), std::make_pair(false, true));
    tap(n);
    EXPECT_EQ(shown(), std::make_pair(true, false));
    // One pulse for each of the two taps, and none for setting the pictures at start.
    EXPECT_EQ(pulses(engine::HapticKind::LightImpact), 2);
}

TEST_F(LightsTest, AShellOpensToShowItsPearlsAndThePearlOutsideStaysShown) {
    // Every picture in the shell starts enabled and both pearl pictures outside it start disabled.
    // The first checks thus show the shell closing itself at start, and the later ones show the
    // tap revealing the outer pearl together with its child.
    engine::Node& root = load(R"({"name": "beach", "size": [1080, 600], "children": [
      {"name": "shell", "size": [200, 200], "image": {}, "button": {},
       "behaviours": [{"type": "ClickShell", "fields": {"pearl": "bigPearl"}}],
       "children": [{"name": "sand", "image": {"touch": false}},
                    {"name": "closed", "image": {"touch": false}},
                    {"name": "open", "image": {"touch": false}, "children": [{"name": "inside", "image": {"touch": false}}]}]},
      {"name": "bigPearl", "pos": [300, 0], "image": {"enabled": false}, "children": [{"name": "shine", "image": {"enabled": false}}]}]})");
    engine::Node& shell = *root.find("shell");
    auto on = [&](const char* path) { return root.findPath(path)->image()->enabled(); };
    frames(1);
    EXPECT_TRUE(on("shell/closed"));
    EXPECT_FALSE(on("shell/open"));
    EXPECT_FALSE(on("shell/open/inside"));
    tap(shell);
    EXPECT_FALSE(on("shell/closed"));
    EXPECT_TRUE(on("shell/open"));
    EXPECT_TRUE(on("shell/open/inside"));
    EXPECT_TRUE(on("bigPearl"));
    EXPECT_TRUE(on("bigPearl/shine"));
    // Closing hides the pearl nested under "open" again, while the one named by the pearl field
    // keeps its picture.
    tap(shell);
    EXPECT_TRUE(on("shell/closed"));
    EXPECT_FALSE(on("shell/open"));
    EXPECT_FALSE(on("shell/open/inside"));
    EXPECT_TRUE(on("bigPearl")) << "a pearl once found stays";
    EXPECT_TRUE(on("bigPearl/shine"));
    // The first child belongs to neither state, so it must come through the opening and the
    // closing unchanged.
    EXPECT_TRUE(on("shell/sand"));
}

}  // namespace
