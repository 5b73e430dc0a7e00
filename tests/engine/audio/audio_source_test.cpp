/*
 * Plays generated sound files through an AudioSystem on a headless output and checks what
 * AudioSource reports against what the device and SDL_mixer hold. The AudioTest fixture sets up
 * the engine, the audio system and a scene; its tests load clips, play them on sources and look at
 * voices, channel gains or the log. Mixing runs in real time on another thread, so tests poll for
 * progress, and one of them taps the final mix to read sample values. Two further tests open the
 * system without a usable output, which must neither throw nor stop the source calls from working.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

#include <SDL_mixer.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Polls until `done` holds; the dummy driver mixes in real time on its own thread.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(3)) {
    // The steady clock keeps the limit unaffected by changes to the system time. The limit is
    // looked at only after `done` has failed, so a condition that holds at last still counts even
    // when the deadline has just passed.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Members are built in declaration order before the constructor body runs, so the folder, log and
// engine are ready there. They are destroyed in reverse: the engine goes while the folder with the
// clip files still exists. `audio` and `scene` are plain pointers that the fixture does not
// delete.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() : folder("audio-source") {
        // The sink is added before the audio system opens, so messages from the opening are kept
        // and OpensTheDummyOutput can print the first of them when there is no device.
        engine.GetLog().AddSink(log);
        test::WriteLevelWav(folder.Path() / "long.wav", 2.0);
        test::WriteLevelWav(folder.Path() / "short.wav", 0.5);
        test::WriteLevelWav(folder.Path() / "blip.wav", 0.3);
        AudioConfig config;
        config.contentDir = folder.Path();
        config.headless = true;
        config.mixChannels = 2;  // one-shots must make channels of their own
        audio = &AudioSystem::Open(engine, config);
        engine.Scenes().Register("Main", [](Scene&) {});
        scene = &engine.Scenes().LoadScene("Main");
    }

    AudioSource& NewSource(const std::string& name) {
        return scene->CreateObject(name).AddComponent<AudioSource>();
    }
    // Dereferences without a check, so it may be used only where the dummy output has opened.
    AudioDevice& Device() { return *audio->Device(); }

    test::TempFolder folder;
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    Engine engine{test::QuietConfig()};
    AudioSystem* audio = nullptr;
    Scene* scene = nullptr;
};

TEST_F(AudioTest, OpensTheDummyOutput) {
    ASSERT_NE(audio->Device(), nullptr)
        << "log: " << (log->Entries().empty() ? "" : log->Entries()[0].message);
    EXPECT_EQ(&AudioSystem::Of(engine), audio);
    EXPECT_THROW(AudioSystem::Open(engine, {}), std::logic_error);
    EXPECT_GT(Device().Frequency(), 0);
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(AudioTest, ClipsLoadOncePerPath) {
    auto wav = audio->LoadClip("short.wav");
    ASSERT_NE(wav, nullptr);
    EXPECT_FALSE(wav->IsEmpty());
    EXPECT_EQ(wav->Path(), "short.wav");
    EXPECT_NEAR(wav->Length(), 0.5, 0.01);
    EXPECT_EQ(audio->LoadClip("short.wav"), wav);
    // An empty path gives null, unlike a missing file, which gives an empty clip.
    EXPECT_EQ(audio->LoadClip(""), nullptr);
}

TEST_F(AudioTest, OggClipsDecode) {
    const std::string command =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440:duration=0.75 "
        "-c:a libvorbis '" +
        (folder.Path() / "tone.ogg").string() + "'";
    // Where ffmpeg or its Vorbis encoder is absent the test is skipped, not failed.
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "ffmpeg cannot make an OGG file here";
    auto ogg = audio->LoadClip("tone.ogg");
    ASSERT_FALSE(ogg->IsEmpty());
    EXPECT_NEAR(ogg->Length(), 0.75, 0.02);
}

TEST_F(AudioTest, MusicStreamsFromItsFileWhileEffectsStayDecoded) {
    test::WriteLevelWav(folder.Path() / "music.wav", 30.0);
    test::WriteLevelWav(folder.Path() / "other-music.wav", 6.0);
    auto music = audio->LoadClip("music.wav");
    ASSERT_FALSE(music->IsEmpty());
    EXPECT_NEAR(music->Length(), 30.0, 0.05);
    EXPECT_FALSE(music->IsDecoded()) << "its length comes from its header";

    AudioSource& source = NewSource("Music");
    source.SetClip(music);
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    ASSERT_TRUE(source.IsPlaying());
    EXPECT_FALSE(music->IsDecoded()) << "it plays from its file";
    ASSERT_EQ(source.SoundingVoices().size(), 1u);
    EXPECT_EQ(source.SoundingVoices()[0].channel, AudioDevice::MusicChannel);
    // Passing -1 asks for the music volume without changing it. The source's volume of 0.5 must
    // arrive as half of SDL_mixer's maximum, 64 of 128.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    EXPECT_TRUE(WaitFor([&] { return source.PlaybackTime() > 0.05; }));

    // Effects play decoded over it, on channels of their own.
    auto effect = audio->LoadClip("blip.wav");
    source.PlayOneShot(effect);
    EXPECT_TRUE(effect->IsDecoded());
    // The source's own clip is listed first and the one-shot after it; a channel of 0 or more is
    // an ordinary mixer channel.
    ASSERT_EQ(source.SoundingVoices().size(), 2u);
    EXPECT_GE(source.SoundingVoices()[1].channel, 0);

    // The output has one music stream: a second source's music plays decoded meanwhile.
    AudioSource& other = NewSource("Other");
    auto otherMusic = audio->LoadClip("other-music.wav");
    other.SetClip(otherMusic);
    other.Play();
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(otherMusic->IsDecoded());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Stopping the source must end the music stream itself. The other source plays decoded on a
    // mixer channel, so it does not count as music here.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// Descriptors of this process open on files under `folder`.
int OpenFilesUnder(const std::filesystem::path& folder) {
    // Each entry of /proc/self/fd is a link to what that descriptor has open. Where the directory
    // cannot be read, the iterator starts at its end and the count is 0.
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. Links that cannot be read are skipped.
        if (!error && target.string().rfind(folder.string(), 0) == 0) ++count;
    }
    return count;
}

TEST_F(AudioTest, UnloadableClipsLogOnceAndComeBackEmpty) {
    folder.Write("junk.ogg", "this is not a sound");
    // Shorter than the 12 bytes the decoder reads to tell the format.
    folder.Write("tiny.ogg", "OggS1234");
    folder.Write("empty.wav", "");
    // A directory exists but cannot be a clip, so its error has to differ from the one for a
    // missing file.
    std::filesystem::create_directory(folder.Path() / "folder.wav");
    for (const char* path : {"sfx/missing.ogg", "junk.ogg", "tiny.ogg", "empty.wav", "folder.wav"}) {
        SCOPED_TRACE(path);
        auto clip = audio->LoadClip(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->IsEmpty());
        EXPECT_EQ(clip->Path(), path);
        EXPECT_EQ(audio->LoadClip(path), clip);
        // Counted after the second load: one error means that the failure was remembered and not
        // reported again.
        EXPECT_EQ(log->Find(LogLevel::Error, std::string("Audio clip '") + path + "'").size(), 1u);
        EXPECT_EQ(OpenFilesUnder(folder.Path()), 0) << "the file is left open";
    }
    EXPECT_TRUE(log->Contains("no such file"));
    const auto folderError = log->Find(LogLevel::Error, "Audio clip 'folder.wav'");
    ASSERT_EQ(folderError.size(), 1u);
    EXPECT_THAT(folderError[0].message, ::testing::HasSubstr("it is not a regular file"));

    // An empty clip plays silently and is still recorded.
    AudioSource& source = NewSource("Source");
    source.SetClip("sfx/missing.ogg");
    source.Play();
    source.PlayOneShot(audio->LoadClip("junk.ogg"));
    EXPECT_EQ(source.PlayCount(), 1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_THAT(source.OneShots(), ElementsAre("junk.ogg"));
}

TEST_F(AudioTest, PlayRestartsFromTheStartAndStopStops) {
    AudioSource& source = NewSource("Music");
    source.SetClip("long.wav");
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PlayCount(), 1);
    // The wait takes the position past 0.3 s of a 2 s clip, so a smaller value after the second
    // Play can only come from a restart.
    ASSERT_TRUE(WaitFor([&] { return source.PlaybackTime() > 0.3; })) << source.PlaybackTime();

    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PlayCount(), 2);
    EXPECT_LT(source.PlaybackTime(), 0.3) << "Play starts over";

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlaybackTime(), 0.0);
    EXPECT_TRUE(source.SoundingVoices().empty());
}

TEST_F(AudioTest, ANewClipStopsTheOldOneAndNoClipPlaysNothing) {
    AudioSource& source = NewSource("Music");
    source.SetClip("long.wav");
    source.Play();
    source.SetClip("short.wav");
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Clip()->Path(), "short.wav");

    source.Play();
    // SetClip takes a path as well as a clip, so the null is written with its type to pick the
    // clip form.
    source.SetClip(std::shared_ptr<const AudioClip>());
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Clip(), nullptr);
    EXPECT_EQ(source.PlayCount(), 2) << "a Play without a clip plays nothing";
}

TEST_F(AudioTest, LoopingClipsKeepPlaying) {
    AudioSource& source = NewSource("Music");
    source.SetClip("blip.wav");
    source.SetLoop(true);
    source.Play();
    // The clip lasts 0.3 s, so waiting for 0.45 s worth of frames means one and a half passes.
    // FramesPlayed goes on counting across passes, while PlaybackTime is the position within the
    // clip and stays below 0.3.
    const AudioDevice::Voice voice = source.SoundingVoices().at(0);
    // Well past the clip's end, the same voice still sounds.
    ASSERT_TRUE(WaitFor(
        [&] { return static_cast<double>(Device().FramesPlayed(voice)) > 0.45 * Device().Frequency(); }));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_LT(source.PlaybackTime(), 0.3);
}

TEST_F(AudioTest, OneShotsOverlapOnChannelsOfTheirOwn) {
    AudioSource& effects = NewSource("Effects");
    effects.SetClip("long.wav");
    effects.Play();
    auto blip = audio->LoadClip("blip.wav");
    auto shortClip = audio->LoadClip("short.wav");
    effects.PlayOneShot(blip);
    effects.PlayOneShot(shortClip);
    effects.PlayOneShot(blip);

    const auto voices = effects.SoundingVoices();
    ASSERT_EQ(voices.size(), 4u) << "the clip and three one-shots sound together";
    for (std::size_t i = 0; i < voices.size(); ++i)
        for (std::size_t j = i + 1; j < voices.size(); ++j) EXPECT_NE(voices[i].channel, voices[j].channel);
    // The fixture asked for 2 mix channels, so four voices on four different channels mean that
    // the device added more.
    EXPECT_GE(Device().ChannelCount(), 4);
    EXPECT_EQ(effects.Clip()->Path(), "long.wav");
    EXPECT_TRUE(effects.IsPlaying());
    EXPECT_THAT(effects.OneShots(), ElementsAre("blip.wav", "short.wav", "blip.wav"));

    // A one-shot ends on its own; the clip goes on.
    ASSERT_TRUE(WaitFor([&] { return effects.SoundingVoices().size() == 1; }));
    EXPECT_TRUE(effects.IsPlaying());

    EXPECT_THROW(effects.PlayOneShot(nullptr), std::invalid_argument);
    EXPECT_THROW(effects.PlayOneShot(blip, -1.0f), std::invalid_argument);
}

TEST_F(AudioTest, GainsFollowVolumeMuteAndTheMixer) {
    auto mixer = std::make_shared<AudioMixer>("Main");
    mixer->ExposeParameter("MasterVolume", -6.0206f);
    mixer->ExposeParameter("SFXVolume", -20.0f);
    const AudioMixerGroup& master = mixer->AddGroup("Master", "MasterVolume");
    mixer->AddGroup("SFX", "SFXVolume", &master);

    AudioSource& source = NewSource("Effects");
    EXPECT_THROW(source.SetOutput(mixer, "Voices"), std::invalid_argument);
    source.SetOutput(mixer, "SFX");
    source.SetVolume(0.5f);
    source.SetClip("long.wav");
    source.Play();
    source.PlayOneShot(audio->LoadClip("long.wav"), 0.5f);
    const auto voices = source.SoundingVoices();
    ASSERT_EQ(voices.size(), 2u);
    auto gainOf = [&](std::size_t i) { return Device().Gain(voices[i].channel); };

    // Volume 0.5 times SFX 0.1 times Master 0.5 makes 0.025. The one-shot multiplies in its own
    // scale of 0.5 as well, which makes 0.0125.
    EXPECT_NEAR(source.Gain(), 0.5f * 0.1f * 0.5f, 1e-5f);
    EXPECT_NEAR(gainOf(0), 0.025f, 1e-5f);
    EXPECT_NEAR(gainOf(1), 0.0125f, 1e-5f);

    // At 0 dB the SFX gain is 1, which leaves 0.5 times 0.5 = 0.25 for the clip and half of that
    // for the one-shot.
    mixer->SetFloat("SFXVolume", 0.0f);
    EXPECT_NEAR(gainOf(0), 0.25f, 1e-5f) << "a parameter change reaches sounding voices";
    EXPECT_NEAR(gainOf(1), 0.125f, 1e-5f);

    // A volume above 1 is clamped, so 7 becomes 1 and the channel's gain is Master's 0.5 alone.
    // NaN cannot be clamped to anything sensible and throws.
    source.SetVolume(7.0f);
    EXPECT_EQ(source.Volume(), 1.0f);
    EXPECT_NEAR(gainOf(0), 0.5f, 1e-4f);
    EXPECT_THROW(source.SetVolume(NAN), std::invalid_argument);

    source.SetMute(true);
    EXPECT_EQ(gainOf(0), 0.0f);
    EXPECT_EQ(gainOf(1), 0.0f);
    EXPECT_TRUE(source.IsPlaying()) << "a muted source still plays";
    // Unmuted first, so that the next zero can only come from the mixer.
    source.SetMute(false);

    mixer->SetFloat("MasterVolume", -80.0f);
    EXPECT_EQ(gainOf(0), 0.0f);

    // Positive decibels amplify.
    mixer->SetFloat("MasterVolume", 12.0f);
    // 12 dB is 10^(12/20) = 10^0.6, about 3.98. Volume and SFX are both 1 by now, so the channel's
    // gain has to go above 1.
    EXPECT_NEAR(gainOf(0), std::pow(10.0f, 0.6f), 1e-3f);
}

// Reads the final mix: the largest sample of each buffer, and how many buffers went by.
struct OutputProbe {
    // Written by the mixing thread and read by the test's thread, hence atomic.
    std::atomic<int> peak{0};
    std::atomic<int> buffers{0};
    static void Effect(int, void* stream, int length, void* data) {
        auto& probe = *static_cast<OutputProbe*>(data);
        const auto* samples = static_cast<const Sint16*>(stream);
        int peak = 0;
        // The length counts bytes and each sample takes two. Widening to int first lets -32768
        // have an absolute value.
        for (int i = 0; i < length / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        // The peak is stored before the count goes up, so whoever sees the new count also sees a
        // peak at least that recent.
        probe.peak = peak;
        ++probe.buffers;
    }
    // The peak of a buffer mixed wholly after this call.
    int Next() {
        // A buffer may be half mixed with the old gain when this is called, so one more is not
        // enough; after three, the latest was begun later. A timeout returns -1, which no real
        // peak can equal.
        const int start = buffers;
        if (!WaitFor([&] { return buffers >= start + 3; })) return -1;
        return peak;
    }
};

TEST_F(AudioTest, TheGainReachesTheOutput) {
    // The probe reads the stream as native 16-bit samples, so another output format has to stop
    // the test here.
    ASSERT_EQ(Device().Format(), AUDIO_S16SYS);
    OutputProbe probe;
    ASSERT_NE(Mix_RegisterEffect(MIX_CHANNEL_POST, &OutputProbe::Effect, nullptr, &probe), 0);

    auto mixer = std::make_shared<AudioMixer>();
    mixer->ExposeParameter("MusicVolume");
    mixer->AddGroup("Music", "MusicVolume");
    AudioSource& source = NewSource("Music");
    source.SetOutput(mixer, "Music");
    source.SetClip("long.wav");  // a steady level of 16000
    source.SetLoop(true);
    source.Play();

    EXPECT_NEAR(probe.Next(), 16000, 20);
    mixer->SetFloat("MusicVolume", -6.0206f);
    EXPECT_NEAR(probe.Next(), 8000, 20);
    mixer->SetFloat("MusicVolume", -40.0f);
    EXPECT_NEAR(probe.Next(), 160, 2) << "quiet levels stay exact";
    // Twice 16000 is 32000, just under the 16-bit limit of 32767, so the doubled level is not
    // clipped.
    mixer->SetFloat("MusicVolume", 6.0206f);
    EXPECT_NEAR(probe.Next(), 32000, 40);
    mixer->SetFloat("MusicVolume", -80.0f);
    EXPECT_EQ(probe.Next(), 0);

    // The mixer holds a pointer to the local probe, so the effect has to go before the probe does.
    // Between registering and here only EXPECT checks are used, because a failing ASSERT would
    // return early and skip this call.
    Mix_UnregisterEffect(MIX_CHANNEL_POST, &OutputProbe::Effect);
}

TEST_F(AudioTest, DisabledSourcesDoNotPlay) {
    AudioSource& source = NewSource("Music");
    source.SetClip("long.wav");
    source.Play();
    source.PlayOneShot(audio->LoadClip("short.wav"));
    ASSERT_EQ(source.SoundingVoices().size(), 2u);

    source.gameObject().SetActive(false);
    EXPECT_TRUE(source.SoundingVoices().empty()) << "deactivating stops everything";
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    // The refused Play is not counted, it only leaves a warning; the 1 is from the Play before
    // deactivation.
    EXPECT_EQ(source.PlayCount(), 1);
    EXPECT_EQ(log->Find(LogLevel::Warning, "AudioSource on 'Music' cannot play").size(), 1u);

    source.gameObject().SetActive(true);
    source.Play();
    // The voice is copied now because the source is not to be used once destroyed; after a frame
    // has run, the device is asked about it directly.
    const AudioDevice::Voice voice = source.SoundingVoices().at(0);
    engine.Destroy(source.gameObject());
    engine.Frame(0.016f);
    EXPECT_FALSE(Device().IsPlaying(voice)) << "a destroyed source falls silent";
}

TEST(AudioSystemSilent, WithoutAnOutputEverythingStillWorks) {
    test::TempFolder folder("audio-silent");
    test::WriteLevelWav(folder.Path() / "there.wav", 0.2);
    auto log = std::make_shared<MemoryLogSink>();
    Engine engine(test::QuietConfig());
    engine.GetLog().AddSink(log);
    AudioConfig config;
    config.contentDir = folder.Path();
    config.driver = "no-such-driver";
    AudioSystem& audio = AudioSystem::Open(engine, config);

    EXPECT_EQ(audio.Device(), nullptr);
    ASSERT_EQ(log->Find(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log->Contains("no-such-driver"));

    auto there = audio.LoadClip("there.wav");
    ASSERT_NE(there, nullptr);
    // Even without an output, loading tells an existing file from a missing one: only the second
    // is logged as an error.
    EXPECT_TRUE(log->Find(LogLevel::Error).empty()) << "an existing file is no error";
    audio.LoadClip("gone.wav");
    EXPECT_EQ(log->Find(LogLevel::Error, "Audio clip 'gone.wav'").size(), 1u);

    engine.Scenes().Register("Main", [](Scene&) {});
    AudioSource& source = engine.Scenes().LoadScene("Main").CreateObject("Music").AddComponent<AudioSource>();
    auto mixer = std::make_shared<AudioMixer>();
    mixer->ExposeParameter("MusicVolume", -6.0206f);
    mixer->AddGroup("Music", "MusicVolume");
    source.SetOutput(mixer, "Music");
    source.SetClip("there.wav");
    source.Play();
    source.PlayOneShot(there);
    mixer->SetFloat("MusicVolume", 0.0f);
    EXPECT_EQ(source.Clip(), there);
    EXPECT_EQ(source.PlayCount(), 1);
    EXPECT_THAT(source.OneShots(), ElementsAre("there.wav"));
    EXPECT_FALSE(source.IsPlaying());
    // The gain is still worked out with no device to apply it to: the parameter now at 0 dB gives
    // 1.
    EXPECT_FLOAT_EQ(source.Gain(), 1.0f);
    EXPECT_EQ(log->Find(LogLevel::Warning).size(), 1u) << "the missing output is reported once";
}

TEST(AudioSystemSilent, ANonsensicalConfigIsAnError) {
    auto log = std::make_shared<MemoryLogSink>();
    Engine engine(test::QuietConfig());
    engine.GetLog().AddSink(log);
    AudioConfig config;
    config.headless = true;
    config.mixChannels = 0;
    // A bad setting does not throw: Open logs the error with the permitted range and leaves the
    // system without a device, as with an unknown driver.
    EXPECT_EQ(AudioSystem::Open(engine, config).Device(), nullptr);
    EXPECT_EQ(log->Find(LogLevel::Error, "mix channels must be 1 to 256, not 0").size(), 1u);
}

}  // namespace
}  // namespace engine
