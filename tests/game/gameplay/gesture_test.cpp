/*
 * Checks the gesture game from its score text to the teardown of its scene. The text is tested
 * alone; the other tests start the scene of GestureTest, raise results on the detector's event by
 * hand and then look at the label, the bar, the smile video, the requested states and the sounds.
 * Changes to references or settings come before Start, because that is when the installer reads
 * them. Wait and Steps move game time on, and the bar drains with it, so where a test places them
 * affects the values it compares.
 */
#include "engine/context/Context.h"
#include "engine/media/ClipPlayer.h"
#include "engine/media/IMediaControl.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/stroke/GestureDetector.h"
#include "engine/stroke/GestureResult.h"
#include "engine/stroke/StrokeSurface.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Gameplay/Installers/GestureGameplayInstaller.h"
#include "game/Gameplay/MiniGame/Gesture/GestureGameplay.h"
#include "game/Gameplay/MiniGame/Gesture/GestureScoreText.h"
#include "game/Gameplay/MiniGame/Tap/GameplayProgressBar.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/Gameplay/Video/VideoControl.h"
#include "game/UI/Mediators/GameplayUiMediator.h"
#include "game/UI/Panels/GestureGameplayPanel.h"
#include "game/UI/Panels/VideoControlPanel.h"
#include "tests/game/gameplay/GestureFixture.h"

namespace gameplay_test {
namespace {

// 0.745f times 100 is 74.5 in float (74.50000048 in double), so it shows 74.
TEST(GestureScoreTextTest, RoundsTheFloatPercentHalvesToEven) {
    struct Case {
        float score;
        const char* text;
    };
    // 0.625, 0.375 and 0.125 are exact in binary, so they give true halves: 62.5 goes down to 62,
    // 37.5 up to 38 and 12.5 down to 12. Rounding halves up would give 63 and 13 instead. 0.874 is
    // an ordinary case, 87.4 to 87.
    for (const Case& c :
         {Case{0.625f, "circle - 62%"}, Case{0.375f, "circle - 38%"}, Case{1.0f, "circle - 100%"},
          Case{0.0f, "circle - 0%"}, Case{0.874f, "circle - 87%"}, Case{0.125f, "circle - 12%"},
          Case{0.745f, "circle - 74%"}})
        EXPECT_EQ(game::GestureScoreText(Accepted("circle", c.score)), c.text) << c.score;
}

class GestureGameplayTest : public GestureTest {
protected:
    // Called by each test and not by a constructor, so a test can first alter the fixture.
    void Start() {
        StartScene();
        Steps(3);
    }
    // Skips the recogniser and calls the listeners directly, among them the game's OnRecognize
    // that the fixture added.
    void Recognize(const engine::GestureResult& result) { detector->Recognized().Invoke(result); }
    // The smile runs on the secondary streaming player, whose control can be null; that counts as
    // not playing.
    bool SmilePlaying() const {
        return secondaryPlayer->Control() && secondaryPlayer->Control()->IsPlaying();
    }
};

TEST_F(GestureGameplayTest, AnAcceptedDrawingScoresFillsSmilesAndClearsTheLines) {
    // Text set before the start shows that the start itself clears the label.
    label->text = "authored";
    Start();
    EXPECT_EQ(Label(), "");  // empty until the first drawing
    DrawSomething();
    // Makes sure there are lines to clear, or the later check for an empty surface would prove
    // nothing.
    ASSERT_FALSE(detector->Surface().Strokes().empty());
    Recognize(Accepted("circle", 0.625f));
    EXPECT_EQ(Label(), "circle - 62%");
    EXPECT_FLOAT_EQ(BarValue(), 0.05f + 0.04f);  // the fixture's firstFill + fillDelta
    EXPECT_TRUE(game->IsSmile());
    EXPECT_TRUE(SmilePlaying());
    EXPECT_TRUE(detector->Surface().Strokes().empty());
    Wait(0.2f);
    EXPECT_EQ(secondaryGroup->Alpha(), 1);
    EXPECT_EQ(faceGroup->Alpha(), 0);  // no face close-up in this game
}

TEST_F(GestureGameplayTest, AnEmptyResultShowsAQuestionMarkAndChangesNothingElse) {
    Start();
    Recognize(Accepted("star", 0.8f));
    Wait(0.5f);
    // Read with no frame between here and the check after the empty result, so the drain can't
    // change it and an exact comparison holds.
    const float before = BarValue();
    DrawSomething();
    Recognize(engine::GestureResult::Empty());
    EXPECT_EQ(Label(), "?");
    EXPECT_EQ(BarValue(), before);
    EXPECT_FALSE(detector->Surface().Strokes().empty());  // the drawing stays shown
    Wait(0.5f);
    EXPECT_LT(BarValue(), before);  // the bar keeps draining
    EXPECT_TRUE(game->IsSmile());

    // A result equal to the empty one but not it is a pattern with an empty id.
    engine::GestureResult lookalike;
    // The label is the id, " - " and the percentage, so an empty id leaves the leading space.
    Recognize(lookalike);
    EXPECT_EQ(Label(), " - 0%");
}

TEST_F(GestureGameplayTest, SmilesUntilThreeAndAQuarterSecondsAfterTheLastDrawing) {
    Start();
    Recognize(Accepted("heart"));
    Wait(2);
    Recognize(Accepted("heart"));
    // This is 5.2 s after the first drawing but only 3.2 s after the second, so the smile lasts
    // only because the second drawing restarted its time. The next 0.1 s makes it 3.3 s, past the
    // limit of 3.25 s.
    Wait(3.2f);
    EXPECT_TRUE(game->IsSmile());
    EXPECT_TRUE(SmilePlaying());
    Wait(0.1f);
    EXPECT_FALSE(game->IsSmile());
    // The smile flag drops first; the picture needs this extra time to fade out and the player to
    // stop.
    Wait(0.2f);
    EXPECT_EQ(secondaryGroup->Alpha(), 0);
    EXPECT_FALSE(SmilePlaying());
}

TEST_F(GestureGameplayTest, AFullBarAsksForTheChapterOnceAndLaterDrawingsAreIgnored) {
    // With this step the first drawing brings the bar to 0.05 + 0.5 = 0.55, and the second would
    // make 1.05, which is held at 1. No time passes between them, so nothing drains.
    bar->_settings.fillDelta = 0.5f;
    Start();
    Recognize(Accepted("check"));
    EXPECT_TRUE(states.made.empty());
    Recognize(Accepted("check"));
    EXPECT_EQ(BarValue(), 1);
    EXPECT_EQ(states.made, std::vector<game::GameState>{game::GameState::Chapter});
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(game->IsSmile());  // the winning drawing still smiles
    // Neither a pattern nor an empty result changes the label once the game is finished, so it
    // still shows the winning drawing.
    Recognize(Accepted("zigzag", 0.5f));
    Recognize(engine::GestureResult::Empty());
    EXPECT_EQ(Label(), "check - 90%");
    EXPECT_EQ(states.made.size(), 1u);
    EXPECT_EQ(saves.count, 0);  // no save and no popup: the area is not won here
    EXPECT_FALSE(winPopup->IsShown());
}

TEST_F(GestureGameplayTest, TheInstallerSharesOneVideoDirectionAndStartsTheMediatorLast) {
    Start();
    // The readers come in the order they were registered, so the mediator in second place shows it
    // was started after the video control.
    const std::vector<game::IReadPlayerProgress*> readers = processor.ProgressReaders();
    ASSERT_EQ(readers.size(), 2u);
    EXPECT_EQ(readers[0], static_cast<game::IReadPlayerProgress*>(videoControl));
    EXPECT_EQ(readers[1], static_cast<game::IReadPlayerProgress*>(mediator));
    EXPECT_EQ(mainPlayer->MediaPath(), "long.mp4");  // the area's idle
    EXPECT_TRUE(clip->HasPromiseTimer());            // the clip player is initialised
    EXPECT_EQ(pauseCaption->text, "||");             // and so is its panel
    ASSERT_TRUE(gestureContext->GetContainer().HasBinding<game::GameplayVideoControl>());
    // Compares addresses: the container must hand out the scene's own control, not a second one.
    EXPECT_EQ(&gestureContext->GetContainer().Resolve<game::GameplayVideoControl>(), videoControl);
}

TEST_F(GestureGameplayTest, AMissingReferenceFailsTheSceneNamingIt) {
    gestureInstaller->_videoControlPanel = nullptr;
    EXPECT_THROW(
        {
            try {
                StartScene();
            } catch (const std::runtime_error& e) {
                // The message is checked here and the exception thrown on, because EXPECT_THROW
                // needs to see it leave the block.
                EXPECT_NE(std::string(e.what()).find("_videoControlPanel"), std::string::npos) << e.what();
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(GestureGameplayTest, StartGameClicksAndRemovesTheCoverOnce) {
    Start();
    gesturePanel->StartGame();
    // The second call must add no sound, which the single click in the list shows.
    gesturePanel->StartGame();
    EXPECT_FALSE(gestureCover->ActiveSelf());
    EXPECT_EQ(sfx->OneShots(), std::vector<std::string>{"sfx/click.wav"});
    gestureSettings->OnClick().Invoke();
    EXPECT_EQ(sfx->OneShots().size(), 2u);
}

TEST_F(GestureGameplayTest, ThePauseCaptionFlipsOnEveryPressAndStopHidesThePanel) {
    Start();
    // No clip is playing: the caption flips all the same.
    btnPause->OnClick().Invoke();
    EXPECT_EQ(pauseCaption->text, ">");
    btnPause->OnClick().Invoke();
    EXPECT_EQ(pauseCaption->text, "||");

    clipPlayer->SetClip("StreamingAssets/long.mp4");
    clip->Play();
    Steps(10);
    ASSERT_TRUE(clipPlayer->IsPlaying());
    // Two presses have brought the caption back to "||", so this third one shows ">" and this time
    // pauses a clip that is really playing.
    btnPause->OnClick().Invoke();
    EXPECT_TRUE(clipPlayer->IsPaused());
    EXPECT_EQ(pauseCaption->text, ">");
    btnStop->OnClick().Invoke();
    EXPECT_FALSE(clipPlayer->IsPlaying());
    // A hidden panel is invisible and also takes no input; Show has to restore all three values.
    EXPECT_EQ(clipPanelGroup->Alpha(), 0);
    EXPECT_FALSE(clipPanelGroup->interactable);
    EXPECT_FALSE(clipPanelGroup->blocksRaycasts);
    EXPECT_EQ(pauseCaption->text, ">");  // stopped while paused: shown again, it still offers to continue
    clipPanel->Show();
    EXPECT_EQ(clipPanelGroup->Alpha(), 1);
    EXPECT_TRUE(clipPanelGroup->interactable);
    EXPECT_TRUE(clipPanelGroup->blocksRaycasts);
}

TEST_F(GestureGameplayTest, LeavingTheSceneStopsTheClipAndUnhooksThePanels) {
    Start();
    clipPlayer->SetClip("StreamingAssets/long.mp4");
    clip->Play();
    Steps(10);
    ASSERT_TRUE(clipPlayer->IsPlaying());
    // Disposing the container stands for leaving the scene. The buttons still exist afterwards, so
    // pressing them shows that the panels no longer listen: the caption keeps its starting "||"
    // and no click is heard.
    gestureContext->GetContainer().Dispose();
    EXPECT_FALSE(clipPlayer->IsPlaying());
    btnPause->OnClick().Invoke();
    gestureSettings->OnClick().Invoke();
    EXPECT_EQ(pauseCaption->text, "||");
    EXPECT_TRUE(sfx->OneShots().empty());
}

}  // namespace
}  // namespace gameplay_test
