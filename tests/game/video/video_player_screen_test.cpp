/*
 * Tests VideoPlayerScreen, which fades a canvas group in and then shows either a video, through
 * MediaControl, or a picture. The fixture builds a small object tree with one container for each
 * layout, and the tests step through the fade and check alpha, touch flags, active containers and
 * the player's path. What Show and ShowImage ask for partly waits for the end of the fade-in, so
 * the order of steps matters, and Hide in between must cancel it. A handler on the media step also
 * records the loading indicator as it was before each frame's media work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/media/MediaControls.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/Gameplay/Video/Streaming/MediaControl.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "tests/engine/media/MediaFixture.h"

namespace game {
namespace {

class VideoPlayerScreenTest : public engine::test::MediaTest {
protected:
    VideoPlayerScreenTest() {
        // Runs before the players' media step handlers: what the indicator was when the frame came.
        engine.MediaStep().Add([this] {
            // The handler is registered before ui is assigned further down, hence the null check.
            if (ui != nullptr) indicatorBeforeMedia.push_back(ui->LoadingIndicator());
        });
        engine::GameObject& root = scene->CreateObject("Viewer");
        group = &root.AddComponent<engine::CanvasGroup>();
        engine::GameObject& video = root.CreateChild("Video");
        player = &video.AddComponent<engine::StreamingPlayer>();
        player->SetTargetSurface(surface);
        ui = &video.AddComponent<engine::MediaControls>();
        ui->SetPlayer(player);
        ui->showWhileOpening = false;  // so the indicator shows only what the screen asks for
        media = &video.AddComponent<MediaControl>();
        media->SetMediaPlayer(player);
        engine::GameObject& image = root.CreateChild("Image");
        // The tree starts in the video layout: Video active, Image inactive.
        image.SetActive(false);
        preview = &image.CreateChild("Preview").AddComponent<engine::Image>();

        screen = &root.AddComponent<VideoPlayerScreen>();
        screen->SetMediaControl(media);
        screen->SetPlayerUI(ui);
        screen->SetScreenCanvasGroup(group);
        screen->videoCont = &video;
        screen->imageCont = &image;
        screen->previeImage = preview;
        // Without this frame the group would still have its initial alpha, and the fade tests
        // would not start from a hidden screen.
        Step();  // the first frame makes it inert and invisible
    }
    // Both flags count: input needs the group to be interactable and to block raycasts.
    bool Touchable() const { return group->interactable && group->blocksRaycasts; }
    bool VideoLayout() const { return screen->videoCont->ActiveSelf() && !screen->imageCont->ActiveSelf(); }
    bool PictureLayout() const { return !screen->videoCont->ActiveSelf() && screen->imageCont->ActiveSelf(); }

    std::vector<bool> indicatorBeforeMedia;
    engine::CanvasGroup* group = nullptr;
    engine::StreamingPlayer* player = nullptr;
    engine::MediaControls* ui = nullptr;
    MediaControl* media = nullptr;
    engine::Image* preview = nullptr;
    VideoPlayerScreen* screen = nullptr;
};

TEST_F(VideoPlayerScreenTest, TheFirstFrameLeavesItHidden) {
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
}

TEST_F(VideoPlayerScreenTest, ShowFadesInThenPlaysWithTheLoadingIndicator) {
    // Set to the picture layout on purpose, so that the video layout below must come from Show,
    // which switches at once.
    screen->imageCont->SetActive(true);
    screen->videoCont->SetActive(false);
    int completed = 0;
    screen->Show("grey.mp4", [&] { ++completed; });
    EXPECT_TRUE(VideoLayout());

    // The fade-in takes more than 0.1 s and at most 0.2 s: this step ends part of the way, the
    // next one at full alpha.
    Step(0.1f);
    EXPECT_GT(group->alpha, 0);
    EXPECT_LT(group->alpha, 1);
    EXPECT_FALSE(Touchable());  // only after the fade-in
    EXPECT_TRUE(player->MediaPath().empty());

    Step(0.1f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(Touchable());
    EXPECT_EQ(player->MediaPath(), "grey.mp4");
    // On when the fade-in ended, off once the first frame came in this frame's media step.
    ASSERT_FALSE(indicatorBeforeMedia.empty());
    EXPECT_TRUE(indicatorBeforeMedia.back());
    // Exactly one media step saw the indicator on: it was set by the end of the fade-in and
    // cleared by the first frame, both within the same engine step.
    EXPECT_EQ(std::count(indicatorBeforeMedia.begin(), indicatorBeforeMedia.end(), true), 1);
    EXPECT_FALSE(ui->LoadingIndicator());
    Steps(20);
    EXPECT_EQ(completed, 1);
}

TEST_F(VideoPlayerScreenTest, ShowWithoutACompletionActionPlaysToTheEnd) {
    screen->Show("grey.mp4", {});
    Steps(25);
    // An empty action must not throw when the file ends, and the screen stays visible, since
    // finishing does not hide it.
    EXPECT_TRUE(player->Control()->IsFinished());
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(VideoPlayerScreenTest, ShowWhileShownStaysOpaqueAndStartsTheNewVideo) {
    screen->Show("long.mp4", {});
    Steps(8);
    ASSERT_EQ(player->MediaPath(), "long.mp4");
    screen->Show("grey.mp4", {});
    for (int i = 0; i < 6; ++i) {
        Step();
        // A second Show must not start again from alpha 0, so the group is checked after each step
        // and not just at the end.
        EXPECT_FLOAT_EQ(group->alpha, 1) << "step " << i;
    }
    EXPECT_EQ(player->MediaPath(), "grey.mp4");
}

TEST_F(VideoPlayerScreenTest, ShowImageSwitchesToThePictureLayout) {
    // The first value is the sprite's path and the last the size in pixels or units that the
    // preview's rect takes over, 640 by 480 here.
    screen->ShowImage({{"pictures/gallery/one.png"}, {}, {640, 480}});
    Step(0.1f);
    // Unlike Show, which sets its layout inside the call, ShowImage keeps the old one until the
    // fade-in is done.
    EXPECT_TRUE(VideoLayout());  // switched when the fade-in ends
    EXPECT_FALSE(Touchable());
    Step(0.1f);
    EXPECT_TRUE(PictureLayout());
    EXPECT_TRUE(Touchable());
    EXPECT_EQ(preview->sprite, "pictures/gallery/one.png");
    EXPECT_EQ(preview->gameObject().Rect().Size(), (engine::Vec2{640, 480}));
}

TEST_F(VideoPlayerScreenTest, HideOnAPictureFadesOutAndRestoresTheVideoLayout) {
    screen->ShowImage({{"pictures/gallery/one.png"}, {}, {640, 480}});
    Steps(6);
    ASSERT_TRUE(PictureLayout());
    screen->Hide();
    // Input is cut before the fade-out begins, so a touch cannot reach a screen that is on its way
    // out.
    EXPECT_FALSE(Touchable());  // at once
    EXPECT_TRUE(VideoLayout());
    EXPECT_EQ(player->Control(), nullptr);  // nothing was opened, nothing stopped
    Step(0.1f);
    EXPECT_GT(group->alpha, 0);
    Step(0.1f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(VideoPlayerScreenTest, HideStopsAndClosesAPlayingVideo) {
    int completed = 0;
    screen->Show("long.mp4", [&] { ++completed; });
    Steps(8);
    ASSERT_TRUE(player->Control()->IsPlaying());
    screen->Hide();
    // The file is closed inside Hide, while the fade-out still needs the following frames.
    EXPECT_TRUE(player->MediaPath().empty());
    Steps(6);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // Closing is not finishing: the completion action given to Show is not called.
    EXPECT_EQ(completed, 0);
}

TEST_F(VideoPlayerScreenTest, HideDuringTheFadeInCancelsWhatItsEndWouldDo) {
    screen->Show("grey.mp4", {});
    // Half of the 0.1 s step used above, so Hide comes while the fade-in still runs.
    Step(0.05f);
    screen->Hide();
    // Long enough for the cancelled fade-in to have ended, had it gone on in the background.
    Steps(10);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(Touchable());
    EXPECT_EQ(player->Control(), nullptr);  // the video never started
    EXPECT_FALSE(ui->LoadingIndicator());

    screen->ShowImage({{"pictures/gallery/one.png"}, {}, {10, 10}});
    Step(0.05f);
    screen->Hide();
    Steps(10);
    EXPECT_TRUE(VideoLayout());
    // The sprite is set at the end of the fade-in too, so a cancelled ShowImage leaves it empty.
    EXPECT_TRUE(preview->sprite.empty());
}

TEST_F(VideoPlayerScreenTest, AMissingFileKeepsTheLoadingIndicatorAndNeverCompletes) {
    int completed = 0;
    screen->Show("missing.mp4", [&] { ++completed; });
    Steps(15);
    // The indicator is cleared by a first frame, and a missing file never gives one, so it stays
    // on until something else ends the wait.
    EXPECT_TRUE(ui->LoadingIndicator());
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(log->Find(engine::LogLevel::Error, "missing.mp4").empty());
}

TEST_F(VideoPlayerScreenTest, AScreenWithoutAPictureContainer) {
    // Show can do without the picture container, but ShowImage needs it and throws inside the
    // call, naming the field and the object.
    screen->imageCont = nullptr;
    screen->Show("grey.mp4", {});
    Steps(6);
    EXPECT_EQ(player->MediaPath(), "grey.mp4");
    try {
        screen->ShowImage({{"pictures/gallery/one.png"}, {}, {10, 10}});
        FAIL() << "ShowImage without imageCont";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("imageCont"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("Viewer"), std::string::npos);
    }
}

}  // namespace
}  // namespace game
