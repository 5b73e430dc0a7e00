/*
 * Tests VideoControl, which prepares and plays clips on the ClipPlayer of its own object. Prepare
 * sets the content and returns a promise that the control's per-frame tick settles, so tests hold
 * the promise and step the engine until it leaves Pending. Playback is then checked through the
 * player's frame, speed and state after Play, Pause, Continue, Stop and Dispose. Construct and
 * Initialize must come before Prepare; the last tests show what happens without Initialize and
 * without a player.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/media/ClipPlayer.h"
#include "engine/media/MediaSystem.h"
#include "game/Gameplay/Video/VideoControl.h"
#include "tests/engine/media/MediaFixture.h"

namespace game {
namespace {

using engine::PromiseState;
using engine::test::MediaClips;

class VideoControlTest : public engine::test::MediaTest {
protected:
    VideoControlTest() {
        engine::GameObject& object = scene->CreateObject("Video");
        player = &object.AddComponent<engine::ClipPlayer>();
        player->SetTargetSurface(surface);
        control = &object.AddComponent<VideoControl>();
        control->Construct();
        control->Initialize();
    }

    // Steps until the promise settles; the number of steps it took, or -1.
    int StepsUntilSettled(const engine::Promise<void>& promise, int limit = 30) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            // Looked at after the step, so a promise settled by the third frame gives 3, and one
            // already settled before the call gives 1.
            if (promise.CurState() != PromiseState::Pending) return i;
        }
        return -1;
    }
    void PrepareAndWait(const std::string& path) {
        // A fatal assertion returns from this helper alone, not from the test that called it, and
        // it needs a function returning void.
        ASSERT_GT(StepsUntilSettled(control->Prepare(path)), 0) << path;
    }

    engine::ClipPlayer* player = nullptr;
    VideoControl* control = nullptr;
};

TEST_F(VideoControlTest, LogsCreateAndInitializeUnderItsTypeName) {
    EXPECT_TRUE(log->Contains("Gameplay.Video.VideoControl: Create"));
    EXPECT_TRUE(log->Contains("Gameplay.Video.VideoControl: Initialize"));
    EXPECT_EQ(control->VideoPlayer(), player);  // found on its own object
}

TEST_F(VideoControlTest, PreparationResolvesAtTheFirstTickAfterThePlayerIsReady) {
    engine::Promise<void> prepared = control->Prepare("grey.mp4");
    EXPECT_EQ(prepared.CurState(), PromiseState::Pending);
    EXPECT_EQ(player->Source(), engine::VideoSource::Url);
    // Compared as paths, so that a difference in separators does not count.
    EXPECT_EQ(std::filesystem::path(player->Url()), MediaClips::Get().StreamingDir() / "grey.mp4");

    bool resolved = false;
    for (int i = 0; i < 30 && !resolved; ++i) {
        // Taken before the step, because the tick inside that step can see no more than this. If
        // the player gets ready during frame 4, readyBefore is false in frame 4 and true in frame
        // 5, and the promise must resolve in frame 5, no sooner and no later.
        const bool readyBefore = player->IsPrepared();
        Step();
        resolved = prepared.CurState() == PromiseState::Resolved;
        // The tick comes before the media step: ready in one frame, resolved in the next.
        EXPECT_EQ(resolved, readyBefore) << "frame " << i;
    }
    EXPECT_TRUE(resolved);

    // Already prepared: still not inside the call, but at the next tick.
    engine::Promise<void> again = control->Prepare("grey.mp4");
    EXPECT_EQ(again.CurState(), PromiseState::Pending);
    Step();
    EXPECT_EQ(again.CurState(), PromiseState::Resolved);
}

TEST_F(VideoControlTest, TwoPreparationsBothResolveForTheContentSetLast) {
    engine::Promise<void> first = control->Prepare("grey.mp4");
    engine::Promise<void> second = control->Prepare("tone.mp4");
    // Each call gives a promise of its own, though both wait for the same player.
    EXPECT_NE(first, second);
    ASSERT_GT(StepsUntilSettled(second), 0);
    // The first promise is not rejected when its content is replaced: it resolves too, but the
    // player then holds tone.mp4, so a resolved promise does not prove that its own file is
    // loaded.
    EXPECT_EQ(first.CurState(), PromiseState::Resolved);
    EXPECT_EQ(std::filesystem::path(player->Url()).filename(), "tone.mp4");
}

TEST_F(VideoControlTest, ClipAndRootedPathForms) {
    // A VideoClip selects the clip source and its name is kept as given, whereas a string goes to
    // the URL source.
    engine::Promise<void> clip = control->Prepare(VideoClip{"StreamingAssets/grey.mp4"});
    EXPECT_EQ(player->Source(), engine::VideoSource::VideoClip);
    EXPECT_EQ(player->Clip(), "StreamingAssets/grey.mp4");
    ASSERT_GT(StepsUntilSettled(clip), 0);

    const std::string rooted = (MediaClips::Get().StreamingDir() / "tone.mp4").string();
    engine::Promise<void> url = control->Prepare(rooted);
    EXPECT_EQ(player->Url(), rooted);  // used unchanged
    EXPECT_GT(StepsUntilSettled(url), 0);
}

TEST_F(VideoControlTest, AMissingFileLeavesThePromisePending) {
    engine::Promise<void> prepared = control->Prepare("missing.mp4");
    // The promise is neither resolved nor rejected, so a caller that waits for it alone waits on;
    // the log is where the failure shows.
    EXPECT_EQ(StepsUntilSettled(prepared, 15), -1);
    EXPECT_TRUE(log->Contains("missing.mp4"));  // the player's error names the file
}

TEST_F(VideoControlTest, ADestroyedPlayerRejectsThePendingPreparation) {
    // A missing file keeps the promise pending, so it cannot resolve before the player is
    // destroyed.
    engine::Promise<void> prepared = control->Prepare("missing.mp4");
    engine.Destroy(*player);
    Step();
    ASSERT_GT(StepsUntilSettled(prepared, 3), 0);
    ASSERT_EQ(prepared.CurState(), PromiseState::Rejected);
    // Stays false if the handler is not called, so the check below also proves that Catch reaches
    // a promise rejected earlier.
    bool named = false;
    prepared.Catch([&](std::exception_ptr error) {
        named = engine::DescribeException(error).find("'Video'") != std::string::npos;
    });
    EXPECT_TRUE(named);
    // The player is already gone, so Dispose has to get by without stopping it.
    EXPECT_NO_THROW(control->Dispose());
}

TEST_F(VideoControlTest, PlayPauseContinueAndStopKeepTheirStateRules) {
    PrepareAndWait("long.mp4");
    control->Play();
    Steps(10);
    ASSERT_TRUE(player->IsPlaying());
    const std::int64_t frame = player->Frame();
    EXPECT_GT(frame, 5);

    control->Play();  // already playing: no restart
    // Ignored as a whole while playing: neither the speed 2 nor the frame 95 may be taken over,
    // which the next checks show by a frame under 95 and a speed of 1.
    control->PlayWithSetup(2, 95);
    Step();
    EXPECT_GE(player->Frame(), frame);
    EXPECT_LT(player->Frame(), 95);
    EXPECT_FLOAT_EQ(player->PlaybackSpeed(), 1);

    control->Pause();
    Step();
    ASSERT_TRUE(player->IsPaused());
    const std::int64_t paused = player->Frame();
    control->Pause();  // paused: nothing
    Steps(3);
    EXPECT_TRUE(player->IsPaused());
    EXPECT_EQ(player->Frame(), paused);

    // Continue resumes a paused clip from its frame; after Stop, further down, it must do nothing.
    control->Continue();
    Steps(3);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_GT(player->Frame(), paused);

    control->Stop();
    Step();
    EXPECT_FALSE(player->IsPlaying());
    // Stop rewinds, which sets it apart from Pause, where the frame was kept.
    EXPECT_EQ(player->Frame(), 0);
    control->Continue();  // stopped: not started
    control->Pause();
    Steps(3);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPaused());
    EXPECT_EQ(player->Frame(), 0);

    control->PlayWithSetup(2, 95);  // from stopped: speed, frame, then play
    EXPECT_FLOAT_EQ(player->PlaybackSpeed(), 2);
    Steps(3);
    EXPECT_TRUE(player->IsPlaying());
    // Three frames later the clip is at or past the start frame, so the jump to 95 took effect
    // before playing.
    EXPECT_GE(player->Frame(), 95);

    control->SetSpeed(0.5f);
    control->SetLoop(true);
    EXPECT_FLOAT_EQ(player->PlaybackSpeed(), 0.5f);
    EXPECT_TRUE(player->IsLooping());

    // Disposing leaves the player as Stop does, not playing and at frame 0.
    control->Dispose();
    Step();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Frame(), 0);
}

TEST_F(VideoControlTest, BeforeInitializeTheTickDoesNothingAndPrepareIsRefused) {
    engine::GameObject& object = scene->CreateObject("Late");
    auto& late = object.AddComponent<VideoControl>();
    // The player is looked up after both components are added, so the order of AddComponent does
    // not matter.
    auto& latePlayer = object.AddComponent<engine::ClipPlayer>();  // added after it: still found
    EXPECT_FALSE(late.HasPromiseTimer());
    Steps(2);  // updates without a timer
    // Refused before the player is touched; otherwise a URL would be set with no timer to settle
    // the promise.
    EXPECT_THROW(late.Prepare("grey.mp4"), std::logic_error);
    EXPECT_TRUE(latePlayer.Url().empty());  // the player was left alone
    EXPECT_EQ(late.VideoPlayer(), &latePlayer);
    EXPECT_TRUE(log->Find(engine::LogLevel::Exception).empty());
}

TEST_F(VideoControlTest, AnObjectWithoutAClipPlayerIsAnErrorNamingIt) {
    auto& lonely = scene->CreateObject("NoPlayer").AddComponent<VideoControl>();
    // The missing player is reported in the first frame as a logged exception, not thrown out of
    // AddComponent.
    Step();
    EXPECT_FALSE(log->Find(engine::LogLevel::Exception, "'NoPlayer' has no ClipPlayer").empty());
    lonely.Initialize();
    EXPECT_NO_THROW(lonely.Dispose());  // no reference: nothing to stop
    try {
        lonely.Play();
        FAIL() << "Play without a player";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("NoPlayer"), std::string::npos);
    }
}

}  // namespace
}  // namespace game
