// The synthesised clips, their cache in the data folder, and the desktop's
// sound out, silent or not: channels, volumes, clips made while the game
// runs, the voices mixed into the device's buffer, and the game's sound
// switch reaching both players.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/ads/scripted_ad_network.h"
#include "platform/audio/clip_cache.h"
#include "platform/audio/synth.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_services.h"
#include "platform/sdl/audio_out.h"
#include "platform/sdl/voice_mixer.h"
#include "services/audio_manager.h"
#include "temp_dir.h"

namespace {

using namespace platform;

TEST(Synth, EveryClipIsSoundWithoutClipping) {
    for (const std::string& name : audio::clipNames()) {
        audio::Pcm pcm = audio::synthesise(name);
        ASSERT_FALSE(pcm.samples.empty()) << name;
        int peak = 0;
        // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
        for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 10000) << name << " is audible";
        EXPECT_LT(peak, 32000) << name << " leaves headroom";
        float length = pcm.seconds();
        // The loop has to be long enough not to tire the ear, while an effect must be over
        // quickly.
        if (name == "music_loop") EXPECT_TRUE(length >= 8 && length <= 16) << length;
        else EXPECT_LT(length, 2) << name;
    }
    // An unknown name gives an empty clip, which callers can test for, and not an error.
    EXPECT_TRUE(audio::synthesise("trumpet").samples.empty());
    EXPECT_EQ(audio::synthesise("tap").samples, audio::synthesise("tap").samples) << "repeatable";
}

TEST(Synth, TheMusicLoopsWithoutASeam) {
    audio::Pcm music = audio::synthesise("music_loop");
    const auto& s = music.samples;
    int steepest = 0;
    // The subtraction is done in int, so a swing across the whole 16-bit range, up to 65535, does
    // not overflow.
    for (size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
    // When the loop wraps, the first sample follows the last one. A step larger than those inside
    // the clip could be heard as a click.
    EXPECT_LE(std::abs(s.front() - s.back()), steepest) << "the jump from the end to the start is like any other step";
}

TEST(Synth, WavBytesAreAWaveFileSdlReads) {
    audio::Pcm pcm = audio::synthesise("success");
    std::vector<uint8_t> wav = audio::wavBytes(pcm);
    SDL_AudioSpec desc;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 tells SDL to close the reader itself. The reader works on wav's own memory, so wav has
    // to outlive the call.
    ASSERT_TRUE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1, &desc, &data, &length)) << SDL_GetError();
    EXPECT_EQ(desc.freq, pcm.sampleRate);
    EXPECT_EQ(desc.channels, 1);
    EXPECT_EQ(desc.format, AUDIO_S16LSB);
    // SDL counts bytes, two for each sample. This must hold before the memcmp below, which reads
    // length bytes from both buffers.
    ASSERT_EQ(length, pcm.samples.size() * 2);
    EXPECT_EQ(std::memcmp(data, pcm.samples.data(), length), 0);
    SDL_FreeWAV(data);
}

uint64_t fingerprint(const std::vector<int16_t>& samples) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the samples
    // The cast to uint16_t keeps a negative sample to its 16 bits: -1 goes in as 0xFFFF, where
    // plain sign extension would flip all the upper bits of the hash too. The multiplication wraps
    // at 64 bits, which is defined for unsigned types.
    for (int16_t s : samples) h = (h ^ static_cast<uint16_t>(s)) * 1099511628211ull;
    return h;
}

// Clips cached by one version are read back by every later start until
// kSynthVersion changes: a clip that changes without it would be stale.
TEST(Synth, TheVersionChangesWithTheClips) {
    // Stops here on a new version, before the old fingerprints are compared with the new clips.
    ASSERT_EQ(audio::kSynthVersion, 1) << "a new version: record the clips' new fingerprints below";
    const std::map<std::string, uint64_t> pinned{{"music_loop", 0x9ddbf5226ec319cbull},
                                                 {"tap", 0x5e6e0099b32076ceull},
                                                 {"success", 0xb067fded306ea8ebull},
                                                 {"failure", 0x01fc14239d9f2855ull}};
    for (const std::string& name : audio::clipNames()) {
        audio::Pcm pcm = audio::synthesise(name);
        // at throws for a name that is not in the table, so a newly added clip needs its
        // fingerprint recorded above.
        EXPECT_EQ(fingerprint(pcm.samples), pinned.at(name)) << name << " changed: raise kSynthVersion";
        // The length known by name must equal the length of the clip as made, exactly and not just
        // nearly.
        EXPECT_EQ(audio::clipSeconds(name), pcm.seconds()) << name;
    }
    EXPECT_EQ(audio::clipSeconds("trumpet"), 0);
}

TEST(ClipCache, KeepsTheClipsAsTheyAreMade) {
    platform_tests::TempDir data;
    for (const std::string& name : audio::clipNames()) {
        audio::Pcm made = audio::synthesise(name);
        // The folder starts empty, so this first call has to make the clip and write its file. The
        // same call at the end of the loop finds that file in place.
        EXPECT_EQ(audio::cachedClip(data.path(), name).samples, made.samples) << name;
        std::string file = audio::clipCacheFolder(data.path()) + "/" + name + ".wav";
        std::string bytes = platform_tests::readFile(file);
        // Reads the file directly, without cachedClip, so a bad file that was quietly made again
        // could not hide.
        auto cached = audio::readWav(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        ASSERT_TRUE(cached) << file;
        EXPECT_EQ(cached->samples, made.samples) << "the cached " << name << " is the clip made now";
        EXPECT_EQ(audio::cachedClip(data.path(), name).samples, made.samples) << name << " read back";
    }
}

TEST(ClipCache, MakesAgainWhatItCannotUse) {
    platform_tests::TempDir data;
    std::string folder = audio::clipCacheFolder(data.path());
    std::filesystem::create_directories(folder);
    // Stands for the clips of an earlier version, to be cleared away once the cache is used.
    std::filesystem::create_directories(data.path() + "/sounds/v0");
    audio::Pcm tap = audio::synthesise("tap");
    std::vector<uint8_t> wav = audio::wavBytes(tap);
    // Puts the given bytes where the cached tap belongs and asks for the clip. Getting the real
    // samples back shows that the bad file was not used.
    auto written = [&](std::vector<uint8_t> bytes) {
        data.write("sounds/v" + std::to_string(audio::kSynthVersion) + "/tap.wav", std::string(bytes.begin(), bytes.end()));
        return audio::cachedClip(data.path(), "tap").samples;
    };
    // Sixty bytes hold the header and a little sound, so the header promises more data than the
    // file has.
    EXPECT_EQ(written({wav.begin(), wav.begin() + 60}), tap.samples) << "cut short";
    std::vector<uint8_t> stereo = wav;
    // Byte 22 of a plain WAV header is the low byte of the channel count, so this claims two
    // channels.
    stereo[22] = 2;
    EXPECT_EQ(written(stereo), tap.samples) << "not our format";
    // A well-formed file of 100 samples, about 2.3 milliseconds at 44100 per second. Nothing but
    // its length gives it away.
    std::vector<uint8_t> shorter = audio::wavBytes(audio::Pcm{44100, 1, std::vector<int16_t>(100, 7)});
    EXPECT_EQ(written(shorter), tap.samples) << "a clip of another length";
    EXPECT_FALSE(std::filesystem::exists(data.path() + "/sounds/v0")) << "an older version's clips are removed";
    EXPECT_EQ(audio::cachedClip("", "tap").samples, tap.samples) << "no folder: made, not kept";
    // The untouched bytes are accepted, so the refusals above come from the changes made to them.
    EXPECT_TRUE(audio::readWav(wav));
    EXPECT_FALSE(audio::readWav({}));
}

TEST(SilentAudio, HandsOutChannelsAndKeepsTheirVolumes) {
    sdl::MixerAudio audio;  // never opened: as without a device
    int music = audio.play("music_loop", true, 1);
    int tap = audio.play("tap", false, 0.5f);
    ASSERT_GE(music, 0);
    ASSERT_GE(tap, 0);
    EXPECT_NE(music, tap);
    // A name with no clip gets -1 and takes no channel.
    EXPECT_EQ(audio.play("trumpet", false, 1), -1);
    audio.setVolume(music, 0);
    // Zero and nullopt mean different things: a silenced channel is still playing and has a
    // volume, a stopped one has none.
    EXPECT_EQ(audio.volume(music), 0.0f);
    EXPECT_EQ(audio.volume(tap), 0.5f);
    audio.stop(music);
    EXPECT_FALSE(audio.playing(music));
    EXPECT_EQ(audio.volume(music), std::nullopt);
    audio.setVolume(music, 1);  // a stopped channel is left alone
    EXPECT_FALSE(audio.playing(music));
}

std::vector<uint8_t> soundOf(const std::vector<int16_t>& samples) {
    // Takes the samples in the machine's own byte order, which is what AUDIO_S16SYS tells the
    // mixer to expect.
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
    return {bytes, bytes + samples.size() * sizeof(int16_t)};
}

// What `voices` mix into a silent buffer of `n` samples.
std::vector<int16_t> mixed(sdl::VoiceMixer& voices, size_t n) {
    std::vector<int16_t> out(n, 0);
    voices.mixInto(reinterpret_cast<uint8_t*>(out.data()), static_cast<int>(n * 2));
    return out;
}

TEST(VoiceMixer, PlaysEachVoiceAtItsVolumeLoopsAndFreesWhatEnds) {
    sdl::VoiceMixer voices(AUDIO_S16SYS);
    const auto once = soundOf({1000, -1000, 2000, -2000});
    const auto loop = soundOf({10, 20, 30});
    int a = voices.start(once, false, sdl::VoiceMixer::kMaxVolume / 2);
    int b = voices.start(loop, true, sdl::VoiceMixer::kMaxVolume);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    // At half volume the one-shot gives 500, -500, 1000, -1000, and the loop adds 10, 20, 30, 10
    // to those: 510, -480, 1030, -990. The last three samples are the loop alone.
    EXPECT_EQ(mixed(voices, 7), (std::vector<int16_t>{510, -480, 1030, -990, 20, 30, 10}))
        << "the one-shot at half volume and the loop wrapping round";
    EXPECT_FALSE(voices.playing(a)) << "a one-shot that ended is free";
    EXPECT_TRUE(voices.playing(b));
    // Seven samples are two rounds of three and one more, so the loop resumes at its second
    // sample.
    EXPECT_EQ(mixed(voices, 2), (std::vector<int16_t>{20, 30})) << "the loop goes on where it was";
    voices.setVolume(b, 0);
    // A muted voice still moves forward and stays busy until it is stopped.
    EXPECT_EQ(mixed(voices, 2), (std::vector<int16_t>{0, 0}));
    voices.stop(b);
    EXPECT_FALSE(voices.playing(b));
    EXPECT_EQ(voices.start(loop, false, 999), a) << "the first free voice is used again";
}

TEST(VoiceMixer, ClipsWhatAddsUpPastTheLoudestSampleAndRunsOutOfVoices) {
    sdl::VoiceMixer voices(AUDIO_S16SYS);
    const auto loud = soundOf({30000, -30000});
    const auto nothing = soundOf({});
    for (int i = 0; i < sdl::VoiceMixer::kVoices; ++i) ASSERT_EQ(voices.start(loud, false, sdl::VoiceMixer::kMaxVolume), i);
    EXPECT_EQ(voices.start(loud, false, sdl::VoiceMixer::kMaxVolume), -1) << "every voice is busy";
    // Two voices alone would add up to 60000, past what 16 bits hold, so the sum must be held at
    // the limits instead of wrapping to the other sign. The third sample is 0 because the clips
    // are two samples long, and their end frees the voices for the start below.
    EXPECT_EQ(mixed(voices, 3), (std::vector<int16_t>{32767, -32768, 0}));
    // A loop without samples has nothing to wrap round to, so the mixer has to end it instead of
    // looking for a next sample forever.
    int empty = voices.start(nothing, true, sdl::VoiceMixer::kMaxVolume);
    ASSERT_GE(empty, 0);
    EXPECT_EQ(mixed(voices, 2), (std::vector<int16_t>{0, 0})) << "an empty loop mixes nothing and ends";
    EXPECT_FALSE(voices.playing(empty));
}

// SDL's dummy driver: a device that plays into nothing, so the mixer runs.
class DummyDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio starts, so it has to be set before open; TearDown
        // removes it so that later tests do not inherit the dummy driver.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        ASSERT_TRUE(audio.open(&why)) << why;
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
    // Declared before audio, which is given its path and is destroyed first, so the folder is
    // still there while audio shuts down.
    platform_tests::TempDir data;
    sdl::MixerAudio audio{data.path()};
};

TEST_F(DummyDeviceTest, ALoopAskedForEarlyStartsOnceItsClipIsMade) {
    int music = audio.play("music_loop", true, 0.5f);
    int early = audio.play("tap", false, 1);
    ASSERT_GE(music, 0);
    ASSERT_GE(early, 0);
    // A channel is handed out at once and counts as playing while its clip is still being made;
    // heard turns true when sound really starts.
    EXPECT_TRUE(audio.playing(music));
    audio.waitForClips();
    EXPECT_TRUE(audio.heard(music)) << "the loop starts when its clip is ready";
    EXPECT_EQ(audio.volume(music), 0.5f);
    EXPECT_FALSE(audio.heard(early)) << "an effect from before is not played late";
    int tap = audio.play("tap", false, 1);
    EXPECT_TRUE(audio.heard(tap));
    for (const std::string& name : audio::clipNames()) {
        EXPECT_TRUE(audio.clipReady(name)) << name;
        EXPECT_TRUE(std::filesystem::exists(audio::clipCacheFolder(data.path()) + "/" + name + ".wav")) << name;
    }
}

TEST_F(DummyDeviceTest, AStoppedLoopDoesNotStartLater) {
    int music = audio.play("music_loop", true, 1);
    // The stop may come before the clip exists, so it must also cancel the start that is waiting
    // for it.
    audio.stop(music);
    audio.waitForClips();
    EXPECT_FALSE(audio.playing(music));
    EXPECT_FALSE(audio.heard(music));
}

// The main scene with the desktop's sound out in place of the recorder.
class SoundSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        HostServices::Config config;
        config.storePath = kMemoryStorePath;
        config.info = &out;
        config.errors = &out;
        services = HostServices::open(config, &error);
        ASSERT_TRUE(services) << error;
        services->setAds(&ads);
        engine::Platform p = services->platform();
        // Swaps the audio in a copy of the platform before the host is built from it, so the
        // game's sound goes to this object from the first scene on.
        p.audio = &audio;
        host = std::make_unique<HeadlessHost>(p);
        ASSERT_TRUE(host->boot(&error)) << error;
        host->run(2);
    }
    // The looping channel: the music.
    int musicChannel() {
        // Takes the lowest channel that is playing and does not check that it loops, so call it
        // before any effect is played. The volume test asks whether there is one, so a channel at
        // 0 counts too.
        for (int ch = 0; ch < 64; ++ch)
            if (audio.playing(ch) && audio.volume(ch)) return ch;
        return -1;
    }

    // The order of these members matters: they are destroyed from the last up, so the host goes
    // before the audio, ads and services it was given, and the stream outlives the services that
    // write to it.
    std::ostringstream out;
    std::unique_ptr<HostServices> services;
    ScriptedAdNetwork ads;
    sdl::MixerAudio audio;
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(SoundSwitchTest, SetsTheVolumeOfMusicAndEffects) {
    int music = musicChannel();
    ASSERT_GE(music, 0) << "the music starts with the scene";
    EXPECT_EQ(audio.volume(music), 1.0f);

    AudioManager::SetSoundOn(false);
    EXPECT_EQ(audio.volume(music), 0.0f) << "the music keeps playing, silent";
    AudioManager::PlaySFX(0);
    // The music keeps its channel, so the effect is looked for above it. An effect played with the
    // sound off still takes a channel, at volume 0.
    int effect = music + 1;
    while (effect < 64 && !audio.playing(effect)) ++effect;
    ASSERT_LT(effect, 64);
    EXPECT_EQ(audio.volume(effect), 0.0f);

    AudioManager::SetSoundOn(true);
    EXPECT_TRUE(audio.playing(music));
    EXPECT_EQ(audio.volume(music), 1.0f) << "the same channel again, not restarted";
    AudioManager::PlaySFX(1);
    // Starts past the first effect, so the silent one is not mistaken for the new one.
    int next = effect + 1;
    while (next < 64 && !audio.playing(next)) ++next;
    ASSERT_LT(next, 64);
    EXPECT_EQ(audio.volume(next), 1.0f);
}

}  // namespace
