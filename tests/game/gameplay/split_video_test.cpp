/*
 * Runs the split-video mini game, where an idle clip lies beneath smile, laughter and reverse
 * layers, each of those with a player and a canvas group for its alpha. One group of tests calls
 * the layer control directly and compares which players run and how opaque the groups are. The
 * other raises recognition results on the gesture detector's event and follows them to the girl's
 * state, the label, the progress bar and the requested game state. Settings are changed before the
 * scene starts; after that, time moves by explicit steps and waits.
 */
#include <functional>
#include <vector>

#include "engine/context/Context.h"
#include "engine/media/ClipPlayer.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/stroke/GestureDetector.h"
#include "engine/stroke/GestureResult.h"
#include "engine/stroke/StrokeSurface.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Gameplay/Installers/GestureGameplayInstaller.h"
#include "game/Gameplay/MiniGame/GestureSplitVideo/GestureSplitVideoGameplay.h"
#include "game/Gameplay/MiniGame/Tap/GameplayProgressBar.h"
#include "game/Gameplay/Video/GameplayMultyVideoControl.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/UI/Mediators/GameplayUiMediator.h"
#include "tests/game/gameplay/GestureFixture.h"

namespace gameplay_test {
namespace {

using GirlState = game::GestureSplitVideoGameplay::GirlState;

class MultyVideoTest : public SplitVideoTest {
protected:
    // The brace lists in the tests rely on this field order: idle, smile, laughter, reverse.
    struct Layers {
        bool idle, smile, laughter, reverse;
        bool operator==(const Layers&) const = default;
    };
    // Idle has no entry: it lies beneath the others and shows when they are clear. The comparison
    // is exact, so a finished fade must land on 0 or 1 and not merely near it.
    struct Alphas {
        float smile, laughter, reverse;
        bool operator==(const Alphas&) const = default;
    };
    Layers Playing() const {
        return {idlePlayer->IsPlaying(), smilePlayer->IsPlaying(), laughterPlayer->IsPlaying(),
                reversePlayer->IsPlaying()};
    }
    Alphas Seen() const { return {smileGroup->Alpha(), laughterGroup->Alpha(), reverseGroup->Alpha()}; }
    // Every layer playing and half seen, so each operation shows what it stops and sets.
    void Everything() {
        for (engine::ClipPlayer* player : {idlePlayer, smilePlayer, laughterPlayer, reversePlayer})
            player->Play();
        // 0.5 is neither settled value, so a group the operation left alone cannot pass for one it
        // set to 0 or 1.
        for (engine::CanvasGroup* group : {smileGroup, laughterGroup, reverseGroup}) group->SetAlpha(0.5f);
    }
};

TEST_F(MultyVideoTest, PreparesEveryLayerAndLiftsTheOverlayOnceTheIdleIsReady) {
    // Opaque at first, so the zeros after the start prove that the start cleared them.
    for (engine::CanvasGroup* group : {smileGroup, laughterGroup, reverseGroup}) group->SetAlpha(1);
    StartScene();
    EXPECT_EQ(Seen(), (Alphas{0, 0, 0}));
    EXPECT_TRUE(idlePlayer->IsLooping());
    EXPECT_TRUE(loading.hides.empty());  // never inside the scene start
    // The limit of 60 steps turns a clip that never gets ready into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 60 && !(idlePlayer->IsPrepared() && reversePlayer->IsPrepared()); ++i) Step();
    Steps(2);
    EXPECT_EQ(loading.hides, std::vector<bool>{false});  // faded, once
    EXPECT_EQ(Playing(), (Layers{true, false, false, false}));
    EXPECT_EQ(std::filesystem::path(smilePlayer->Url()).filename(), "grey.mp4");
    EXPECT_EQ(std::filesystem::path(laughterPlayer->Url()).filename(), "tone.mp4");
    EXPECT_EQ(std::filesystem::path(reversePlayer->Url()).filename(), "long.mp4");
    EXPECT_TRUE(log->Contains("Gameplay.Video.VideoControl: Initialize"));
}

TEST_F(MultyVideoTest, AMissingIdleClipKeepsTheOverlayUp) {
    layers->_areaData.idle = "missing.mp4";
    StartScene();
    Steps(40);
    // The reverse clip did get ready in these 40 steps, so the overlay stays because of the idle
    // clip and not for want of time.
    EXPECT_TRUE(reversePlayer->IsPrepared());
    EXPECT_TRUE(loading.hides.empty());
}

TEST_F(MultyVideoTest, EachOperationStopsSetsAndPlaysItsLayersAsTheTableSays) {
    // Operations without a fade ignore the flag, and their null group ends the case after the
    // first pass.
    struct Case {
        const char* name;
        std::function<void(bool fade)> op;
        Layers playing;
        Alphas seen;
        engine::CanvasGroup* fading;  // null: the operation has no fade
    };
    StartSplitScene();
    game::GameplayMultyVideoControl& control = *layers;
    // Idle keeps running under the smile but is stopped by the laughter. The two reverse
    // operations give equal rows here; they differ in the frame they start from, which the next
    // test checks.
    const std::vector<Case> cases = {
        {"PlayIdle",
         [&control](bool) { control.PlayIdle(); },
         {true, false, false, false},
         {0, 0, 0},
         nullptr},
        {"PlaySmileReverse",
         [&control](bool) { control.PlaySmileReverse(); },
         {false, false, false, true},
         {0, 0, 1},
         nullptr},
        {"PlayLaughterReverse",
         [&control](bool) { control.PlayLaughterReverse(); },
         {false, false, false, true},
         {0, 0, 1},
         nullptr},
        {"PlaySmile",
         [&control](bool fade) { control.PlaySmile(fade); },
         {true, true, false, false},
         {1, 0, 0},
         smileGroup},
        {"PlayLaughter",
         [&control](bool fade) { control.PlayLaughter(fade); },
         {false, false, true, false},
         {0, 1, 0},
         laughterGroup},
    };
    for (const Case& c : cases) {
        Everything();
        c.op(false);
        EXPECT_EQ(Playing(), c.playing) << c.name;
        EXPECT_EQ(Seen(), c.seen) << c.name;
        if (!c.fading) continue;
        Everything();
        // From the 0.5 that Everything() sets, the check for a value between 0 and 1 would pass
        // without any fade. Starting at 0, it passes only if the alpha moved.
        c.fading->SetAlpha(0);
        c.op(true);
        EXPECT_EQ(Playing(), c.playing) << c.name << " faded";
        // The fade must still be under way at 0.1 s and be complete at 0.1 + 0.06 = 0.16 s.
        Step(0.1f);
        EXPECT_GT(c.fading->Alpha(), 0) << c.name;
        EXPECT_LT(c.fading->Alpha(), 1) << c.name;
        Step(0.06f);
        EXPECT_EQ(Seen(), c.seen) << c.name << " faded";
    }
}

TEST_F(MultyVideoTest, TheReverseLayerRunsAtDoubleSpeedFromItsFrame) {
    StartSplitScene();
    layers->PlaySmileReverse();
    EXPECT_EQ(reversePlayer->PlaybackSpeed(), 2);
    EXPECT_EQ(reversePlayer->Frame(), 95);
    // Stops the reverse layer, so that the second reverse starts afresh and its frame 0 is not
    // left over from the first.
    layers->PlayIdle();
    layers->PlayLaughterReverse();
    EXPECT_EQ(reversePlayer->Frame(), 0);
    Steps(3);
    // Three steps at double speed come to about 6 frames; 5 leaves one frame of slack, while
    // normal speed would reach only about 3.
    EXPECT_GE(reversePlayer->Frame(), 5);  // three frames at twice the speed
}

TEST_F(MultyVideoTest, IdleGoesOnUnlessLaughterStoppedIt) {
    StartSplitScene();
    // Moves idle well past frame 0, so that a restart would show as a smaller frame number.
    Steps(15);
    const std::int64_t at = idlePlayer->Frame();
    ASSERT_GT(at, 5);
    layers->PlayIdle();
    EXPECT_GE(idlePlayer->Frame(), at);  // not restarted
    layers->PlayLaughter(true);
    EXPECT_FALSE(idlePlayer->IsPlaying());
    layers->PlayIdle();
    EXPECT_EQ(idlePlayer->Frame(), 0);  // stopping went back to the start
    EXPECT_TRUE(idlePlayer->IsPlaying());
}

TEST_F(MultyVideoTest, AFadeStillRunningDoesNotUndoAnAlphaSetAtOnce) {
    StartSplitScene();
    layers->PlaySmile(true);
    Step(0.05f);
    layers->PlayIdle();
    // Gives a surviving fade the chance to write its alpha again over the 0 that PlayIdle set.
    Steps(6);
    EXPECT_EQ(smileGroup->Alpha(), 0);
}

class SplitGameplayTest : public SplitVideoTest {
protected:
    // Raises the event directly, without matching any strokes, so a test chooses the exact name
    // and score.
    void Recognize(const engine::GestureResult& result) { detector->Recognized().Invoke(result); }
    void Draw() { Recognize(Accepted("circle", 0.875f)); }
};

TEST_F(SplitGameplayTest, TwoDrawingsASecondApartLaughUntilTwoAndAQuarterSecondsAfterTheSecond) {
    StartSplitScene();
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(game->State(), GirlState::Idle);
    // Puts strokes on the surface first, so the empty surface below shows that an accepted result
    // clears them.
    DrawSomething();
    Draw();
    // 0.875 is 87.5 percent, which the label rounds up to 88.
    EXPECT_EQ(Label(), "circle - 88%");
    EXPECT_TRUE(detector->Surface().Strokes().empty());
    EXPECT_EQ(game->State(), GirlState::Smile);
    EXPECT_TRUE(smilePlayer->IsPlaying());
    EXPECT_TRUE(idlePlayer->IsPlaying());  // beneath the smile
    Wait(1);
    EXPECT_EQ(smileGroup->Alpha(), 1);
    Draw();
    EXPECT_EQ(game->State(), GirlState::Laughter);
    EXPECT_FALSE(idlePlayer->IsPlaying());
    Wait(0.2f);
    EXPECT_EQ(laughterGroup->Alpha(), 1);
    EXPECT_EQ(smileGroup->Alpha(), 0);
    // Now 0.2 + 2.0 = 2.2 s after the second drawing and 3.2 s after the first. A timer still
    // counting from the first would have ended long ago; the next 0.1 s passes the 2.25 s limit.
    Wait(2.0f);
    EXPECT_EQ(game->State(), GirlState::Laughter);
    Wait(0.1f);
    EXPECT_EQ(game->State(), GirlState::Idle);
    EXPECT_EQ(laughterGroup->Alpha(), 0);
    EXPECT_TRUE(idlePlayer->IsPlaying());
    EXPECT_FALSE(laughterPlayer->IsPlaying());
}

TEST_F(SplitGameplayTest, ASmileEndsAfterTwoPointTwoSecondsSoTheNextDrawingSmilesAgain) {
    StartSplitScene();
    Draw();
    Wait(2.1f);
    EXPECT_EQ(game->State(), GirlState::Smile) << "she smiles for 2.2 s, not 2.1";
    EXPECT_EQ(smileGroup->Alpha(), 1);
    Wait(4.0f / 30);  // 2.233 s: a frame past 2.2 s, before the laughter's 2.25
    EXPECT_EQ(game->State(), GirlState::Idle);
    EXPECT_EQ(smileGroup->Alpha(), 0);
    Draw();
    EXPECT_EQ(game->State(), GirlState::Smile);
}

TEST_F(SplitGameplayTest, EachDrawingWhileLaughingPostponesTheReturnToIdle) {
    StartSplitScene();
    Draw();
    Wait(1);
    // Each wait of 2 s stays below the 2.25 s of laughter. If a drawing did not restart the timer,
    // the laughter begun in pass 0 would end during pass 1. After the loop, 2 + 0.3 = 2.3 s is
    // past the limit.
    for (int i = 0; i < 3; ++i) {
        Draw();
        Wait(2);
        EXPECT_EQ(game->State(), GirlState::Laughter) << i;
    }
    Wait(0.3f);
    EXPECT_EQ(game->State(), GirlState::Idle);
}

TEST_F(SplitGameplayTest, AnEmptyResultShowsAQuestionMarkAndLeavesTheTimerRunning) {
    StartSplitScene();
    Draw();
    Wait(1);
    // No time passes between this reading and the comparison, so the bar can only differ if the
    // empty result changed it.
    const float before = BarValue();
    DrawSomething();
    Recognize(engine::GestureResult::Empty());
    EXPECT_EQ(Label(), "?");
    EXPECT_EQ(BarValue(), before);
    EXPECT_EQ(game->State(), GirlState::Smile);
    EXPECT_FALSE(detector->Surface().Strokes().empty());
    // 1 + 1.3 = 2.3 s after the accepted drawing but only 1.3 s after the empty one: a restarted
    // timer would leave her smiling.
    Wait(1.3f);
    EXPECT_EQ(game->State(), GirlState::Idle);  // 2.2 s after the accepted one
}

TEST_F(SplitGameplayTest, TheWinningDrawingStillAdvancesThenTheChapterIsAskedForOnce) {
    // At half a bar per drawing, the second drawing wins.
    bar->_settings.fillDelta = 0.5f;
    StartSplitScene();
    Draw();
    Wait(0.5f);
    Draw();
    EXPECT_EQ(states.made, std::vector<game::GameState>{game::GameState::Chapter});
    EXPECT_EQ(game->State(), GirlState::Laughter);
    // A drawing after the win is still handled, but must not ask for the chapter a second time.
    Draw();
    EXPECT_EQ(states.made.size(), 1u);
    Wait(2.3f);
    EXPECT_EQ(game->State(), GirlState::Idle);  // its timer was started
    EXPECT_EQ(saves.count, 0);
}

TEST_F(SplitGameplayTest, TheMediatorsVideoDirectionPlaysNothingAndLeavesTheOverlay) {
    StartScene();
    const std::vector<game::IReadPlayerProgress*> readers = processor.ProgressReaders();
    ASSERT_EQ(readers.size(), 1u);  // only the mediator reads: the stand-in direction is never initialised
    // The cast yields the address of the mediator's interface part, which is what the registry
    // holds and may differ from the mediator's own address.
    EXPECT_EQ(readers[0], static_cast<game::IReadPlayerProgress*>(mediator));
    EXPECT_EQ(mainPlayer->MediaPath(), "");
    EXPECT_TRUE(loading.hides.empty());
    for (int i = 0; i < 60 && loading.hides.empty(); ++i) Step();
    EXPECT_EQ(loading.hides, std::vector<bool>{false});  // lifted by the idle layer alone
    EXPECT_EQ(mainPlayer->MediaPath(), "");
    mediator->GoBackToSelection();  // closes the never shown viewer and leaves
    EXPECT_EQ(states.made, std::vector<game::GameState>{game::GameState::Chapter});
}

}  // namespace
}  // namespace gameplay_test
