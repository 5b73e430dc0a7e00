#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/PcmStream.h"
#include "engine/media/StreamingPlayer.h"
#include "tests/engine/media/MediaFixture.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Polls until `done` holds; the dummy audio driver drains in real time on its own thread.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// A real (if silent) output: the dummy driver, not the headless mode that leaves sound unread.
AudioConfig DummyOutput() {
    AudioConfig config;
    config.driver = "dummy";
    config.bufferFrames = 512;
    return config;
}

TEST(PcmStreamTest, PlaysWhatIsPushedAtTheOutputsPace) {
    Engine engine(test::QuietConfig());
    AudioSystem& audio = AudioSystem::Open(engine, DummyOutput());
    ASSERT_NE(audio.Device(), nullptr);
    PcmStream stream(audio);
    const PcmFormat& format = stream.Format();
    EXPECT_EQ(format.frequency, audio.Device()->Frequency());

    const std::vector<std::uint8_t> tenth(
        static_cast<std::size_t>(format.frequency / 10 * format.BytesPerFrame()), 1);
    stream.Push(tenth.data(), tenth.size());
    stream.Push(tenth.data(), tenth.size() - 1);  // the partial last frame is dropped
    EXPECT_LE(stream.QueuedFrames(), 2 * format.frequency / 10);
    EXPECT_GE(stream.QueuedFrames(), 2 * format.frequency / 10 - 1);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] { return stream.QueuedFrames() == 0; }));
    // Not faster than real time (with room for the device buffer).
    EXPECT_GT(std::chrono::steady_clock::now() - start, 120ms);
    EXPECT_EQ(stream.FramesPlayed(), 2 * format.frequency / 10 - 1);

    stream.SetPaused(true);
    stream.Push(tenth.data(), tenth.size());
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(stream.QueuedFrames(), format.frequency / 10);
    stream.Clear();
    EXPECT_EQ(stream.QueuedFrames(), 0);
    stream.SetPaused(false);

    // The stream outlives its audio system quietly.
    engine.Destroy(audio.gameObject());
    engine.Frame(0.01f);
    EXPECT_FALSE(stream.IsLive());
    stream.Push(tenth.data(), tenth.size());
    EXPECT_EQ(stream.QueuedFrames(), 0);
}

// Players whose sound goes to a real output.
class VideoSoundTest : public test::MediaTest {
protected:
    VideoSoundTest() : MediaTest(WithDummyOutput()) {}
    static ApplicationConfig WithDummyOutput() {
        ApplicationConfig config = Headless();
        config.audio = DummyOutput();
        return config;
    }
    StreamingPlayer& Player() {
        auto& player = scene->CreateObject("Player").AddComponent<StreamingPlayer>();
        player.SetTargetSurface(surface);
        return player;
    }
    // Steps at the pace of the audio output, so that the sound and the game clock agree.
    void RealTimeSteps(int count) {
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_for(20ms);
            Step(0.02f);
        }
    }
};

TEST_F(VideoSoundTest, TheSoundTrackPlaysInStepWithThePicture) {
    StreamingPlayer& player = Player();
    player.OpenMedia("tone.mp4", true);
    RealTimeSteps(15);
    ASSERT_TRUE(player.Playback().Info().hasAudio);
    ASSERT_NE(player.Playback().Sound(), nullptr);
    const auto heard = player.Playback().AudioPosition();
    ASSERT_TRUE(heard.has_value());
    EXPECT_NEAR(*heard, player.Control()->CurrentTime(), 0.15);
    EXPECT_GT(player.Playback().Sound()->FramesPlayed(), 0);

    // Pausing holds the sound too.
    player.Control()->Pause();
    RealTimeSteps(3);
    const std::int64_t played = player.Playback().Sound()->FramesPlayed();
    RealTimeSteps(5);
    EXPECT_EQ(player.Playback().Sound()->FramesPlayed(), played);

    // A seek drops what was queued and goes on from the new place.
    player.Control()->Seek(0.6);
    player.Control()->Play();
    RealTimeSteps(5);
    ASSERT_TRUE(player.Playback().AudioPosition().has_value());
    EXPECT_NEAR(*player.Playback().AudioPosition(), player.Control()->CurrentTime(), 0.15);
}

TEST_F(VideoSoundTest, TheSoundFollowsItsMixerGroup) {
    auto mixer = std::make_shared<AudioMixer>();
    mixer->ExposeParameter("SFXVolume");
    mixer->AddGroup("SFX", "SFXVolume");
    StreamingPlayer& player = Player();
    player.SetAudioOutput(mixer, "SFX");
    player.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(player.Playback().Gain(), 0.5f);
    mixer->SetFloat("SFXVolume", -6.0206f);
    EXPECT_NEAR(player.Playback().Gain(), 0.25f, 1e-4);
    player.SetMute(true);
    EXPECT_EQ(player.Playback().Gain(), 0.0f);
    EXPECT_THROW(player.SetAudioOutput(mixer, "Music"), std::invalid_argument);
}

using HeadlessVideoSoundTest = test::MediaTest;

TEST_F(HeadlessVideoSoundTest, HeadlessAudioLeavesTheSoundTrackUnread) {
    ASSERT_TRUE(app.Audio().Config().headless);
    auto& player = scene->CreateObject("Player").AddComponent<StreamingPlayer>();
    player.SetTargetSurface(surface);
    player.OpenMedia("tone.mp4", true);
    Steps(10);
    EXPECT_TRUE(player.Control()->IsPlaying());
    EXPECT_FALSE(player.Playback().Info().hasAudio);
    EXPECT_EQ(player.Playback().Sound(), nullptr);
}

}  // namespace
}  // namespace engine
