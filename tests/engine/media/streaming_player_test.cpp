/*
 * Drives a StreamingPlayer through opening, playing, seeking, looping, failing and closing, and
 * checks the events it raises and the picture its surface shows. The fixture's handler records
 * each event as it arrives; the tests step the game clock and compare the record with the expected
 * order. A default step moves grey.mp4 on by one picture and the step that opens it shows picture
 * 0, so n steps of unbroken play end on picture n - 1. MediaControls is tested on top of the same
 * player.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/media/MediaControls.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/ui/Image.h"
#include "tests/engine/media/MediaFixture.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using test::MediaClips;
using ::testing::ElementsAre;
using K = MediaEventKind;

class StreamingPlayerTest : public test::MediaTest {
protected:
    StreamingPlayerTest() {
        player = &scene->CreateObject("Player").AddComponent<StreamingPlayer>();
        player->SetTargetSurface(surface);
        // Subscribed before a test opens anything, so the first file's events are caught too. Both
        // vectors grow by one entry for each event, whatever its kind.
        player->Events().Add([this](StreamingPlayer& from, MediaEventKind kind, MediaError error) {
            EXPECT_EQ(&from, player);
            events.push_back(kind);
            errors.push_back(error);
        });
    }
    // Events of the steps run since the last call.
    std::vector<MediaEventKind> Take() { return std::exchange(events, {}); }
    int Count(MediaEventKind kind) const {
        return static_cast<int>(std::count(events.begin(), events.end(), kind));
    }

    StreamingPlayer* player = nullptr;
    std::vector<MediaEventKind> events;
    // Holds an entry for events that are not errors as well, which is why the tests look for a
    // code with Contains instead of comparing the whole list.
    std::vector<MediaError> errors;
};

TEST_F(StreamingPlayerTest, AFileReportsItsEventsInTheMediaStep) {
    EXPECT_EQ(player->Control(), nullptr);
    player->OpenMedia("grey.mp4", true);
    ASSERT_NE(player->Control(), nullptr);
    EXPECT_TRUE(player->IsOpening());
    EXPECT_TRUE(Take().empty());  // nothing inside the call
    Step();
    EXPECT_THAT(Take(), ElementsAre(K::MetaDataReady, K::ReadyToPlay, K::Started, K::FirstFrameReady));
    EXPECT_TRUE(player->Control()->IsPlaying());
    EXPECT_DOUBLE_EQ(player->Control()->Duration(), 0.5);
}

TEST_F(StreamingPlayerTest, WithoutAutoplayItWaitsForPlay) {
    player->OpenMedia("grey.mp4", false);
    Steps(3);
    EXPECT_THAT(Take(), ElementsAre(K::MetaDataReady, K::ReadyToPlay, K::FirstFrameReady));
    EXPECT_FALSE(player->Control()->IsPlaying());
    EXPECT_EQ(PictureIndex(), 0);
    player->Control()->Play();
    Steps(2);
    EXPECT_THAT(Take(), ElementsAre(K::Started));
    EXPECT_EQ(PictureIndex(), 2);
}

TEST_F(StreamingPlayerTest, FinishedPlayingEachTimeTheFileEnds) {
    player->OpenMedia("grey.mp4", true);
    // The file has 15 pictures, so 20 steps run past its end with some to spare, and a finish
    // reported again in the spare steps would raise the count above 1.
    Steps(20);
    EXPECT_EQ(Count(K::FinishedPlaying), 1);
    EXPECT_TRUE(player->Control()->IsFinished());
    EXPECT_FALSE(player->Control()->IsPlaying());

    player->Control()->Rewind();
    player->Control()->Play();
    Steps(20);
    // Take is not called in this test, so the counts add up over the passes; FirstFrameReady stays
    // at 1 because replaying does not open the file again.
    EXPECT_EQ(Count(K::FinishedPlaying), 2);
    EXPECT_EQ(Count(K::FirstFrameReady), 1);

    player->Control()->Play();  // a finished file plays again from its start
    Steps(20);
    EXPECT_EQ(Count(K::FinishedPlaying), 3);
}

TEST_F(StreamingPlayerTest, ALoopingFileNeverFinishes) {
    player->SetLooping(true);
    player->OpenMedia("grey.mp4", true);
    // One step opens the file and 49 advance it: 49 = 3 * 15 + 4, so it has wrapped three times
    // and shows picture 4.
    Steps(50);
    EXPECT_EQ(Count(K::FinishedPlaying), 0);
    EXPECT_TRUE(player->Control()->IsPlaying());
    EXPECT_EQ(PictureIndex(), 49 % 15);  // the first step only opened it
}

TEST_F(StreamingPlayerTest, StopHaltsWhereItIsAndSeekMovesIt) {
    player->OpenMedia("grey.mp4", true);
    Steps(5);
    IMediaControl& control = *player->Control();
    control.Stop();
    // Stopped is a state of its own, neither playing nor paused, and the position is kept: four
    // advances after the opening step leave picture 4.
    EXPECT_FALSE(control.IsPlaying());
    EXPECT_FALSE(control.IsPaused());
    const double stoppedAt = control.CurrentTime();
    Steps(3);
    EXPECT_DOUBLE_EQ(control.CurrentTime(), stoppedAt);
    EXPECT_EQ(PictureIndex(), 4);

    // At 15 pictures in 0.5 s, 0.2 s is picture 6. The player is still stopped, so the step shows
    // the new picture without moving past it.
    control.Seek(0.2);
    Step();
    EXPECT_EQ(PictureIndex(), 6);
    control.Play();
    Steps(2);
    EXPECT_EQ(PictureIndex(), 8);
    control.Rewind();
    // Rewind moves the time at once and does not interrupt playing, so the next step already shows
    // picture 1.
    EXPECT_EQ(control.CurrentTime(), 0);
    EXPECT_TRUE(control.IsPlaying());
    Step();
    EXPECT_EQ(PictureIndex(), 1);
    // The second Started belongs to the Play after Stop; Stop, Seek and Rewind add no event of
    // their own.
    EXPECT_THAT(Take(),
                ElementsAre(K::MetaDataReady, K::ReadyToPlay, K::Started, K::FirstFrameReady, K::Started));
}

TEST_F(StreamingPlayerTest, PathsAreRelativeToStreamingAssetsOrAbsolute) {
    EXPECT_EQ(player->ResolvePath("clips/a.mp4"), MediaClips::Get().StreamingDir() / "clips/a.mp4");
    const auto absolute = MediaClips::Get().StreamingDir() / "grey.mp4";
    EXPECT_EQ(player->ResolvePath(absolute.string()), absolute);
    player->OpenMedia(absolute.string(), true);
    Step();
    EXPECT_TRUE(player->Control()->IsPlaying());
}

TEST_F(StreamingPlayerTest, AFileThatCannotBePlayedRaisesErrorWithItsCode) {
    struct Case {
        std::string path;
        MediaError error;
        std::string reason;
    };
    // An audio-only file opens but holds no picture.
    const std::string audioOnly = (MediaClips::Get().StreamingDir() / "sound.m4a").string();
    // Opening a FIFO would wait for a writer for ever.
    test::TempFolder folder("media-special");
    const std::string fifo = (folder.Path() / "pipe.mp4").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder.Path() / "folder.mp4");
    // Looping, which must not spin on a file whose whole pass gives no picture.
    player->SetLooping(true);
    // LoadFailed stands for a path that cannot be opened as media, DecodeFailed for one that opens
    // but yields no picture.
    for (const Case& c : {
             Case{"missing.mp4", MediaError::LoadFailed, "No such file or directory"},
             Case{"broken.mp4", MediaError::LoadFailed, "Invalid data"},
             Case{audioOnly, MediaError::DecodeFailed, "no video stream"},
             Case{fifo, MediaError::LoadFailed, "it is a named pipe, not a regular file"},
             Case{(folder.Path() / "folder.mp4").string(), MediaError::LoadFailed, "it is a folder"},
             Case{"/dev/zero", MediaError::LoadFailed, "it is a character device"},
             Case{"nopicture.mp4", MediaError::DecodeFailed, "no picture in it decodes"},
         }) {
        SCOPED_TRACE(c.path);
        // Both are emptied for each case, since the log must hold exactly one message for this
        // path and `errors` would otherwise still contain the codes of earlier cases.
        log->Clear();
        errors.clear();
        player->OpenMedia(c.path, true);
        Steps(5);
        EXPECT_EQ(Count(K::Error), 1);
        EXPECT_THAT(errors, ::testing::Contains(c.error));
        const auto logged = log->Find(LogLevel::Error, player->ResolvePath(c.path).string());
        EXPECT_EQ(logged.size(), 1u);
        if (!logged.empty()) {
            EXPECT_THAT(logged[0].message, ::testing::HasSubstr(c.reason));
        }
        EXPECT_FALSE(player->Control()->IsPlaying());
        EXPECT_FALSE(surface->HasPicture());
        Take();
        if (c.path == fifo) {
            // Nobody is left waiting to read it; a writer opening it releases one who is.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            // A write-only open of a FIFO with O_NONBLOCK fails with ENXIO when no reader has it
            // open, so the negative descriptor is the wanted result.
            EXPECT_LT(writer, 0);
            if (writer >= 0) ::close(writer);
        }
    }
}

TEST_F(StreamingPlayerTest, ALoopingFileThatStopsGivingPicturesRaisesError) {
    // As when an author re-exports a clip in place while it plays. Noise, losslessly: far more than
    // the reader keeps buffered, so that the zeroes are what it reads next.
    test::TempFolder folder("media-rewritten");
    const auto file = folder.Path() / "noise.mp4";
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i "
                           "\"nullsrc=s=128x128:r=30:d=1,geq=lum='random(1)*255':cb=128:cr=128\" "
                           "-c:v libx264 -qp 0 -pix_fmt yuv420p '" +
                           file.string() + "'")
                              .c_str()),
              0);
    // The luma alone is 128 * 128 * 30 = 491520 bytes, and lossless coding can hardly shrink
    // noise, so the file should pass 262144 bytes.
    ASSERT_GT(std::filesystem::file_size(file), 256u * 1024);
    player->SetLooping(true);
    player->OpenMedia(file.string(), true);
    Steps(3);
    ASSERT_TRUE(player->Control()->IsPlaying());
    // Overwritten only once the clip is playing, so that opening succeeds and the failure comes
    // from decoding.
    test::ZeroMediaData(file);
    // At most 40 * 0.25 = 10 s of game time, ten passes over a clip of one second; the loop ends
    // early at the first error.
    for (int i = 0; i < 40 && Count(K::Error) == 0; ++i) Step(0.25f);
    EXPECT_EQ(Count(K::Error), 1);
    EXPECT_THAT(errors, ::testing::Contains(MediaError::DecodeFailed));
    const auto logged = log->Find(LogLevel::Error, file.string());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0].message, ::testing::HasSubstr("no picture in it decodes"));
    EXPECT_FALSE(player->Control()->IsPlaying());
}

TEST_F(StreamingPlayerTest, ClosingRaisesClosingBeforeTheNextFile) {
    player->OpenMedia("grey.mp4", true);
    Step();
    Take();
    player->OpenMedia("red444.mp4", false);
    Step();
    EXPECT_THAT(Take(), ElementsAre(K::Closing, K::MetaDataReady, K::ReadyToPlay, K::FirstFrameReady));
    player->CloseMedia();
    EXPECT_FALSE(surface->HasPicture());
    player->CloseMedia();  // nothing open: nothing to report
    Step();
    EXPECT_THAT(Take(), ElementsAre(K::Closing));
    ASSERT_NE(player->Control(), nullptr);
    EXPECT_FALSE(player->Control()->IsPlaying());
}

TEST_F(StreamingPlayerTest, AHandlerMayOpenTheNextFile) {
    player->Events().Add([this](StreamingPlayer&, MediaEventKind kind, MediaError) {
        // The path check stops the handler from acting on red444.mp4's own ReadyToPlay, which
        // would open that file over and over.
        if (kind == K::ReadyToPlay && player->MediaPath() == "grey.mp4")
            player->OpenMedia("red444.mp4", true);
    });
    player->OpenMedia("grey.mp4", true);
    Steps(2);
    // Nothing more of the first file after the switch.
    EXPECT_THAT(Take(), ElementsAre(K::MetaDataReady, K::ReadyToPlay, K::Closing, K::MetaDataReady,
                                    K::ReadyToPlay, K::Started, K::FirstFrameReady));
}

TEST_F(StreamingPlayerTest, ControlsShowTheLoadingIndicatorWhenAskedAndWhileOpening) {
    GameObject& overlay = scene->CreateObject("Controls");
    overlay.Rect().StretchToParent();
    MediaControls& controls = overlay.AddComponent<MediaControls>();
    controls.SetPlayer(player);
    ASSERT_NE(controls.IndicatorObject(), nullptr);
    EXPECT_FALSE(controls.IsLoadingIndicatorShown());
    controls.SetLoadingIndicator(true);
    EXPECT_TRUE(controls.IsLoadingIndicatorShown());
    controls.SetLoadingIndicator(false);
    EXPECT_FALSE(controls.IsLoadingIndicatorShown());

    player->OpenMedia("grey.mp4", true);
    Step();  // the controls look before the media step opens it
    EXPECT_TRUE(controls.IsLoadingIndicatorShown());
    Steps(7);
    EXPECT_FALSE(controls.IsLoadingIndicatorShown());
    EXPECT_TRUE(controls.ProgressObject()->ActiveSelf());
    // Eight steps have run since OpenMedia: the first opened the file, and the controls look
    // before the media step, so they have not seen the eighth. That leaves six advances, 6 / 15 of
    // the clip.
    EXPECT_NEAR(controls.ProgressObject()->GetComponent<Image>()->FillAmount(), 6.0 / 15, 0.01);

    // A file that never opens leaves a switched-on indicator on.
    controls.SetLoadingIndicator(true);
    player->OpenMedia("missing.mp4", true);
    Steps(5);
    EXPECT_TRUE(controls.IsLoadingIndicatorShown());
    EXPECT_FALSE(controls.ProgressObject()->ActiveSelf());
}

TEST_F(StreamingPlayerTest, TapTogglesPlaybackWhenAskedTo) {
    GameObject& overlay = scene->CreateObject("Controls");
    overlay.Rect().StretchToParent();
    MediaControls& controls = overlay.AddComponent<MediaControls>();
    controls.SetPlayer(player);
    player->OpenMedia("grey.mp4", true);
    Step();
    // The clicks are handed to the controls directly, without going through the input system, and
    // take effect without a step.
    PointerEventData tap;
    controls.OnPointerClick(tap);
    EXPECT_TRUE(player->Control()->IsPlaying());  // off by default
    controls.togglePlayOnTap = true;
    controls.OnPointerClick(tap);
    EXPECT_TRUE(player->Control()->IsPaused());
    controls.OnPointerClick(tap);
    EXPECT_TRUE(player->Control()->IsPlaying());
}

}  // namespace
}  // namespace engine
