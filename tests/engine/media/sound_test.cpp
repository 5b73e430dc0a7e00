#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/AudioDevice.h"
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

constexpr int BufferFrames = 512;

// A real (if silent) output: the dummy driver, not the headless mode that leaves sound unread.
AudioConfig DummyOutput() {
    AudioConfig config;
    config.driver = "dummy";
    config.bufferFrames = BufferFrames;
    return config;
}

// Counts the frames the output has mixed, with a silent voice looping on a channel of its own: the
// tests wait for the output to have played so much rather than for the wall clock, which a loaded
// machine stretches.
class OutputClock {
public:
    explicit OutputClock(AudioDevice& device)
        : _device(device), _silence(static_cast<std::size_t>(4 * BufferFrames * device.BytesPerFrame())) {
        _chunk.reset(Mix_QuickLoad_RAW(_silence.data(), static_cast<Uint32>(_silence.size())));
        if (!_chunk)
            throw std::runtime_error(std::string("no chunk for the output clock: ") + Mix_GetError());
        _channel = device.ReserveChannel();
        _voice = device.Play(_channel, *_chunk, true, 0.0f);
    }
    ~OutputClock() { _device.ReleaseChannel(_channel); }
    OutputClock(const OutputClock&) = delete;
    OutputClock& operator=(const OutputClock&) = delete;

    std::int64_t Frames() const { return _device.FramesPlayed(_voice); }
    // Waits until the output has mixed `frames` more than `from`.
    bool WaitUntil(std::int64_t from, std::int64_t frames) const {
        return WaitFor([&] { return Frames() >= from + frames; });
    }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    AudioDevice& _device;
    std::vector<std::uint8_t> _silence;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> _chunk;
    int _channel = -1;
    AudioDevice::Voice _voice;
};

TEST(PcmStreamTest, PlaysWhatIsPushedAtTheOutputsPace) {
    Engine engine(test::QuietConfig());
    AudioSystem& audio = AudioSystem::Open(engine, DummyOutput());
    ASSERT_NE(audio.Device(), nullptr);
    PcmStream stream(audio);
    const PcmFormat& format = stream.Format();
    EXPECT_EQ(format.frequency, audio.Device()->Frequency());

    auto clock = std::make_unique<OutputClock>(*audio.Device());
    const std::vector<std::uint8_t> tenth(
        static_cast<std::size_t>(format.frequency / 10 * format.BytesPerFrame()), 1);
    const std::int64_t pushed = 2 * format.frequency / 10 - 1;
    const std::int64_t start = clock->Frames();
    stream.Push(tenth.data(), tenth.size());
    stream.Push(tenth.data(), tenth.size() - 1);  // the partial last frame is dropped
    EXPECT_LE(stream.QueuedFrames(), pushed + 1);
    EXPECT_GE(stream.QueuedFrames(), pushed);
    ASSERT_TRUE(WaitFor([&] { return stream.QueuedFrames() == 0; }));
    // No faster than the output mixes: draining took as many frames of output as it held, less
    // the output buffer under way when it was pushed.
    EXPECT_GE(clock->Frames() - start, pushed - BufferFrames);
    EXPECT_EQ(stream.FramesPlayed(), pushed);

    stream.SetPaused(true);
    stream.Push(tenth.data(), tenth.size());
    ASSERT_TRUE(clock->WaitUntil(clock->Frames(), std::int64_t{4} * BufferFrames));
    EXPECT_EQ(stream.QueuedFrames(), format.frequency / 10);
    EXPECT_EQ(stream.FramesPlayed(), pushed);
    stream.Clear();
    EXPECT_EQ(stream.QueuedFrames(), 0);
    stream.SetPaused(false);

    // The stream outlives its audio system quietly.
    clock.reset();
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
    // Steps at the pace of the audio output, so that the sound and the game clock agree: each step
    // of 0.02 s waits until the output has mixed 0.02 s more.
    void RealTimeSteps(int count) {
        ASSERT_NE(AudioSystem::Of(engine).Device(), nullptr);
        AudioDevice& device = *AudioSystem::Of(engine).Device();
        if (!_clock) {
            _clock = std::make_unique<OutputClock>(device);
            _mark = _clock->Frames();
        }
        const std::int64_t step = device.Frequency() / 50;
        for (int i = 0; i < count; ++i) {
            _mark += step;
            ASSERT_TRUE(_clock->WaitUntil(_mark, 0)) << "the output stopped mixing";
            Step(0.02f);
        }
    }

private:
    std::unique_ptr<OutputClock> _clock;
    std::int64_t _mark = 0;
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
