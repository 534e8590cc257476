// The sound service: music from the start, the stored switch muting both
// players, listeners, and the sound toggle button.
#include <gtest/gtest.h>

#include "engine/template.h"
#include "services/audio_manager.h"
#include "services/bgm_manager.h"
#include "services/sfx_manager.h"
#include "spine_support.h"

using testing_support::GameHarness;

namespace {

// The one looping play: the music.
const testing_support::RecordingAudio::Play* music(GameHarness& h) {
    // Null when nothing loops and also when two plays do, so a doubled music start fails the
    // tests. The result points into the recorded plays; take what is needed from it before more
    // are recorded.
    const testing_support::RecordingAudio::Play* found = nullptr;
    for (const auto& p : h.audio().plays)
        if (p.loop) {
            if (found) return nullptr;
            found = &p;
        }
    return found;
}

}  // namespace

TEST(Sound, MusicLoopsFromTheStartAndTheSwitchIsStored) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    auto* m = music(h);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->clip, "music_loop");
    EXPECT_EQ(h.audio().volumes[m->channel], 1.0f);
    EXPECT_TRUE(AudioManager::SoundOn());
    // The harness starts with no stored switch, so the 1 was written during the boot.
    EXPECT_EQ(h.store().get("SoundOn"), 1);
    EXPECT_TRUE(h.log().has("AudioManager:PlayBgmmusic_loop"));
}

// Muting works through the volume: the music's channel drops to 0 without being stopped, and an
// effect is still played, at volume 0. Switching back therefore needs no new play, and the count
// stays at the one effect added.
TEST(Sound, SwitchedOffBothPlayersAreSilentAndTheMusicGoesOn) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    int channel = music(h)->channel;
    size_t plays = h.audio().plays.size();
    AudioManager::Switch();
    EXPECT_FALSE(AudioManager::SoundOn());
    EXPECT_EQ(h.store().get("SoundOn"), 0);
    EXPECT_EQ(h.audio().volumes[channel], 0.0f);
    EXPECT_TRUE(h.audio().stopped.empty());
    AudioManager::PlaySFX(0);
    ASSERT_EQ(h.audio().plays.size(), plays + 1);
    EXPECT_EQ(h.audio().plays.back().clip, "tap");
    EXPECT_EQ(h.audio().plays.back().volume, 0.0f);
    EXPECT_TRUE(h.log().has("AudioManager:PlaySFXtap"));

    AudioManager::Switch();
    EXPECT_EQ(h.audio().volumes[channel], 1.0f);
    EXPECT_EQ(h.audio().plays.size(), plays + 1);  // not restarted
    EXPECT_EQ(h.store().get("SoundOn"), 1);
}

// The music play must still be there, at volume 0, so that a later switch has something to make
// audible.
TEST(Sound, AStoredOffStartsMuted) {
    GameHarness h({{"SoundOn", 0}});
    ASSERT_TRUE(h.boot()) << h.error();
    ASSERT_NE(music(h), nullptr);
    EXPECT_EQ(h.audio().volumes[music(h)->channel], 0.0f);
    EXPECT_FALSE(AudioManager::SoundOn());
}

TEST(Sound, ClipIndexesPastTheListPlayNothingAndLogNothing) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    // Taken after the boot, because the music start has already added a play and log lines.
    size_t plays = h.audio().plays.size(), lines = h.log().lines.size();
    BGMManager::PlayBgmClip(1);
    AudioManager::PlayBgm(-1);
    SFXManager::Play(3);
    AudioManager::PlaySFX(7);
    EXPECT_EQ(h.audio().plays.size(), plays);
    EXPECT_EQ(h.log().lines.size(), lines);
    // Index 2 still plays, which makes 3 the first index past the effects list.
    SFXManager::Play(2);
    EXPECT_EQ(h.audio().plays.back().clip, "failure");
}

// Each binding calls all listeners bound so far, not just the new one. Binding a gives a1, binding
// b gives a1 and b1, and the switch gives a0 and b0, in binding order.
TEST(Sound, BindEventTellsEveryListenerTheCurrentValue) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    std::vector<std::string> heard;
    AudioManager::BindEvent(nullptr, [&](bool on) { heard.push_back(std::string("a") + (on ? "1" : "0")); });
    AudioManager::BindEvent(nullptr, [&](bool on) { heard.push_back(std::string("b") + (on ? "1" : "0")); });
    AudioManager::Switch();
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "a1", "b1", "a0", "b0"}));
}

TEST(Sound, TheToggleButtonSwitchesAndShowsTheSwitch) {
    GameHarness h;
    // A button made for this test, with a different sprite for each state so the image tells which
    // one is shown.
    h.resources().files["test/sound_button.json"] = R"({
        "name": "SoundButton", "size": [200, 200], "image": {"sprite": "bulb"}, "button": {},
        "behaviours": [{"type": "SoundBtnUI", "fields": {"soundOnSprite": "bulb", "soundOffSprite": "coin"}}]})";
    ASSERT_TRUE(h.boot()) << h.error();
    std::string error;
    const engine::Template* t = h.scene().templates().load("test/sound_button.json", &error);
    ASSERT_NE(t, nullptr) << error;
    engine::Node* button = engine::instantiate(*t, h.scene().root());
    // Gives the new button a frame to start before its sprite is read and it is tapped.
    h.step();
    EXPECT_EQ(button->image()->sprite, "bulb");

    ASSERT_TRUE(h.tap("SoundButton"));
    EXPECT_FALSE(AudioManager::SoundOn());
    EXPECT_EQ(button->image()->sprite, "coin");
    EXPECT_TRUE(h.log().has("AudioManager:PlaySFXtap"));

    // Once the button is gone its listener is never called again.
    engine::destroy(button);
    h.step();
    // The tap left the sound off, so this turns it on again, with the button already removed by
    // the frame before.
    AudioManager::Switch();
    EXPECT_TRUE(AudioManager::SoundOn());
}
