/*
 * Checks when a MediaControl runs the two callbacks handed to its Play, using a StreamingPlayer on
 * the same object. Most tests begin a file through the fixture, advance it with Step or Steps, act
 * on the control and then compare two counters. The counters are never reset by the fixture within
 * a test, so later expectations build on earlier ones unless the test clears them itself.
 */
#include <gtest/gtest.h>

#include "engine/media/IMediaControl.h"
#include "engine/media/StreamingPlayer.h"
#include "game/Gameplay/Video/Streaming/MediaControl.h"
#include "tests/engine/media/MediaFixture.h"

namespace game {
namespace {

class MediaControlTest : public engine::test::MediaTest {
protected:
    MediaControlTest() {
        engine::GameObject& object = scene->CreateObject("Media");
        player = &object.AddComponent<engine::StreamingPlayer>();
        player->SetTargetSurface(surface);
        control = &object.AddComponent<MediaControl>();
        control->SetMediaPlayer(player);
    }
    void PlayCounting(const std::string& path) {
        control->Play(
            path, true, [this] { ++started; }, [this] { ++completed; });
    }

    // Both components are created by AddComponent on a scene object; these pointers only borrow
    // them.
    engine::StreamingPlayer* player = nullptr;
    MediaControl* control = nullptr;
    int started = 0;
    int completed = 0;
};

TEST_F(MediaControlTest, StartOnceCompletionEachTimeTheFileFinishes) {
    control->Initialize();  // registers again: still one handler
    control->Initialize();
    PlayCounting("grey.mp4");
    EXPECT_EQ(started, 0);  // nothing inside the call
    Step();
    EXPECT_EQ(started, 1);
    Steps(20);
    EXPECT_EQ(completed, 1);

    // Replays through the player's own control, without a new Play on the component, so the
    // callbacks given earlier still apply: completed goes from 1 to 2 while started stays at 1.
    player->Control()->Rewind();
    player->Control()->Play();
    Steps(20);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(started, 1);
}

TEST_F(MediaControlTest, StopClosesOnlyAPlayingFile) {
    PlayCounting("grey.mp4");
    Steps(20);
    ASSERT_EQ(completed, 1);
    control->Stop();  // finished: stays open, calls nothing
    Step();
    EXPECT_EQ(player->MediaPath(), "grey.mp4");
    EXPECT_EQ(completed, 1);

    PlayCounting("long.mp4");
    Steps(3);
    ASSERT_TRUE(player->Control()->IsPlaying());
    control->Stop();
    // An empty path shows the file was closed; the finished file above kept its path after the
    // same call.
    EXPECT_TRUE(player->MediaPath().empty());
    Steps(5);
    EXPECT_EQ(completed, 1);  // a closed file does not finish
}

TEST_F(MediaControlTest, FinishSkipsAPlayingFileToItsCompletionOnce) {
    PlayCounting("long.mp4");
    Steps(3);
    ASSERT_TRUE(player->Control()->IsPlaying());
    control->Finish();
    // No step lies between Finish and this check, so the completion has to be reported inside the
    // call.
    EXPECT_EQ(completed, 1);
    // The player may have no control once the file is gone, hence the null test before IsPlaying.
    EXPECT_FALSE(player->Control() != nullptr && player->Control()->IsPlaying());
    Steps(20);
    EXPECT_EQ(completed, 1) << "the skipped file must not finish again";
    control->Finish();  // nothing playing: nothing to report
    EXPECT_EQ(completed, 1);
}

// The close control of the final video must end it whatever became of the file, or the won area is lost.
TEST_F(MediaControlTest, FinishEndsAFileThatIsNotPlayingAsWell) {
    // `steps` is how far the file gets between Play and Finish; with 0 it is ended before any step
    // has run.
    struct Case {
        const char* what;
        const char* path;
        int steps;
        bool pause;
    };
    const Case cases[] = {
        {"still opening", "long.mp4", 0, false},
        {"paused", "long.mp4", 3, true},
        {"refused by the decoder", "broken.mp4", 10, false},
        {"missing", "missing.mp4", 10, false},
    };
    for (const Case& c : cases) {
        // The counter outlives a case, so each one starts from zero and must reach exactly 1.
        completed = 0;
        PlayCounting(c.path);
        Steps(c.steps);
        if (c.pause) player->Control()->Pause();
        control->Finish();
        EXPECT_EQ(completed, 1) << c.what;
        EXPECT_FALSE(player->IsOpen() || player->IsOpening()) << c.what;
        Steps(20);
        control->Finish();
        EXPECT_EQ(completed, 1) << c.what << ": reported once";
    }
    completed = 0;
    PlayCounting("long.mp4");
    Steps(3);
    control->Stop();
    control->Finish();
    EXPECT_EQ(completed, 0) << "a stopped file is not finished";
}

TEST_F(MediaControlTest, PlayReplacesBothCallbacks) {
    // Both replaced callbacks share this counter, so one zero proves that neither ran.
    int oldCalls = 0;
    control->Play(
        "long.mp4", true, [&] { ++oldCalls; }, [&] { ++oldCalls; });
    PlayCounting("grey.mp4");  // before the first file showed anything
    Steps(20);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);

    control->Play("grey.mp4", true, {}, {});  // empty callbacks are fine
    Steps(20);
    // Still 1: the empty callbacks replaced the counting ones too.
    EXPECT_EQ(completed, 1);
}

TEST_F(MediaControlTest, AMissingFileCallsNeitherCallbackAndLogsThePath) {
    PlayCounting("missing.mp4");
    Steps(10);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(log->Find(engine::LogLevel::Error, "missing.mp4").empty());
}

TEST_F(MediaControlTest, ADestroyedComponentHearsNoMore) {
    PlayCounting("grey.mp4");
    Step();
    // Only the control is destroyed; the player stays and carries on with the file.
    engine.Destroy(*control);
    Steps(20);  // the file finishes after the component is gone
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 0);
}

TEST_F(MediaControlTest, PlayWithoutAPlayerNamesTheObject) {
    auto& lonely = scene->CreateObject("NoStream").AddComponent<MediaControl>();
    try {
        lonely.Play("grey.mp4", true, {}, {});
        // Reached only if Play does not throw. An exception of an unrelated type is not caught
        // here and fails the test as well.
        FAIL() << "Play without a player";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("NoStream"), std::string::npos);
    }
}

}  // namespace
}  // namespace game
