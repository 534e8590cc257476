// The haptic service: both switches, the rate-limited pulse, listeners and
// the toggle button.
#include <gtest/gtest.h>

#include "engine/template.h"
#include "services/vibrator_manager.h"
#include "spine_support.h"

using testing_support::GameHarness;

TEST(Haptics, APulseNeedsBothSwitches) {
    struct Case {
        int vib, enable;
        bool pulse;
        const char* line;  // nullptr: nothing logged
    };
    // The last row fixes the order of the checks. With both switches at 0 nothing is logged, so
    // VIB is tested before VibratorEnable, and a pulse stopped by VIB leaves no trace in the log.
    const Case cases[] = {
        {1, 1, true, "[VibratorManager]:TriggerHeavyImpact"},
        {1, 0, false, "[VibratorManager]:VibratorEnable==False"},
        {0, 1, false, nullptr},
        {0, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        GameHarness h({{"VIB", c.vib}, {"VibratorEnable", c.enable}});
        ASSERT_TRUE(h.boot()) << h.error();
        // Counted after boot, so lines that the boot itself writes do not disturb the comparison
        // below.
        size_t lines = h.log().lines.size();
        VibratorManager::Trigger(HapticTypes::HeavyImpact);
        EXPECT_EQ(h.haptics().pulses.size(), c.pulse ? 1u : 0u) << c.vib << c.enable;
        if (c.pulse) {
            EXPECT_EQ(h.haptics().pulses[0], engine::HapticKind::HeavyImpact);
        }
        // Fatal on purpose: back() below is only meaningful once the expected line is known to be
        // there.
        ASSERT_EQ(h.log().lines.size(), lines + (c.line ? 1 : 0)) << c.vib << c.enable;
        if (c.line) {
            EXPECT_EQ(h.log().lines.back(), c.line);
        }
    }
}

TEST(Haptics, EveryKindPulsesAsItselfAndIsLoggedByName) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    // Indexed by enumerator value. The loop casts the same number to HapticTypes and to
    // engine::HapticKind, so both enums and this list must keep one order; 3, for example, is
    // HeavyImpact in all three.
    const char* names[] = {"Selection", "LightImpact", "MediumImpact", "HeavyImpact", "Success", "Warning", "Failure"};
    for (int k = 0; k < 7; ++k) {
        VibratorManager::Trigger(static_cast<HapticTypes>(k));
        EXPECT_EQ(h.haptics().pulses.back(), static_cast<engine::HapticKind>(k));
        EXPECT_EQ(h.log().lines.back(), std::string("[VibratorManager]:Trigger") + names[k]);
    }
}

TEST(Haptics, BeforeTheServiceIsCreatedAPulseOnlyLogs) {
    // A bare platform and a scene of one empty node replace the harness, so nothing from the
    // game's own scene creates the service. Trigger is static and must cope with that by taking
    // the switched-off path.
    testing_support::TestPlatform tp;
    tp.resources.files["empty.json"] = R"({"name": "Empty"})";
    engine::Scene scene(tp.platform());
    std::string error;
    ASSERT_TRUE(scene.boot("empty.json", &error)) << error;
    VibratorManager::Trigger(HapticTypes::LightImpact);
    EXPECT_TRUE(tp.haptics.pulses.empty());
    EXPECT_TRUE(tp.log.has("[VibratorManager]:VibratorEnable==False"));
}

TEST(Haptics, UpdateTriggerEveryFramePulsesAboutFiveTimesASecond) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    std::vector<float> at;
    for (int frame = 0; frame < 180; ++frame) {
        h.step();
        // UpdateTrigger is not asked for a result here; a grown pulse list is what marks this
        // frame as one that pulsed.
        size_t before = h.haptics().pulses.size();
        VibratorManager::UpdateTrigger(HapticTypes::LightImpact, 0.2f);
        if (h.haptics().pulses.size() > before) at.push_back(h.scene().time());
    }
    ASSERT_FALSE(at.empty());
    EXPECT_GE(at.front(), 0.2f - 1e-4f);
    EXPECT_LT(at.front(), 0.2f + 1 / 60.0f);
    // 180 frames of 1/60 s make 3 s, so at most 3 / 0.2 = 15 pulses. If rounding makes a wait last
    // 13 frames instead of 12, 180 / 13 still gives 13.
    EXPECT_GE(at.size(), 13u);
    EXPECT_LE(at.size(), 15u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 0.2f - 1e-4f);
}

TEST(Haptics, SwitchStoresAndTellsEveryListener) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    std::vector<bool> first, second;
    // Binding reports the current value at once, and to the listeners already bound as well. So
    // first hears true for its own binding, true for the second binding and false from Switch,
    // while second hears true and false.
    VibratorManager::BindEvent(nullptr, [&](bool on) { first.push_back(on); });
    VibratorManager::BindEvent(nullptr, [&](bool on) { second.push_back(on); });
    VibratorManager::Switch();
    EXPECT_FALSE(VibratorManager::VibratorEnable());
    EXPECT_EQ(h.store().get("VibratorEnable"), 0);
    EXPECT_EQ(first, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(second, (std::vector<bool>{true, false}));
}

TEST(Haptics, TheToggleButtonSwitchesAndShowsTheSwitch) {
    GameHarness h;
    h.resources().files["test/vibrator_button.json"] = R"({
        "name": "VibratorButton", "size": [200, 200], "image": {"sprite": "bulb"}, "button": {},
        "behaviours": [{"type": "VibratorBtnUI", "fields": {"vibratorOnSprite": "bulb", "vibratorOffSprite": "coin"}}]})";
    ASSERT_TRUE(h.boot()) << h.error();
    std::string error;
    const engine::Template* t = h.scene().templates().load("test/vibrator_button.json", &error);
    ASSERT_NE(t, nullptr) << error;
    engine::Node* button = engine::instantiate(*t, h.scene().root());
    // The behaviour gets a frame to run before its sprite is read.
    h.step();
    EXPECT_EQ(button->image()->sprite, "bulb");
    std::string failure;
    ASSERT_TRUE(h.play(R"([{"tap": "VibratorButton"}])", &failure)) << failure;
    EXPECT_FALSE(VibratorManager::VibratorEnable());
    EXPECT_EQ(button->image()->sprite, "coin");
    // The confirming pulse comes after the switch, so it only logs.
    EXPECT_TRUE(h.haptics().pulses.empty());
    EXPECT_TRUE(h.log().has("[VibratorManager]:VibratorEnable==False"));
    // This tap switches back on. The pulse follows the switch, so now it passes, and it is the
    // single pulse of the whole test.
    ASSERT_TRUE(h.tap("VibratorButton"));
    EXPECT_EQ(button->image()->sprite, "bulb");
    EXPECT_EQ(h.haptics().pulses, std::vector<engine::HapticKind>{engine::HapticKind::LightImpact});
}
