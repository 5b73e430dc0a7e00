/*
 * Records short films through Mp4Encoder alone, through the queue of Recorder and through a
 * headless Application, then decodes the files and compares them with what went in.
 * SyntheticPicture and Tone are computed from their arguments, so a test can make the sent picture
 * again instead of keeping it. The coding is lossy, so pictures are compared by mean difference
 * and times within a tolerance. Recording has to be finished before a reader opens the file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/record/Mp4Encoder.h"
#include "engine/record/Recorder.h"
#include "engine/runtime/Application.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/support/RecordingProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 96;

// Frame `index` of a synthetic film: a colour that changes per frame, with a bar that moves across it.
std::vector<std::uint8_t> SyntheticPicture(int index, int width = kWidth, int height = kHeight) {
    // Four bytes per pixel with no padding between rows, so the callers pass width * 4 as the
    // pitch.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(x)) *
                                    4];
            // The bar is 8 pixels wide and moves one place per frame. At width 64 there are 8
            // places, so frame 17 has it at place 1, pixels 8 to 15. The width must be at least 8,
            // or the modulo divides by zero.
            const bool bar = (x / 8) == index % (width / 8);
            // Red rises by 8 per frame and starts again after 32, so at width 64 frames 32 apart
            // are identical, while neighbours differ in both colour and bar.
            p[0] = bar ? 255 : static_cast<std::uint8_t>(index * 8 % 256);
            p[1] = bar ? 255 : static_cast<std::uint8_t>(y * 255 / height);
            p[2] = bar ? 255 : 128;
            p[3] = 255;
        }
    return rgba;
}

// Interleaved stereo 16-bit PCM of a 440 Hz tone.
std::vector<std::uint8_t> Tone(int frames, int frequency) {
    // `frames` counts left and right pairs, so there are twice as many samples. `frequency` is the
    // sampling rate; the pitch does not depend on it.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames * 2));
    for (int i = 0; i < frames; ++i) {
        const auto v =
            static_cast<std::int16_t>(std::lround(12000 * std::sin(2 * M_PI * 440 * i / frequency)));
        samples[2 * static_cast<std::size_t>(i)] = samples[2 * static_cast<std::size_t>(i) + 1] = v;
    }
    // Two bytes per sample: 800 frames make 1600 samples and 3200 bytes.
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// The sound format has the rate and the two channels that the tests use with Tone, so its bytes
// can be passed on as they are.
RecordSettings Settings(const std::filesystem::path& file) {
    RecordSettings settings;
    settings.file = file;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.sound = {48000, 2, false};
    return settings;
}

TEST(Mp4Encoder, WritesOnePicturePerFrameAndTheSoundAsTheProbeSeesIt) {
    test::TempFolder folder("record");
    const auto file = folder.Path() / "film.mp4";
    constexpr int kFrames = 45;
    constexpr double kDt = 1.0 / 60;
    {
        Mp4Encoder encoder(Settings(file));
        for (int i = 0; i < kFrames; ++i) {
            const auto picture = SyntheticPicture(i);
            encoder.AddPicture(picture.data(), kWidth, kHeight, kWidth * 4, i * kDt, kDt);
            // 800 frames at 48000 per second last 1/60 s, exactly one picture, so sound and
            // picture end together: 45 * 800 = 36000 frames, or 0.75 s.
            const auto sound = Tone(800, 48000);
            encoder.AddSound(sound.data(), sound.size());
        }
        encoder.Finish();
        EXPECT_EQ(encoder.PicturesWritten(), kFrames);
        EXPECT_EQ(encoder.SoundFramesWritten(), kFrames * 800);
    }
    test::RecordingReader reader(file);
    test::ProbedRecording probed = reader.Probe();
    ASSERT_NE(probed.Find("h264"), nullptr);
    ASSERT_NE(probed.Find("aac"), nullptr);
    EXPECT_EQ(probed.Find("h264")->width, kWidth);
    EXPECT_EQ(probed.Find("aac")->sampleRate, 48000);
    EXPECT_NEAR(probed.seconds, kFrames * kDt, kDt);

    const std::vector<test::DecodedPicture> pictures = reader.Pictures();
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(kFrames));
    // Every picture comes back in its place and close to what went in (the moving bar tells them apart).
    for (int i : {0, 17, kFrames - 1}) {
        const auto sent = SyntheticPicture(i);
        const test::DecodedPicture& got = pictures[static_cast<std::size_t>(i)];
        EXPECT_NEAR(got.seconds, i * kDt, 1e-3) << "picture " << i;
        EXPECT_LT(test::MeanDifference(sent.data(), got.rgba.data(), kWidth, kHeight, kWidth * 4, got.pitch),
                  4.0)
            << "picture " << i;
        const auto next = SyntheticPicture(i + 1);
        // The counterpart to the limit of 4 above: the decoded picture must also be clearly unlike
        // its successor. Without this, a film shifted by one picture could pass if neighbours
        // happened to look alike.
        EXPECT_GT(test::MeanDifference(next.data(), got.rgba.data(), kWidth, kHeight, kWidth * 4, got.pitch),
                  8.0)
            << "picture " << i << " is not told apart from the next one";
    }
    int rate = 0;
    double start = 0;
    const std::vector<float> sound = reader.Sound(rate, start);
    // AAC codes whole blocks of 1024 samples.
    EXPECT_NEAR(start + static_cast<double>(sound.size()) / rate, kFrames * kDt, 1024.0 / rate);
}

TEST(Mp4Encoder, KeepsUnevenFrameTimesAndScalesToItsSize) {
    test::TempFolder folder("record");
    const auto file = folder.Path() / "uneven.mp4";
    const std::vector<double> lengths = {0.016, 0.033, 0.020, 0.050, 0.016};
    {
        RecordSettings settings = Settings(file);
        settings.withSound = false;
        Mp4Encoder encoder(settings);
        double at = 0;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            const auto picture = SyntheticPicture(static_cast<int>(i), 2 * kWidth, 2 * kHeight);
            // The picture is 128 by 192, twice the film's size on each side, so its pitch is 128 *
            // 4 = 512 bytes, written as 8 * kWidth.
            encoder.AddPicture(picture.data(), 2 * kWidth, 2 * kHeight, 8 * kWidth, at, lengths[i]);
            at += lengths[i];
        }
        encoder.Finish();
    }
    test::RecordingReader reader(file);
    const test::ProbedRecording probed = reader.Probe();
    // The five lengths add up to 0.135 s. Rounding them to a fixed frame rate would move the total
    // or the start times checked below.
    EXPECT_NEAR(probed.seconds, 0.135, 0.002);
    const std::vector<test::DecodedPicture> pictures = reader.Pictures();
    ASSERT_EQ(pictures.size(), lengths.size());
    EXPECT_EQ(pictures[0].width, kWidth);
    // Picture 3 starts after the first three lengths: 0.016 + 0.033 + 0.020 = 0.069.
    EXPECT_NEAR(pictures[3].seconds, 0.069, 1e-3);
}

TEST(Mp4Encoder, RefusesWhatItCannotWriteNamingTheFile) {
    test::TempFolder folder("record");
    struct Case {
        const char* what;
        std::filesystem::path file;
        int width, height;
        const char* says;
    };
    // The 8 by 8 case has even sides and is still refused, with the same message as the odd one.
    // The last case names an existing folder as the file.
    const std::vector<Case> cases = {
        {"odd side", folder.Path() / "odd.mp4", 65, 96, "even sides"},
        {"too small", folder.Path() / "small.mp4", 8, 8, "even sides"},
        {"no such folder", folder.Path() / "missing" / "film.mp4", kWidth, kHeight, "cannot be written"},
        {"a folder", folder.Path(), kWidth, kHeight, "cannot be written"},
    };
    for (const Case& c : cases) {
        RecordSettings settings = Settings(c.file);
        settings.width = c.width;
        settings.height = c.height;
        try {
            // The error must come from the constructor, before a picture is added.
            Mp4Encoder encoder(settings);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.file.string()), std::string::npos)
                << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // A refused size must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "odd.mp4"));
}

TEST(Recorder, AFullQueueMakesFramesWaitAndLosesNone) {
    test::TempFolder folder("record");
    const auto file = folder.Path() / "queued.mp4";
    constexpr int kFrames = 40;
    // The queue holds one picture, so AddPicture has to wait whenever the previous picture has not
    // been taken yet.
    Recorder recorder(Settings(file), 1);
    int waited = 0;
    for (int i = 0; i < kFrames; ++i) {
        Recorder::Picture picture;
        picture.rgba = SyntheticPicture(i);
        picture.width = kWidth;
        picture.height = kHeight;
        picture.pitch = kWidth * 4;
        picture.seconds = i / 60.0;
        picture.duration = 1 / 60.0;
        // AddPicture returns true when it had to wait. The count is kept here as well, to be
        // compared with the recorder's own figure.
        waited += recorder.AddPicture(std::move(picture)) ? 1 : 0;
        recorder.AddSound(Tone(800, 48000));
    }
    // Finish comes before both the statistics and the reader, since pictures may still be queued
    // when the loop ends.
    const Recorder::Stats stats = recorder.Finish();
    EXPECT_EQ(stats.pictures, kFrames);
    EXPECT_EQ(stats.waits, waited);
    // This depends on coding being slower than making the next picture at least once in 40 frames.
    // Without it the test could pass with the queue never full.
    EXPECT_GT(stats.waits, 0) << "a queue of one picture never filled";
    EXPECT_EQ(test::RecordingReader(file).Pictures().size(), static_cast<std::size_t>(kFrames));
}

// Headless, a sound started after frame N is heard from N frames' time in the file, however fast the
// frames ran.
TEST(RunRecording, HeadlessSoundIsInStepWithGameTime) {
    test::TempFolder folder("record");
    // A square wave that starts at full height, so its beginning is sharp. The amplitude of 20000
    // out of 32768 is about 0.61, well above the 0.2 threshold used to find it.
    test::WriteWav(folder.Path() / "beep.wav", 0.2,
                   [](int i) { return static_cast<std::int16_t>(i % 100 < 50 ? 20000 : -20000); });
    const auto file = folder.Path() / "run.mp4";
    constexpr int kBefore = 37;
    constexpr float kDt = 1.0f / 60;
    {
        ApplicationConfig config = test::HeadlessConfig(folder.Path(), 108, 192);
        RecordingConfig recording;
        recording.file = file;
        config.RecordTo(recording);
        Application app(std::move(config));
        ASSERT_NE(app.Audio().Device(), nullptr);
        auto clip = app.Audio().LoadClip("beep.wav");
        for (int i = 0; i < kBefore; ++i) app.Step(kDt);
        // Played straight on the device after 37 steps, so it belongs at 37 / 60, about 0.617 s
        // into the film. The 30 steps that follow last 0.5 s and leave room for the whole 0.2 s
        // beep.
        app.Audio().Device()->PlayOneShot(*clip->Chunk(), 1.0f);
        for (int i = 0; i < 30; ++i) app.Step(kDt);
        ASSERT_TRUE(app.FinishRecording());
    }
    test::RecordingReader reader(file);
    // 37 steps before the sound and 30 after it make 67 pictures, one per step.
    EXPECT_NEAR(reader.Probe().seconds, 67 * kDt, kDt);
    EXPECT_EQ(reader.Pictures().size(), 67u);
    int rate = 0;
    double start = 0;
    const std::vector<float> sound = reader.Sound(rate, start);
    // Index of the first sample at or above the threshold. If the recording is silent it ends
    // equal to the size, which the ASSERT catches before it is used as a time.
    std::size_t onset = 0;
    while (onset < sound.size() && std::abs(sound[onset]) < 0.2f) ++onset;
    ASSERT_LT(onset, sound.size()) << "the beep is not in the recording";
    // The allowance is one frame, so a sound placed by real time would miss it: headless steps
    // take whatever time the machine needs, not 1/60 s.
    EXPECT_NEAR(start + static_cast<double>(onset) / rate, kBefore * kDt, kDt);
}

}  // namespace
}  // namespace engine
