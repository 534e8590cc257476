// The start screen: the coin balance, the settings button with its sliding
// vibration switch, and the sound and haptic toggles in the settings panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ui_manager.h"
#include "services/audio_manager.h"
#include "spine_support.h"
#include "ui/coin_counter.h"

using testing_support::GameHarness;
using engine::HapticKind;

namespace {

const std::string kStart = "Main/UIManager/StartUI";
const std::string kPanel = kStart + "/SettingsPanel";
constexpr float kSettle = 0.3f;  // seconds: longer than the slide

struct SwitchLook {
    float y;
    float alpha;
};

SwitchLook look(GameHarness& h, const char* name) {
    engine::Node* n = h.node(kStart + "/" + name);
    return {n->anchoredPosition().y, n->image()->color.a};
}

// Checks both halves, the inactive one included: a toggle swaps which of them is active, and the
// incoming one must already stand at the same place with the same alpha.
void expectSwitchAt(GameHarness& h, float y, float alpha) {
    for (const char* name : {"VibOn", "VibOff"}) {
        SwitchLook l = look(h, name);
        EXPECT_FLOAT_EQ(l.y, y) << name;
        EXPECT_FLOAT_EQ(l.alpha, alpha) << name;
    }
}

bool active(GameHarness& h, const char* name) { return h.node(kStart + "/" + name)->activeSelf(); }

std::string coins(GameHarness& h) { return h.node(kStart + "/Tips/TipsTxt")->text()->text; }

// The ASSERT leaves only this helper, so a caller that must stop as well wraps the call in
// ASSERT_NO_FATAL_FAILURE. The button toggles, so call this only while the panel is closed; the
// wait lets the slide finish.
void openSettings(GameHarness& h) {
    ASSERT_TRUE(h.tap(kStart + "/SetBtn"));
    h.stepSeconds(kSettle);
}

// No frame is stepped between or after the two calls, so a test that looks at the slide or at the
// counted coins has to step afterwards.
void leaveAndComeBack() {
    UIManager::Instance()->ShowGameIU();
    UIManager::Instance()->ShowStartUI();
}

}  // namespace

TEST(StartScreen, TheSettingsButtonSlidesTheSwitchInAndOut) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    h.step();
    // Out of view is y 80 with alpha 0; in view is y -180 with alpha 1.
    expectSwitchAt(h, 80, 0);

    ASSERT_TRUE(h.tap(kStart + "/SetBtn"));
    // ASSERT, not EXPECT: the next line reads element 0, which must exist.
    ASSERT_EQ(h.haptics().pulses.size(), 1u);
    EXPECT_EQ(h.haptics().pulses[0], HapticKind::LightImpact);
    h.stepSeconds(kSettle);
    expectSwitchAt(h, -180, 1);
    // A fresh install has vibration on.
    EXPECT_TRUE(active(h, "VibOn"));
    EXPECT_FALSE(active(h, "VibOff"));

    ASSERT_TRUE(h.tap(kStart + "/SetBtn"));
    EXPECT_EQ(h.haptics().pulses.size(), 2u);
    h.stepSeconds(kSettle);
    expectSwitchAt(h, 80, 0);
}

TEST(StartScreen, TheSwitchShowsTheStoredSettingWhenSlidIn) {
    // VIB is seeded before the boot, so the switch has to take its look from the store; the
    // default would show VibOn.
    GameHarness h({{"VIB", 0}});
    ASSERT_TRUE(h.boot()) << h.error();
    ASSERT_TRUE(h.tap(kStart + "/SetBtn"));
    EXPECT_TRUE(h.haptics().pulses.empty());  // vibration is off
    h.stepSeconds(kSettle);
    EXPECT_TRUE(active(h, "VibOff"));
    EXPECT_FALSE(active(h, "VibOn"));
    expectSwitchAt(h, -180, 1);
}

TEST(StartScreen, TheHiddenSwitchLiesUnderTheTopBar) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    h.step();
    // The tap lands on the bar or the settings button, never on the switch.
    ASSERT_TRUE(h.tap(kStart + "/VibOn"));
    // An absent key counts as 1, vibration on, so the check holds whether or not the boot wrote
    // one, and fails if the tap stored 0.
    EXPECT_EQ(h.store().get("VIB").value_or(1), 1);
    EXPECT_TRUE(active(h, "VibOn"));
}

TEST(StartScreen, TheSwitchPulsesByTheSettingBeforeTheToggle) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    ASSERT_TRUE(h.tap(kStart + "/SetBtn"));
    h.stepSeconds(kSettle);
    // Opening the settings has already pulsed, so the counts below are relative: switching off
    // brings them to pulses + 1, and switching on again leaves them there.
    size_t pulses = h.haptics().pulses.size();

    ASSERT_TRUE(h.tap(kStart + "/VibOn"));  // on -> off: still pulses
    EXPECT_EQ(h.haptics().pulses.size(), pulses + 1);
    EXPECT_EQ(h.store().get("VIB"), 0);
    EXPECT_TRUE(active(h, "VibOff"));
    EXPECT_FALSE(active(h, "VibOn"));

    ASSERT_TRUE(h.tap(kStart + "/VibOff"));  // off -> on: no pulse
    EXPECT_EQ(h.haptics().pulses.size(), pulses + 1);
    EXPECT_EQ(h.store().get("VIB"), 1);
    EXPECT_TRUE(active(h, "VibOn"));
    EXPECT_FALSE(active(h, "VibOff"));
    expectSwitchAt(h, -180, 1);  // toggling leaves the switch in view
}

TEST(StartScreen, ComingBackToTheScreenHidesTheSwitch) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    ASSERT_TRUE(h.tap(kStart + "/SetBtn"));
    h.stepSeconds(kSettle);
    size_t pulses = h.haptics().pulses.size();
    // The switch is in view at this point, so coming back has something to hide.
    leaveAndComeBack();
    EXPECT_EQ(h.haptics().pulses.size(), pulses + 1);  // the settings step runs, pulse included
    h.stepSeconds(kSettle);
    expectSwitchAt(h, 80, 0);
    // Hidden again: the next press slides it in.
    ASSERT_TRUE(h.tap(kStart + "/SetBtn"));
    h.stepSeconds(kSettle);
    expectSwitchAt(h, -180, 1);
}

TEST(StartScreen, TheCoinBalanceIsRefreshedOnlyWhenTheScreenIsEnabled) {
    GameHarness h({{"COIN", 40}});
    ASSERT_TRUE(h.boot()) << h.error();
    EXPECT_EQ(coins(h), "40");
    // Written straight to the store, so nothing tells the label about it. Five frames still
    // showing 40 prove that the balance is not polled.
    h.store().set("COIN", 60);
    h.step(5);
    EXPECT_EQ(coins(h), "40");
    leaveAndComeBack();
    h.stepSeconds(CoinCounter::kCountSeconds);  // it counts up to the new balance
    EXPECT_EQ(coins(h), "60");
}

TEST(StartScreen, TheSettingsPanelSlidesDownWithTheSwitchAndAwayAgain) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    h.step();
    engine::Node* panel = h.node(kPanel);
    EXPECT_FALSE(panel->activeSelf());
    ASSERT_TRUE(h.tap(kStart + "/SetBtn"));
    // Checked without waiting for the slide: the panel must be active while it moves, not only
    // once it has arrived.
    EXPECT_TRUE(panel->activeSelf());
    h.stepSeconds(kSettle);
    // The settled position is the reference for the rest of the test: closing must move the panel
    // up from it, and opening again must end exactly on it.
    engine::Vec2 shown = panel->anchoredPosition();
    // The switch sits in the panel's top row, over the panel's own picture.
    engine::Node* row = h.node(kPanel + "/VibrationRow");
    EXPECT_NEAR(row->worldPosition().y, h.node(kStart + "/VibOn")->worldPosition().y, 0.5f);
    EXPECT_LT(panel->siblingIndex(), h.node(kStart + "/VibOn")->siblingIndex());

    ASSERT_TRUE(h.tap(kStart + "/SetBtn"));
    h.step();
    // One frame into the closing, y is already above the settled value, so the panel slides away
    // instead of vanishing. It is inactive only after the longer wait.
    EXPECT_GT(panel->anchoredPosition().y, shown.y);
    h.stepSeconds(kSettle);
    EXPECT_FALSE(panel->activeSelf());
    openSettings(h);
    EXPECT_EQ(panel->anchoredPosition(), shown);
}

TEST(StartScreen, TheSoundToggleMutesTheMusicWhileItKeepsPlaying) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    h.step();
    ASSERT_NO_FATAL_FAILURE(openSettings(h));
    const auto& plays = h.audio().plays;
    // The first looping play is taken as the music. Its channel then picks it out in the volume
    // and stop records, so end() has to be ruled out before the iterator is read.
    auto music = std::find_if(plays.begin(), plays.end(), [](const auto& p) { return p.loop; });
    ASSERT_NE(music, plays.end());
    int channel = music->channel;
    engine::Image* picture = h.node(kPanel + "/SoundRow/SoundBtnBg/SoundBtn")->image();
    EXPECT_EQ(picture->sprite, "start_sound_on");

    ASSERT_TRUE(h.tap(kPanel + "/SoundRow/SoundBtnBg/SoundBtn"));
    EXPECT_FALSE(AudioManager::SoundOn());
    EXPECT_EQ(h.store().get("SoundOn"), 0);
    EXPECT_EQ(h.audio().volumes[channel], 0.0f);
    // Muting sets the volume of the running channel to 0 and does not stop it. That is why
    // switching the sound on again needs no new play, just volume 1 on the same channel.
    EXPECT_TRUE(std::find(h.audio().stopped.begin(), h.audio().stopped.end(), channel) == h.audio().stopped.end());
    EXPECT_EQ(picture->sprite, "start_sound_off");

    ASSERT_TRUE(h.tap(kPanel + "/SoundRow/SoundBtnBg/SoundBtn"));
    EXPECT_EQ(h.audio().volumes[channel], 1.0f);
    EXPECT_EQ(picture->sprite, "start_sound_on");
}

TEST(StartScreen, TheHapticsButtonShowsOnlyWhileHapticsAreOff) {
    const std::string button = kPanel + "/HapticsRow/VibratorBtnBg/VibratorBtn";
    {
        // The inner scope destroys this harness before the second one boots, so the two games do
        // not overlap.
        GameHarness h;
        ASSERT_TRUE(h.boot()) << h.error();
        ASSERT_NO_FATAL_FAILURE(openSettings(h));
        EXPECT_FALSE(h.node(kPanel + "/HapticsRow")->activeSelf());
    }
    GameHarness h({{"VibratorEnable", 0}});
    ASSERT_TRUE(h.boot()) << h.error();
    ASSERT_NO_FATAL_FAILURE(openSettings(h));
    EXPECT_TRUE(h.log().has("[VibratorManager]:VibratorEnable==False"));  // the settings button's pulse
    engine::Image* picture = h.node(button)->image();
    EXPECT_EQ(picture->sprite, "start_vib_off");
    // Cleared so that the comparison below sees this tap's pulse alone.
    h.haptics().pulses.clear();
    ASSERT_TRUE(h.tap(button));
    EXPECT_EQ(h.store().get("VibratorEnable"), 1);
    EXPECT_EQ(picture->sprite, "start_vib_on");
    // Unlike the VIB switch, turning this setting on does pulse for the same tap: VibratorEnable
    // is already 1 when the pulse is asked for.
    EXPECT_EQ(h.haptics().pulses, std::vector<HapticKind>{HapticKind::LightImpact});
    // Still there while the panel is open; gone the next time, as haptics are on.
    EXPECT_TRUE(h.node(kPanel + "/HapticsRow")->activeInHierarchy());
    ASSERT_TRUE(h.tap(kStart + "/SetBtn"));
    h.stepSeconds(kSettle);
    ASSERT_NO_FATAL_FAILURE(openSettings(h));
    EXPECT_FALSE(h.node(kPanel + "/HapticsRow")->activeSelf());
}
