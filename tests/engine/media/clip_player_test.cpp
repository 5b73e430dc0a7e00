/*
 * Plays short clips through ClipPlayer and checks the player's own state against the pixels that
 * reach the canvas. Most tests step a headless application by 1/30 s, which is one frame of the 30
 * fps clips at normal speed, so expected frame numbers can be counted in steps. Requests such as
 * Prepare and SetFrame are made between steps, and their pictures appear with a later step. The
 * last tests build their own engine, to close the renderer early and to compare repeated runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/ClipPlayer.h"
#include "engine/media/MediaSystem.h"
#include "tests/engine/media/MediaFixture.h"

namespace engine {
namespace {

using test::MediaClips;

class ClipPlayerTest : public test::MediaTest {
protected:
    // The default object name matters: the speed test looks for 'Player' in an error message.
    // Players made here all draw to the fixture's one surface.
    ClipPlayer& NewPlayer(const std::string& clip, const std::string& name = "Player") {
        auto& player = scene->CreateObject(name).AddComponent<ClipPlayer>();
        player.SetClip("StreamingAssets/" + clip);
        player.SetTargetSurface(surface);
        return player;
    }
    // One step is enough because the fixture lets the media system wait up to five seconds for a
    // due picture. The check is an EXPECT since ASSERT cannot be used in a function that returns a
    // value, so a test goes on after a failed preparation.
    ClipPlayer& Prepared(const std::string& clip) {
        ClipPlayer& player = NewPlayer(clip);
        player.Prepare();
        Step();
        EXPECT_TRUE(player.IsPrepared()) << clip;
        return player;
    }
};

TEST_F(ClipPlayerTest, PreparesAtALaterFrameNeverInsideTheCall) {
    ClipPlayer& player = NewPlayer("grey.mp4");
    int prepared = 0;
    player.PrepareCompleted().Add([&](ClipPlayer&) { ++prepared; });
    player.Prepare();
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_FALSE(surface->HasPicture());

    Step();
    EXPECT_TRUE(player.IsPrepared());
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(surface->HasPicture());
    EXPECT_EQ(PictureIndex(), 0);
    EXPECT_EQ(player.FrameCount(), 15);
    EXPECT_DOUBLE_EQ(player.FrameRate(), 30);
    // 15 frames at 30 fps make 0.5 s.
    EXPECT_DOUBLE_EQ(player.Length(), 0.5);
    EXPECT_FALSE(player.IsPlaying());

    // Preparing what is prepared keeps it so and opens nothing again.
    player.Prepare();
    EXPECT_TRUE(player.IsPrepared());
    Step();
    // The callback count would reach 2 if the second Prepare had started over.
    EXPECT_EQ(prepared, 1);
}

TEST_F(ClipPlayerTest, ThePreparationForTheLastClipSetWins) {
    ClipPlayer& player = NewPlayer("long.mp4");
    player.Prepare();
    // Changes the clip while the first preparation is still pending. The frame count tells which
    // one won: long.mp4 has about 120 frames (4 s at 30 fps), grey.mp4 has 15.
    player.SetClip("StreamingAssets/grey.mp4");
    EXPECT_FALSE(player.IsPrepared());
    player.Prepare();
    Step();
    EXPECT_TRUE(player.IsPrepared());
    EXPECT_EQ(player.FrameCount(), 15);
    EXPECT_EQ(PictureIndex(), 0);
}

TEST_F(ClipPlayerTest, PlayPauseContinueAndStop) {
    ClipPlayer& player = Prepared("grey.mp4");
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    Steps(3);
    EXPECT_EQ(player.Frame(), 3);
    EXPECT_EQ(PictureIndex(), 3);

    player.Pause();
    EXPECT_TRUE(player.IsPaused());
    EXPECT_FALSE(player.IsPlaying());
    // Steps while paused must not be made up for later: after Play, two more steps lead to frame
    // 5, not 9.
    Steps(4);
    EXPECT_EQ(player.Frame(), 3);
    EXPECT_EQ(PictureIndex(), 3);

    player.Play();  // continues where it paused
    EXPECT_FALSE(player.IsPaused());
    Steps(2);
    EXPECT_EQ(player.Frame(), 5);
    EXPECT_EQ(PictureIndex(), 5);

    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsPaused());
    EXPECT_EQ(player.Time(), 0);
    Steps(3);
    EXPECT_EQ(player.Frame(), 0);
    EXPECT_EQ(PictureIndex(), 0);

    player.Play();  // from the start
    Steps(2);
    EXPECT_EQ(PictureIndex(), 2);
}

TEST_F(ClipPlayerTest, PlayBeforePreparingStartsOnceReady) {
    ClipPlayer& player = NewPlayer("grey.mp4");
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    Step();  // becomes ready; the clock starts from the next step
    EXPECT_TRUE(player.IsPrepared());
    EXPECT_EQ(PictureIndex(), 0);
    Steps(4);
    EXPECT_EQ(PictureIndex(), 4);
}

TEST_F(ClipPlayerTest, LoopsWithoutAGap) {
    ClipPlayer& player = Prepared("grey.mp4");
    int loops = 0;
    player.LoopPointReached().Add([&](ClipPlayer&) { ++loops; });
    player.SetLooping(true);
    player.Play();
    std::vector<int> shown, expected;
    for (int i = 1; i <= 40; ++i) {
        Step();
        shown.push_back(PictureIndex());
        // Step 15 must already show frame 0 again, with no repeated last picture and no blank in
        // between. In 40 steps the clip wraps at 15 and 30, hence two loop events.
        expected.push_back(i % 15);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(loops, 2);
    EXPECT_TRUE(player.IsPlaying());
    // Rules out a run in which a step gave up waiting for its picture.
    EXPECT_EQ(player.Stats().waitTimeouts, 0);
}

TEST_F(ClipPlayerTest, AClipThatDoesNotLoopEndsOnItsLastPicture) {
    ClipPlayer& player = Prepared("grey.mp4");
    int ends = 0;
    player.LoopPointReached().Add([&](ClipPlayer&) { ++ends; });
    player.Play();
    // Goes five steps past the 15-frame clip, so an end event that fired again on later steps
    // would be counted.
    Steps(20);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(PictureIndex(), 14);
    EXPECT_EQ(player.Frame(), 14);

    player.Play();  // again from the start
    Steps(2);
    EXPECT_EQ(PictureIndex(), 2);
}

TEST_F(ClipPlayerTest, SeekingShowsTheAskedFrame) {
    ClipPlayer& player = Prepared("grey.mp4");
    // Forward and back over key frames (every fifth frame), onto one, and to the ends.
    for (int frame : {9, 3, 14, 7, 5, 0, 12}) {
        player.SetFrame(frame);
        // Frame() follows the request at once, while ShownFrame() and the canvas are checked only
        // after a step has delivered the picture.
        EXPECT_EQ(player.Frame(), frame);
        Step();
        EXPECT_EQ(player.ShownFrame(), frame);
        EXPECT_EQ(PictureIndex(), frame) << "after seeking to frame " << frame;
    }
    // 0.31 s * 30 fps = 9.3, and the picture on screen is the one already begun, frame 9.
    player.SetTime(0.31);  // between frames 9 and 10
    Step();
    EXPECT_EQ(PictureIndex(), 9);
    player.SetFrame(99);  // clamped to the last
    Step();
    EXPECT_EQ(PictureIndex(), 14);
}

TEST_F(ClipPlayerTest, SeekingWhilePlayingGoesOnFromThere) {
    ClipPlayer& player = Prepared("grey.mp4");
    player.Play();
    Steps(2);
    player.SetFrame(10);
    // The clock moves on in the same step that serves the seek, so frame 10 plus one step shows
    // 11.
    Step();
    EXPECT_EQ(PictureIndex(), 11);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(ClipPlayerTest, AFrameSetBeforePreparingIsWhereItStarts) {
    ClipPlayer& player = NewPlayer("grey.mp4");
    player.SetFrame(6);
    player.Prepare();
    // The second step shows that a prepared player holds its start frame until Play is called.
    Steps(2);
    ASSERT_TRUE(player.IsPrepared());
    EXPECT_EQ(PictureIndex(), 6);
    EXPECT_EQ(player.Frame(), 6);
}

TEST_F(ClipPlayerTest, SpeedAndTimeScaleDriveTheClock) {
    ClipPlayer& player = Prepared("grey.mp4");
    player.SetPlaybackSpeed(2);
    player.Play();
    // Three steps at speed 2 reach frame 6. Two more at 0.5 add a single frame, so the next check
    // expects 7.
    Steps(3);
    EXPECT_EQ(PictureIndex(), 6);
    player.SetPlaybackSpeed(0.5f);
    Steps(2);
    EXPECT_EQ(PictureIndex(), 7);
    engine.SetTimeScale(0);  // a paused game holds the video
    Steps(5);
    EXPECT_EQ(PictureIndex(), 7);
    engine.SetTimeScale(1);

    EXPECT_THROW(player.SetPlaybackSpeed(-1), std::invalid_argument);
    try {
        // NaN compares false with everything, so a plain "speed < 0" test would let it through.
        player.SetPlaybackSpeed(std::nanf(""));
        ADD_FAILURE() << "NaN speed accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("ClipPlayer on 'Player'"));
    }
    // A rejected speed leaves the last valid one in place.
    EXPECT_EQ(player.PlaybackSpeed(), 0.5f);
}

TEST_F(ClipPlayerTest, OtherPixelFormatsAreConverted) {
    Prepared("red444.mp4");
    runtime.Ui().DrawFrame();
    const Color c = runtime.GetRenderer().ReadCanvasPixel({540, 960});
    // Loose limits, since the conversion from YUV to RGB need not give exactly 1 and 0.
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.g, 0.1f);
    EXPECT_LT(c.b, 0.1f);
}

TEST_F(ClipPlayerTest, AFileThatCannotBePlayedLogsOnceAndNeverPrepares) {
    struct Case {
        std::string clip;
        std::string reason;
    };
    // Each file fails at a different stage: opening it, recognising its format, and decoding
    // pictures behind an intact header.
    for (const Case& c : {Case{"missing.mp4", "No such file or directory"},
                          Case{"broken.mp4", "Invalid data found when processing input"},
                          Case{"nopicture.mp4", "no picture in it decodes"}}) {
        // The log is shared by all three cases, and the count below must cover the current one
        // alone.
        log->Clear();
        ClipPlayer& player = NewPlayer(c.clip, "Player " + c.clip);
        player.SetLooping(true);
        int ends = 0, errors = 0;
        player.LoopPointReached().Add([&](ClipPlayer&) { ++ends; });
        player.ErrorReceived().Add([&](ClipPlayer&, const std::string&) { ++errors; });
        player.Prepare();
        player.Play();
        // With looping on and Play requested, ten steps give a player that retries the chance to
        // log or report a second error.
        Steps(10);
        EXPECT_FALSE(player.IsPrepared()) << c.clip;
        EXPECT_FALSE(player.IsPlaying()) << c.clip;
        EXPECT_FALSE(surface->HasPicture()) << c.clip;
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(errors, 1);
        const auto logged = log->Find(LogLevel::Error);
        ASSERT_EQ(logged.size(), 1u) << c.clip;
        EXPECT_THAT(logged[0].message,
                    ::testing::HasSubstr((MediaClips::Get().StreamingDir() / c.clip).string()));
        EXPECT_THAT(logged[0].message, ::testing::HasSubstr(c.reason));
        // Removes the failed player before the next case uses the same surface.
        engine.Destroy(player.gameObject());
    }
}

TEST_F(ClipPlayerTest, ClosingAndDestroyingLeaveNoThreadOrTextureBehind) {
    // ThreadSanitizer starts a helper thread of its own with the first thread made; let it come now.
    std::thread([] {}).join();
    // Taken before any player of this test exists, as the baseline for the final comparison.
    const std::size_t before = test::ThreadCount();
    std::vector<ClipPlayer*> players;
    for (int i = 0; i < 3; ++i) {
        players.push_back(&NewPlayer("long.mp4", "Player" + std::to_string(i)));
        players.back()->SetLooping(true);
        players.back()->Play();
    }
    // One of them keeps switching files while its decoder is busy.
    ClipPlayer& switching = *players[0];
    for (const char* clip : {"grey.mp4", "long.mp4", "tone.mp4", "long.mp4"}) {
        switching.SetClip(std::string("StreamingAssets/") + clip);
        switching.Prepare();
        Step();
    }
    Steps(5);
    // Proves that playback really runs extra threads; without this, the equality at the end could
    // hold trivially.
    EXPECT_GT(test::ThreadCount(), before);
    EXPECT_TRUE(surface->HasPicture());

    // A scene unloaded mid-playback takes its players and their decoders with it.
    engine.Scenes().Register("Other", [](Scene&) {});
    // The fixture's scene and surface pointers belong to the old scene, so do not use them from
    // here on.
    engine.Scenes().LoadScene("Other");
    Step();
    EXPECT_EQ(test::ThreadCount(), before);
    EXPECT_EQ(MediaSystem::Of(engine).LiveTextureCount(), 0u);
}

TEST_F(ClipPlayerTest, ReleasingTheRendererClearsTheSurfaceFirst) {
    ClipPlayer& player = Prepared("grey.mp4");
    player.Play();
    Steps(2);
    MediaSystem& system = MediaSystem::Of(engine);
    system.ReleaseRenderer();
    EXPECT_FALSE(surface->HasPicture());
    EXPECT_EQ(system.LiveTextureCount(), 0u);
    Steps(2);  // plays on without pictures
    // Two steps before the release and two after it make frame 4: the clock does not depend on
    // having a renderer.
    EXPECT_EQ(player.Frame(), 4);
    system.AttachRenderer(runtime.GetRenderer());
    Step();
    // The picture returns at the current position, frame 5, and not where it was when the renderer
    // went away.
    EXPECT_EQ(PictureIndex(), 5);
}

TEST(MediaRendererClosing, VideoTexturesGoFirstAndPlaybackGoesOn) {
    Engine engine{test::QuietConfig()};
    Scene& scene = test::LoadEmptyScene(engine);
    GameObject& screen = scene.CreateObject("Screen");
    screen.Rect().StretchToParent();
    auto& surface = screen.AddComponent<VideoSurface>();
    auto& player = screen.AddComponent<ClipPlayer>();
    player.SetTargetSurface(&surface);
    player.SetClip("StreamingAssets/grey.mp4");
    const ApplicationConfig config = test::MediaTest::Headless();
    MediaSystem& media = MediaSystem::Of(engine);
    // There is no Application here to pass the settings on, so the test hands over the long frame
    // wait and attaches the renderer itself.
    media.Configure(config.media);
    {
        // The inner scope destroys the Runtime, and its renderer with it, while the engine, player
        // and surface live on. Nothing here calls ReleaseRenderer, so closing alone must clear the
        // surface and the textures.
        Runtime runtime(engine, config.runtime);
        media.AttachRenderer(runtime.GetRenderer());
        player.Play();
        for (int i = 0; i < 3; ++i) runtime.Step(1.0f / 30);
        ASSERT_TRUE(surface.HasPicture());
        ASSERT_EQ(media.LiveTextureCount(), 1u);
    }
    EXPECT_FALSE(surface.HasPicture());
    EXPECT_EQ(media.LiveTextureCount(), 0u);
    EXPECT_EQ(media.SdlRenderer(), nullptr);
    // Advances the engine without a Runtime. The first of the three steps only made the player
    // ready, leaving it at frame 2, so this one brings it to 3.
    engine.Frame(1.0f / 30);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.Frame(), 3);
}

// Runs a clip at uneven frame times in a fresh engine and notes the picture shown at each step.
std::vector<std::int64_t> ShownFrames(float speed) {
    auto log = std::make_shared<MemoryLogSink>();
    ApplicationConfig config = test::MediaTest::Headless();
    config.engine.logSinks.push_back(log);
    Application app(std::move(config));
    Engine& engine = app.GetEngine();
    Scene& scene = test::LoadEmptyScene(engine);
    Runtime& runtime = app.GetRuntime();
    auto& player = scene.CreateObject("Player").AddComponent<ClipPlayer>();
    player.SetClip("StreamingAssets/long.mp4");
    player.SetLooping(true);
    player.SetPlaybackSpeed(speed);
    player.Play();
    // Steps range from a fraction of a 33 ms frame to six frames at once, so pictures get both
    // repeated and skipped. One round adds up to 0.44 s, and ten rounds to 4.4 s.
    const float times[] = {0.013f, 0.05f, 0.021f, 0.1f, 0.007f, 0.033f, 0.016f, 0.2f};
    std::vector<std::int64_t> shown;
    for (int i = 0; i < 80; ++i) {
        runtime.Step(times[i % 8]);
        shown.push_back(player.ShownFrame());
    }
    EXPECT_TRUE(log->Find(LogLevel::Warning).empty());
    return shown;
}

TEST(ClipPlayerDeterminism, HeadlessRunsShowTheSameFramesAtTheSameGameTimes) {
    for (float speed : {1.0f, 1.7f}) {
        // Each call builds a fresh application, so the second run inherits no clock or decoder
        // state from the first.
        const auto first = ShownFrames(speed);
        const auto second = ShownFrames(speed);
        // Stops here on a length mismatch, because the loop indexes both lists by the size of the
        // first.
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(first[i], second[i]) << "step " << i << " at speed " << speed;
        // The run wraps round the 4 s clip at the higher speed.
        EXPECT_GT(*std::max_element(first.begin(), first.end()), 60);
    }
}

}  // namespace
}  // namespace engine
