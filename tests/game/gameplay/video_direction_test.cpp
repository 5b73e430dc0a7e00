/*
 * Checks how the tap scene's video direction moves between its idle, smile, face and final clips.
 * Reading the progress picks the area and starts its idle clip, and the later calls cross-fade
 * from there. The tests sample group alphas and player states after measured waits, because
 * stopping and rewinding are tied to the end of a fade.
 */
#include "engine/media/IMediaControl.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

class VideoDirectionTest : public GameplayTest {
protected:
    // Area 2 of the fixture shows the face.
    void StartOnArea(int area) {
        // The area has to be set before the scene starts, since the start reads the progress and
        // picks the clips from it. The face begins fully visible so that its fade-out can be seen.
        progress->lastGameInfo.areaId = area;
        faceGroup->SetAlpha(1);
        StartScene();
        Steps(3);
    }
};

TEST_F(VideoDirectionTest, ReadingTheProgressStartsTheAreasIdleAndLiftsTheOverlay) {
    secondaryGroup->SetAlpha(1);
    StartOnArea(2);
    EXPECT_EQ(secondaryGroup->Alpha(), 0);
    EXPECT_EQ(mainPlayer->MediaPath(), "long.mp4");
    EXPECT_TRUE(mainPlayer->IsLooping());
    EXPECT_TRUE(mainPlayer->Control()->IsPlaying());
    EXPECT_FALSE(secondaryPlayer->Control()->IsPlaying());
    EXPECT_EQ(loading.hides, std::vector<bool>{false});  // faded, not at once
    Wait(0.2f);
    EXPECT_EQ(faceGroup->Alpha(), 0);  // Initialize fades the face out
}

TEST_F(VideoDirectionTest, SmileAndIdleCrossFadeInFifteenHundredths) {
    StartOnArea(1);
    videoControl->PlaySmile();
    Step(0.1f);
    EXPECT_GT(secondaryGroup->Alpha(), 0);
    EXPECT_LT(secondaryGroup->Alpha(), 1);
    // Adds up to 0.16 s, just past the 0.15 s fade, so the group must be fully opaque now.
    Step(0.06f);
    EXPECT_EQ(secondaryGroup->Alpha(), 1);
    EXPECT_TRUE(secondaryPlayer->Control()->IsPlaying());
    videoControl->PlayIdle();
    Wait(0.2f);
    EXPECT_EQ(secondaryGroup->Alpha(), 0);
    // The idle went back to its start after the fade and plays on from there.
    EXPECT_LT(mainPlayer->Control()->CurrentTime(), 0.25);
    EXPECT_TRUE(mainPlayer->Control()->IsPlaying());
    EXPECT_FALSE(secondaryPlayer->Control()->IsPlaying());
}

TEST_F(VideoDirectionTest, HideFaceLeavesTheFacePlayerRunning) {
    StartOnArea(2);
    videoControl->ShowFace();
    Wait(0.3f);
    EXPECT_EQ(faceGroup->Alpha(), 1);
    ASSERT_TRUE(facePlayer->Control()->IsPlaying());
    videoControl->HideFace();
    Wait(0.2f);
    EXPECT_EQ(faceGroup->Alpha(), 0);
    EXPECT_TRUE(facePlayer->Control()->IsPlaying());
    // Remembers the position, because showing the face again must not rewind a player that was
    // never stopped.
    const double at = facePlayer->Control()->CurrentTime();
    videoControl->ShowFace();
    Step();
    EXPECT_GE(facePlayer->Control()->CurrentTime(), at);  // goes on from where it is
}

TEST_F(VideoDirectionTest, TheFinalVideoPlaysOnTheViewerAndReportsItsEnd) {
    StartOnArea(1);
    int completed = 0;
    videoControl->ShowFinalVideoScreen(nullptr, [&] { ++completed; });
    Wait(0.3f);
    EXPECT_EQ(viewerPlayer->MediaPath(), "grey.mp4");
    Wait(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(VideoDirectionTest, AMissingFinalVideoIsLoggedAndCompletesAtOnce) {
    StartOnArea(1);
    // Two ways to have no final video: an empty path and a path with no file behind it. Each has
    // its own log message.
    for (const char* path : {"", "missing.mp4"}) {
        Area().pathFinalVideo = path;
        // Lets the readers read the progress again, since the control took the area's path at the
        // start. The end is then reported inside the call, with no step needed.
        InformReaders();
        int completed = 0;
        videoControl->ShowFinalVideoScreen(nullptr, [&] { ++completed; });
        EXPECT_EQ(completed, 1) << path;
        EXPECT_TRUE(viewerPlayer->MediaPath().empty());
    }
    EXPECT_FALSE(log->Find(engine::LogLevel::Error, "names no final video").empty());
    EXPECT_FALSE(log->Find(engine::LogLevel::Error, "missing final video 'missing.mp4'").empty());
}

}  // namespace
}  // namespace gameplay_test
