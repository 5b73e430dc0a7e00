/*
 * Checks the tap game from its first frame to the winning tap, together with the progress bar it
 * fills, the drag variant that shares the scene, and the vibration setting. The played id, stored
 * before the scene starts, decides between the tap and the drag look. The first frame then resets
 * the bar, so a test that needs a certain amount steps once and sets it afterwards. Taps go
 * through the game, while the tests of fill and drain amounts work on the bar itself.
 */
#include <optional>

#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/Gameplay/MiniGame/Drag/DragMiniGame.h"
#include "game/Gameplay/MiniGame/Tap/GameplayProgressBar.h"
#include "game/Gameplay/MiniGame/Tap/SimpleTapGameplay.h"
#include "game/Vibration/VibrationSetter.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

using game::GameplayProgressBar;

TEST(AreaCodeTest, JoinsTheFirstThreePartsIntoOneNumber) {
    struct Case {
        const char* stored;
        std::optional<std::int32_t> code;
    };
    // The parts are joined as digits and not added, so 12, 3 and 4 give 1234, and a fourth part is
    // ignored. The last case would be 999999999999, which does not fit into 32 bits and so has no
    // code, like the malformed ones.
    for (const Case& c :
         {Case{"1,2,3", 123}, Case{"12,3,4", 1234}, Case{"1,23,4", 1234}, Case{"1,2,3,7", 123},
          Case{"1,2", std::nullopt}, Case{"", std::nullopt}, Case{"a,b,c", std::nullopt},
          Case{"1,2,3x", std::nullopt}, Case{"99999,99999,99", std::nullopt}})
        EXPECT_EQ(GameplayProgressBar::AreaCode(c.stored), c.code) << c.stored;
}

class TapTest : public GameplayTest {
protected:
    float Value() const { return barImage->FillAmount(); }
    void Tap() { tapGame->Click({300, 400}); }
};

TEST_F(TapTest, FirstFrameResetsTheBarAndDressesATapArea) {
    // These three values differ from what the first frame must leave behind, so a reset that did
    // not run would be noticed. The marker's x of 12 is authored and has to survive.
    markerGroup->SetAlpha(0.7f);
    marker->Rect().anchoredPosition.y = -90;
    barImage->SetFillAmount(0.5f);
    StartScene();
    Step();
    EXPECT_EQ(Value(), 0);
    EXPECT_EQ(marker->Rect().anchoredPosition.x, 12);
    EXPECT_EQ(marker->Rect().anchoredPosition.y, 0);
    EXPECT_EQ(markerGroup->Alpha(), 0);
    EXPECT_EQ(barImage->sprite, "pictures/ui/bar-tap.png");
    EXPECT_EQ(faceBorder->color, engine::Color::Hex(0xff8040));
    EXPECT_EQ(artBorder->color, engine::Color::Hex(0xff8040));
    EXPECT_EQ(startText->text, "Tap to make her laugh!");
    EXPECT_TRUE(tapGame->IsTap());
    EXPECT_FALSE(handle->gameObject().ActiveSelf());
}

TEST_F(TapTest, ADragAreaGetsTheDragLookAndItsHandle) {
    SetPlayedId("1,1,2");
    StartScene();
    Step();
    EXPECT_EQ(barImage->sprite, "pictures/ui/bar-drag.png");
    EXPECT_EQ(artBorder->color, engine::Color::Hex(0x40a0ff));
    EXPECT_EQ(startText->text, "Drag the heart quickly!");
    EXPECT_FALSE(tapGame->IsTap());
    EXPECT_TRUE(handle->gameObject().ActiveSelf());

    engine::PointerEventData click;
    click.pressPosition = {100, 100};
    // Goes through the pointer handler because that is where a real tap enters; the unchanged bar
    // and the missing particles show that it stops there.
    tapGame->OnPointerClick(click);  // taps do nothing in a drag area
    EXPECT_EQ(Value(), 0);
    EXPECT_TRUE(particleEffect->plays.empty());
}

TEST_F(TapTest, AMalformedPlayedIdKeepsTheAuthoredTapLook) {
    // Semicolons instead of commas give no area code, so no look can be chosen. The bar is still
    // reset, the authored sprite stays and the game falls back to tapping.
    SetPlayedId("1;1;2");
    barImage->sprite = "authored.png";
    barImage->SetFillAmount(0.5f);
    StartScene();
    Step();
    EXPECT_EQ(Value(), 0);
    EXPECT_EQ(barImage->sprite, "authored.png");
    EXPECT_EQ(startText->text, "");
    EXPECT_TRUE(tapGame->IsTap());
    EXPECT_FALSE(log->Find(engine::LogLevel::Error, "'1;1;2'").empty());
}

TEST_F(TapTest, StepsStartFromFirstFillOnlyBelowTheThreshold) {
    StartScene();
    Step();
    struct Case {
        float before, after;
    };
    // firstFill 0.05, fillDelta 0.04.
    for (const Case& c : {Case{0, 0.09f}, Case{0.009f, 0.09f}, Case{0.01f, 0.05f}, Case{0.5f, 0.54f}}) {
        barImage->SetFillAmount(c.before);
        bar->Fill();
        EXPECT_FLOAT_EQ(Value(), c.after) << c.before;
    }
    barImage->SetFillAmount(0);
    bar->FillByDrag();  // fillDeltaByDrag 0.05
    EXPECT_FLOAT_EQ(Value(), 0.1f);
}

TEST_F(TapTest, TheBarDrainsOnlyStrictlyBetweenEmptyAndFull) {
    StartScene();
    Step();
    barImage->SetFillAmount(0.5f);
    Step(0.25f);
    EXPECT_NEAR(Value(), 0.475f,
                1e-5f);  // decreaseSpeed 0.1 a second; the frame is under the longest one counted
    // The marker travels 750 units downwards over the whole bar, so its place and its alpha both
    // follow the amount.
    EXPECT_NEAR(marker->Rect().anchoredPosition.y, -0.475f * 750, 1e-2f);
    EXPECT_NEAR(markerGroup->Alpha(), 0.475f, 1e-5f);
    EXPECT_EQ(marker->Rect().anchoredPosition.x, 12);

    // A quarter second drains 0.025, more than the 0.01 left, so the result would be negative
    // without the clamp.
    barImage->SetFillAmount(0.01f);
    Step(0.25f);
    EXPECT_EQ(Value(), 0);  // clamped, and the marker keeps its last place
    EXPECT_NEAR(markerGroup->Alpha(), 0.475f, 1e-5f);
    Step(0.25f);
    EXPECT_EQ(Value(), 0);

    // A full bar must not drain, or a won game would slip back below full.
    barImage->SetFillAmount(1);
    Step(0.25f);
    EXPECT_EQ(Value(), 1);
}

TEST_F(TapTest, AFullBarCallsItsSubscribersOnEveryStepThatReachesIt) {
    int finished = 0;
    bar->OnFinish().Add([&] { ++finished; });
    barImage->SetFillAmount(0.98f);
    // From 0.98 this gives 1.2, so the amount has to be cut to 1, and the marker has to stop at
    // the end of its way and not beyond it.
    bar->_settings.fillDelta = 0.22f;
    bar->Fill();
    EXPECT_EQ(Value(), 1);
    EXPECT_EQ(marker->Rect().anchoredPosition.y, -750);
    EXPECT_EQ(markerGroup->Alpha(), 1);
    EXPECT_EQ(finished, 1);
    bar->Fill();  // the bar does not latch
    EXPECT_EQ(finished, 2);
}

TEST_F(TapTest, ATapPlaysFeedbackFillsAndSmilesUntilAPauseAfterTheLastOne) {
    StartScene();
    Step();
    engine::PointerEventData click;
    // The pointer was released somewhere else than it was pressed. Feedback has to appear at the
    // press position, so the two are kept far apart.
    click.position = {900, 900};
    click.pressPosition = {300, 400};
    tapGame->OnPointerClick(click);
    ASSERT_EQ(particleEffect->plays.size(), 1u);
    EXPECT_EQ(particleEffect->plays[0].position.x, 300);
    EXPECT_EQ(particleEffect->plays[0].position.y, 400);
    EXPECT_EQ(particleEffect->plays[0].intensity, 1);
    ASSERT_EQ(vibrationEffect->plays.size(), 1u);
    EXPECT_EQ(vibrationEffect->plays[0].position.x, 300);
    EXPECT_FLOAT_EQ(Value(), 0.09f);
    EXPECT_TRUE(tapGame->IsSmile());

    // Three taps a second apart keep the smile; it ends 1.25 s after the last.
    Wait(1);
    Tap();
    Wait(1);
    Tap();
    // Now 3.2 s after the first tap but 1.2 s after the last, so the smile is still there only if
    // each tap starts the pause again. The next 0.1 s crosses the 1.25 s limit.
    Wait(1.2f);
    EXPECT_TRUE(tapGame->IsSmile());
    EXPECT_EQ(secondaryGroup->Alpha(), 1);
    EXPECT_EQ(faceGroup->Alpha(), 1);
    Wait(0.1f);
    EXPECT_FALSE(tapGame->IsSmile());
    Wait(0.2f);
    EXPECT_EQ(secondaryGroup->Alpha(), 0);
    EXPECT_EQ(faceGroup->Alpha(), 0);
}

TEST_F(TapTest, TheWinningTapOpensThePopupOnceAndLaterTapsChangeNothing) {
    StartScene();
    Step();
    // One tap adds 0.04 and passes 1. A finished game ignores further taps, so the particle count
    // stays at the winning one.
    barImage->SetFillAmount(0.97f);
    Tap();
    EXPECT_TRUE(tapGame->IsFinished());
    EXPECT_TRUE(winPopup->IsShown());
    EXPECT_TRUE(tapGame->IsSmile());  // the winning tap still smiles
    const std::size_t entries = winContainer->ChildCount();
    Tap();
    Tap();
    EXPECT_EQ(particleEffect->plays.size(), 1u);
    EXPECT_EQ(winContainer->ChildCount(), entries);  // the popup was not filled again
    Wait(1.3f);
    EXPECT_FALSE(tapGame->IsSmile());
}

TEST_F(TapTest, VibrationFollowsTheStoredSetting) {
    struct Case {
        std::optional<int> stored;
        bool canPlay;
    };
    // Only a stored 1 means on; 2 counts as off, as 0 does.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        engine.Prefs().SetInt(game::VibrationSetter::VIBRATION_ON, *c.stored);
        engine::GameObject& object = scene->CreateObject("Vibration" + std::to_string(*c.stored));
        auto& player = object.AddComponent<engine::FeedbackPlayer>();
        auto& effect = player.AddEntry<RecordingFeedback>();
        effect.active = false;
        // Starts from the opposite of the expected value, so the check fails if the setter writes
        // nothing.
        player.canPlay = !c.canPlay;
        object.AddComponent<game::VibrationSetter>().tapFeedback = player;
        Step();  // the setter's first frame
        EXPECT_EQ(player.canPlay, c.canPlay) << *c.stored;
        EXPECT_FALSE(effect.active);  // entries stay as authored
    }
}

TEST_F(TapTest, WithoutTheKeyTheFirstVibrationEntryIsMadeActive) {
    vibrationEffect->active = false;
    vibration->canPlay = false;
    StartScene();
    Step();
    EXPECT_TRUE(vibrationEffect->active);
    // With no stored setting the player's own switch is left as it was; only the entry is changed.
    EXPECT_FALSE(vibration->canPlay);
}

TEST_F(TapTest, VibrationOffPlaysNoHapticOnTaps) {
    engine.Prefs().SetInt(game::VibrationSetter::VIBRATION_ON, 0);
    StartScene();
    Step();
    Tap();
    EXPECT_EQ(particleEffect->plays.size(), 1u);
    EXPECT_TRUE(vibrationEffect->plays.empty());
}

}  // namespace
}  // namespace gameplay_test
