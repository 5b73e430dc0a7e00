/*
 * Takes a tap area from scene start through the win popup and the final video, and checks what the
 * mediator shows, logs and saves and which state it asks for. Tests that need other data or
 * widgets change them before StartScene(), since that call runs the installer and hands the
 * progress to the readers. Win() and PressPopupButton() then carry the game on, in that order.
 * Results are read from the fixture's recorders: saves, states, log and sfx.
 */
#include <stdexcept>

#include "engine/context/Context.h"
#include "engine/media/IMediaControl.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/ui/Image.h"
#include "game/Gameplay/Installers/TapGameplayInstaller.h"
#include "game/Gameplay/MiniGame/Tap/SimpleTapGameplay.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/UI/Mediators/GameplayUiMediator.h"
#include "game/UI/Mediators/PopupWinGame.h"
#include "game/UI/Mediators/WinPopupCollectionItem.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

using game::CollectionItemType;

class MediatorTest : public GameplayTest {
protected:
    game::ChapterPoint& Point() { return progress->GetCurrentEpisode().GetChapter().GetPoint(1); }
    void Win() {
        Step();
        // Nearly full, so the single tap that follows wins the area.
        barImage->SetFillAmount(0.99f);
        tapGame->Click({500, 500});
    }
    // As a player does: once the popup has appeared and takes presses.
    void PressPopupButton() {
        // Waits at most 120 frames of 1/30 s, 4 seconds, so a popup that never takes presses can't
        // hang the test. A popup no longer shown ends the wait at once, and the button is invoked
        // either way.
        for (int frame = 0; frame < 120 && winPopup->IsShown() && !winPopup->TakesPresses(); ++frame)
            Wait(1.0f / 30);
        winPopup->Buttons().front()->OnClick().Invoke();
    }
    // The child and its component must exist, as both are dereferenced; callers assert
    // ChildCount() first.
    game::WinPopupCollectionItem& Entry(std::size_t index) {
        return *winContainer->Child(index).GetComponent<game::WinPopupCollectionItem>();
    }
};

TEST_F(MediatorTest, TheMediatorReadsAfterTheVideoDirectionWhateverTheBindingOrder) {
    StartScene();
    const std::vector<game::IReadPlayerProgress*>& readers = processor.ProgressReaders();
    // Both the count and the order matter: the video direction must come before the mediator in
    // the list.
    ASSERT_EQ(readers.size(), 2u);
    EXPECT_EQ(readers[0], static_cast<game::IReadPlayerProgress*>(videoControl));
    EXPECT_EQ(readers[1], static_cast<game::IReadPlayerProgress*>(mediator));
    EXPECT_EQ(processor.ProgressWriters().size(), 1u);
}

TEST_F(MediatorTest, AMissingReferenceStopsTheInstallerNamingIt) {
    // Calls context->Run() directly, as the throw is expected there and no reader is to be
    // informed afterwards.
    installer->_finalMediaControl.Reset();
    try {
        context->Run();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("_finalMediaControl"), std::string::npos) << error.what();
    }
    // The installer stops before it registers anything, so a failed start leaves no reader behind.
    EXPECT_TRUE(processor.ProgressReaders().empty());
}

TEST_F(MediatorTest, TheRewardPhotoIsTheFirstPhotoOfTheSet) {
    // After the swap the photo is at index 1, so code that simply took the first item would show
    // the video's picture and fail.
    std::swap(Rewards().items[0], Rewards().items[1]);  // a video first, then the photo
    StartScene();
    EXPECT_EQ(pointerIcon->sprite, Rewards().items[1].icon.path);
}

TEST_F(MediatorTest, ASetWithoutAPhotoHidesTheRewardPicture) {
    // The photo is the first item, so the set is left with no photo. The scene still starts: the
    // picture is hidden and the error logged.
    Rewards().items.erase(Rewards().items.begin());
    StartScene();
    EXPECT_FALSE(pointerIcon->gameObject().ActiveSelf());
    EXPECT_FALSE(log->Find(engine::LogLevel::Error, "reward set 101 has no photo").empty());
}

TEST_F(MediatorTest, ThePopupListsEveryRewardWithItsTypesIconAndSize) {
    Rewards().items.push_back({3, CollectionItemType::Tool, {"pictures/tool.png"}, ""});
    // Adds a second photo row with another sprite and a size of 1 by 1. The popup must use the
    // first matching row, so the photo entry still has to measure 300 by 400.
    winList->_contentTypeToIcons.insert(winList->_contentTypeToIcons.end(),
                                        winList->_contentTypeToIcons.front());
    winList->_contentTypeToIcons.back().sprite = "pictures/ui/later-photo.png";
    winList->_contentTypeToIcons.back().size = {1, 1};
    StartScene();
    Win();
    ASSERT_TRUE(winPopup->IsShown());
    ASSERT_EQ(winContainer->ChildCount(), 3u);
    struct Expected {
        const char* type;
        engine::Vec2 size;
    };
    const Expected expected[] = {{"pictures/ui/type-photo.png", {300, 400}},  // the earlier photo row
                                 {"pictures/ui/type-video.png", {400, 300}},
                                 {"pictures/ui/type-tool.png", {200, 200}}};
    // Entries follow the order of the reward items, so one index serves the entry, the item and
    // the expected row.
    for (std::size_t i = 0; i < 3; ++i) {
        game::WinPopupCollectionItem& entry = Entry(i);
        EXPECT_EQ(entry._contentImage->sprite, Rewards().items[i].icon.path) << i;
        EXPECT_EQ(entry._typeImage->sprite, expected[i].type) << i;
        EXPECT_EQ(entry._contentImage->gameObject().Rect().Size().x, expected[i].size.x) << i;
        EXPECT_EQ(entry._contentImage->gameObject().Rect().Size().y, expected[i].size.y) << i;
    }
}

TEST_F(MediatorTest, ATypeWithoutARowShowsThePictureWithoutATypeIcon) {
    // The rows run photo, video, tool, so begin() + 1 is the video row, whose type is the 2 in the
    // logged error.
    winList->_contentTypeToIcons.erase(winList->_contentTypeToIcons.begin() + 1);  // no video row
    StartScene();
    Win();
    ASSERT_EQ(winContainer->ChildCount(), 2u);
    EXPECT_EQ(Entry(1)._contentImage->sprite, Rewards().items[1].icon.path);
    EXPECT_FALSE(Entry(1)._typeImage->gameObject().ActiveSelf());
    EXPECT_FALSE(log->Find(engine::LogLevel::Error, "no _contentTypeToIcons row for type 2").empty());
}

TEST_F(MediatorTest, TheFinalVideoThenSavesTheWonAreaAndReturnsToTheChapter) {
    StartScene();
    Win();
    PressPopupButton();
    // Both presses come before the final video, yet the save and the state change below must each
    // happen once.
    PressPopupButton();  // a second press while the popup fades starts nothing more
    EXPECT_FALSE(mainPlayer->Control()->IsPlaying());
    EXPECT_EQ(saves.count, 0);
    // The save waits for the final video: after 0.3 s the viewer has the clip but nothing is
    // saved, and a further second brings the save and the Chapter state.
    Wait(0.3f);
    EXPECT_EQ(viewerPlayer->MediaPath(), "grey.mp4");
    EXPECT_TRUE(states.made.empty());
    Wait(1);
    EXPECT_EQ(saves.count, 1);
    EXPECT_EQ(states.made, std::vector<game::GameState>{game::GameState::Chapter});
    EXPECT_TRUE(Point().completed);
    EXPECT_EQ(progress->GetCurrentEpisode().GetChapter().completedAreasCount, 1);
    // Episode 1, chapter 1 and area 1 written together.
    EXPECT_EQ(engine.Prefs().GetString(game::PlayerProgress::LAST_GAME_INFO), "111");
}

TEST_F(MediatorTest, AWonAreaWithoutItsFinalVideoIsStillSaved) {
    Area().pathFinalVideo = "missing.mp4";
    StartScene();
    Win();
    PressPopupButton();
    // There is no Wait() before this: without a clip to play, the save happens within the press
    // itself.
    EXPECT_EQ(saves.count, 1);
    EXPECT_TRUE(Point().completed);
    EXPECT_EQ(states.made, std::vector<game::GameState>{game::GameState::Chapter});
}

TEST_F(MediatorTest, GoingBackSavesNothing) {
    StartScene();
    Step();
    tapGame->Click({500, 500});
    // A tap has already been made, so this leaves a game in progress: the area stays open and the
    // Chapter state is still asked for.
    mediator->GoBackToSelection();
    EXPECT_EQ(saves.count, 0);
    EXPECT_FALSE(Point().completed);
    EXPECT_EQ(states.made, std::vector<game::GameState>{game::GameState::Chapter});
}

TEST_F(MediatorTest, WithoutTheWinPopupTheGameStaysOnTheFullBar) {
    // The popup is looked up by its name, so renaming it stands for a scene without one. The bar
    // still finishes, but the save hangs on the popup's button and does not happen.
    winPopup->name = "SomethingElse";
    StartScene();
    Win();
    EXPECT_TRUE(tapGame->IsFinished());
    EXPECT_FALSE(log->Find(engine::LogLevel::Error, "no popup named 'PopupLevelWin'").empty());
    EXPECT_EQ(saves.count, 0);
}

TEST_F(MediatorTest, TapToPlayRemovesTheCoverAndEachButtonClicks) {
    StartScene();
    Step();
    btnTapToPlay->OnClick().Invoke();
    EXPECT_FALSE(cover->ActiveSelf());
    btnTapToPlay->OnClick().Invoke();  // clicks again; the cover stays hidden
    EXPECT_FALSE(cover->ActiveSelf());
    btnSettings->OnClick().Invoke();
    // Two presses of tap to play and one of settings; the second counts even though the cover is
    // already hidden.
    EXPECT_EQ(sfx->OneShots(), (std::vector<std::string>{"sfx/click.wav", "sfx/click.wav", "sfx/click.wav"}));
    // Disposing the container must detach the button handlers: the press after it adds no fourth
    // click.
    context->GetContainer().Dispose();
    btnSettings->OnClick().Invoke();
    EXPECT_EQ(sfx->OneShots().size(), 3u);
}

}  // namespace
}  // namespace gameplay_test
