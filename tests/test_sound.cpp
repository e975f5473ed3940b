// Sound effects, music and the settings toggles, on a headless scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "engine/headless/TestDriver.h"
#include "game/flow/CPrefStore.h"
#include "kit/Music.h"
#include "kit/Sound.h"
#include "kit/TButton.h"
#include "scenes/WheelView.h"

using namespace engine;

namespace {

constexpr int kScene = 3;

template <class Toggle>
void AddToggle(Engine& e, const char* name) {
    GameObject& button = e.CreateObject(name);
    button.AddComponent<Button>();
    button.AddComponent<Toggle>();
    button.CreateChild("Label").AddComponent<Text>().text = "label";
}

class SoundTest : public ::testing::Test {
protected:
    void TearDown() override { driver.reset(); }

    void Boot() {
        driver.reset();  // one engine at a time
        driver = std::make_unique<TestDriver>([](Engine& e) {
            e.RegisterScene(kScene, "Settings", [](Engine& e) {
                BuildSceneAudio(e);
                AddToggle<ButtonSoundToggle>(e, "ToggleButtonSound");
                AddToggle<ButtonMusicToggle>(e, "ToggleButtonMusic");
                AddToggle<ButtonSoundToggle>(e, "OtherToggle");
            });
        });
        driver->Boot(kScene);
    }

    std::string Label(const char* button) { return driver->Find(button)->GetChild(0)->GetComponent<Text>()->text; }
    int MusicStarts() {
        int n = 0;
        for (const auto& play : driver->audio().played) n += play.clip.starts_with("music_");
        return n;
    }
    Music& music() { return *Music::instance; }

    std::unique_ptr<TestDriver> driver;
};

TEST_F(SoundTest, TogglesShowTheStoredSettings) {
    struct Case { bool stored; bool sound, music; const char* soundLabel; const char* musicLabel; };
    const Case cases[] = {
        {false, true, true, "SOUND ON", "MUSIC ON"},  // fresh install
        {true, false, true, "SOUND OFF", "MUSIC ON"},
        {true, true, false, "SOUND ON", "MUSIC OFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.soundLabel) + ", " + c.musicLabel + (c.stored ? " stored" : " fresh"));
        Preferences().ResetInMemory();
        if (c.stored) {
            CPrefStore::SetBool(Sound::kEnabledKey, c.sound);
            CPrefStore::SetBool(Music::kEnabledKey, c.music);
        }
        Boot();
        EXPECT_EQ(Label("ToggleButtonSound"), c.soundLabel);
        EXPECT_EQ(Label("ToggleButtonMusic"), c.musicLabel);
        EXPECT_EQ(Label("OtherToggle"), "label");
        EXPECT_EQ(Sound::instance->audioSource->mute(), !c.sound);
        EXPECT_EQ(Sound::instance->loopAudioSource->mute(), !c.sound);
    }
}

TEST_F(SoundTest, SoundToggleClicksBeforeMuting) {
    Boot();
    ASSERT_TRUE(driver->Click("ToggleButtonSound"));
    const auto& last = driver->audio().played.back();
    EXPECT_EQ(last.clip, "button_click");
    EXPECT_FALSE(last.muted);
    EXPECT_TRUE(Sound::instance->audioSource->mute());
    EXPECT_TRUE(Sound::instance->loopAudioSource->mute());
    EXPECT_EQ(Label("ToggleButtonSound"), "SOUND OFF");
    EXPECT_FALSE(Sound::IsEnabled());

    ASSERT_TRUE(driver->Click("ToggleButtonSound"));
    EXPECT_TRUE(driver->audio().played.back().muted);  // still off when it clicked
    EXPECT_FALSE(Sound::instance->audioSource->mute());
    EXPECT_EQ(Label("ToggleButtonSound"), "SOUND ON");
}

TEST_F(SoundTest, ChangeMusicTwiceWithinAMinuteChangesOnce) {
    Boot();  // the music's first frame changed the track
    driver->Advance(1);
    EXPECT_EQ(MusicStarts(), 1);
    const float changedAt = music().lastMusicTime;
    EXPECT_LT(changedAt, 1.f);

    music().ChangeMusic();
    driver->Advance(1);
    EXPECT_EQ(MusicStarts(), 1);
    EXPECT_EQ(music().lastMusicTime, changedAt);

    driver->Advance(60);
    music().ChangeMusic();
    EXPECT_GT(music().lastMusicTime, changedAt + 60);
}

TEST_F(SoundTest, MusicOffChoosesATrackSilentlyAndOnStartsItAtFullVolume) {
    CPrefStore::SetBool(Music::kEnabledKey, false);
    Boot();
    driver->Advance(1);
    EXPECT_EQ(MusicStarts(), 0);
    ASSERT_NE(music().currentType, Music::Type::None);

    ASSERT_TRUE(driver->Click("ToggleButtonMusic"));
    EXPECT_EQ(Label("ToggleButtonMusic"), "MUSIC ON");
    driver->Advance(0.4f);  // fading the silent player down first
    EXPECT_EQ(MusicStarts(), 0);
    driver->Advance(0.2f);
    ASSERT_EQ(MusicStarts(), 1);
    EXPECT_EQ(driver->audio().played.back().clip, music().musicClips[static_cast<size_t>(music().currentType)]);
    EXPECT_TRUE(music().audioSource->isPlaying());
    EXPECT_EQ(music().audioSource->volume(), 1.f);

    music().Play(music().currentType);  // already playing
    driver->Advance(1);
    EXPECT_EQ(MusicStarts(), 1);

    ASSERT_TRUE(driver->Click("ToggleButtonMusic"));
    EXPECT_FALSE(music().audioSource->isPlaying());
    EXPECT_FALSE(Music::IsEnabled());
}

}  // namespace

TEST_F(SoundTest, StopLoopingStopsWhatPlayLoopingStarted) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "effects on" : "effects off");
        Preferences().ResetInMemory();
        CPrefStore::SetBool(Sound::kEnabledKey, enabled);
        Boot();
        Sound& sound = *Sound::instance;
        AudioPlayer& loop = *sound.loopAudioSource;
        sound.PlayLooping(Sound::Others::Match, 0.5f);
        const auto started = driver->audio().played.back();
        EXPECT_EQ(started.clip, "found_word");
        EXPECT_TRUE(started.loop);
        EXPECT_EQ(started.muted, !enabled);
        EXPECT_FLOAT_EQ(started.volume, 0.5f);
        driver->Advance(5);  // longer than the clip: it goes round
        EXPECT_TRUE(loop.isPlaying());

        sound.PlayLooping(Sound::Others::Win, 1);  // replaces the loop
        EXPECT_EQ(driver->audio().played.back().clip, "level_win");
        sound.StopLooping();
        EXPECT_FALSE(loop.isPlaying());
        driver->Advance(1);
        EXPECT_FALSE(loop.isPlaying());
    }
}

#ifdef WORDGAME_HAVE_SDL
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/sdl/SdlBackend.h"

// Clips are made on worker threads while frames go on, from the first
// voice asked for (or the window's first frame) on: a voice asked for
// before its clip is made counts as playing and starts once it is; a clip
// nobody knows is refused.
TEST(SdlAudioClips, AVoiceAskedForBeforeItsClipIsMadeStartsWhenItIs) {
    SdlAudio audio(false);  // silent: voices keep time by the clip's length
    std::atomic<bool> release{false}, begun{false};
    audio.AddClips({{"slow", [&release, &begun] {
                         begun = true;
                         while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                         synth::Pcm pcm;
                         pcm.sampleRate = 1000;
                         pcm.samples.assign(500, 0.f);  // half a second
                         return pcm;
                     }}});
    EXPECT_TRUE(audio.HasClip("slow"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(begun) << "a clip was made before any sound was asked for";
    EXPECT_EQ(audio.Play("nothing", 1, false, false), -1);
    const int voice = audio.Play("slow", 1, false, false);
    ASSERT_GE(voice, 0);
    audio.Update(10.0);
    EXPECT_TRUE(audio.IsPlaying(voice));  // waiting, not lost
    EXPECT_EQ(audio.ClipLength("slow"), 0);
    release = true;
    audio.WaitForClips();
    EXPECT_DOUBLE_EQ(audio.ClipLength("slow"), 0.5);
    audio.Update(10.4);
    EXPECT_TRUE(audio.IsPlaying(voice));  // started at 10.0, when the clip came
    audio.Update(10.6);
    EXPECT_FALSE(audio.IsPlaying(voice));
}

// The device opens on a thread of its own; music asked for before it is open
// moves onto it, and the device hears it. SDL's disk driver stands in for a
// sound card (it writes what it plays to a file, at the real pace).
TEST(SdlAudioClips, MusicStartedBeforeTheDeviceOpensIsHeardOnIt) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("wordgame-disk-audio-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);
    {
        SdlAudio audio(true);
        synth::Pcm tone;
        tone.sampleRate = 44100;
        for (int i = 0; i < 4410; ++i) tone.samples.push_back(i % 100 < 50 ? 0.5f : -0.5f);
        audio.AddClip("loop", tone);
        const int voice = audio.Play("loop", 1, false, true);
        ASSERT_GE(voice, 0);
        audio.WaitForDevice();
        ASSERT_TRUE(audio.hasDevice()) << "SDL's disk audio driver did not open";
        audio.Update(0.1);
        EXPECT_TRUE(audio.IsPlaying(voice));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::ifstream in(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; })) << "nothing was heard";
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(out);
}
#endif

#include "engine/AudioMix.h"

// The device callback's mixing: volumes scale, sums clip at the 16-bit
// range, a one-shot stops at its end (silence after it), a loop wraps.
TEST(AudioMix, ChannelsSumScaledClippedAndEndOrWrap) {
    auto clip = [](std::vector<int16_t> samples) { return std::make_shared<const std::vector<int16_t>>(samples); };
    std::vector<MixChannel> channels(3);
    channels[0] = {clip({1000, 1000, 2000, 2000}), 0, kFullMixVolume / 2, false, true};  // two frames, half volume
    channels[1] = {clip({30000, 30000}), 0, kFullMixVolume, true, true};                // one frame, looping
    channels[2] = {clip({5, 5}), 0, kFullMixVolume, false, false};                      // not playing
    std::vector<int16_t> out(8, -1);
    MixChannels(channels, out.data(), 4);
    EXPECT_EQ(out, (std::vector<int16_t>{30500, 30500, 31000, 31000, 30000, 30000, 30000, 30000}));
    EXPECT_FALSE(channels[0].active);  // ended
    EXPECT_TRUE(channels[1].active);
    // Two loud channels clip instead of wrapping around.
    channels[0] = {clip({30000, -30000}), 0, kFullMixVolume, true, true};
    MixChannels(channels, out.data(), 1);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 0);
}
