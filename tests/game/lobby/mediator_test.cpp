/*
 * Tests the mediator that links the lobby's panels, saves, preferences, music and game state.
 * Tests set lastGameInfo first, because starting the lobby takes the selected episode from it,
 * then call the mediator or click a button and look at the results. Saves land in a recording
 * list, so a test can tell one save from none. View changes are animated, so visibility is checked
 * after Settle, while sounds, preferences and state changes are checked at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/media/StreamingPlayer.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/UI/Mediators/MainMenuMediator.h"
#include "game/UI/Panels/ChapterPanel.h"
#include "tests/game/lobby/LobbyFixture.h"

namespace lobby_test {
namespace {

using game::GameState;
using ::testing::ElementsAre;

// Gives a readable word when no clip is set, so a failed comparison prints it instead of
// dereferencing a null clip.
std::string MusicPath(const engine::AudioSource& source) {
    return source.Clip() ? source.Clip()->Path() : "(none)";
}

TEST_F(LobbyTest, StartMarksTheLobbyWithMinus199AndRegistersThePanelBeforeTheMediator) {
    // A leftover value from an earlier game is planted so the check below proves that starting
    // overwrites it.
    engine.Prefs().SetString(game::MainMenuMediator::PLAYED_ID_EPISODE, "2,1,3");
    StartAsMainMenu();
    EXPECT_EQ(engine.Prefs().GetString(game::MainMenuMediator::PLAYED_ID_EPISODE), "-199");
    EXPECT_FALSE(engine.Prefs().HasPendingChanges());  // flushed at once
    std::vector<game::IReadPlayerProgress*> readers = processor.ProgressReaders();
    ASSERT_EQ(readers.size(), 2u);
    // The casts turn both pointers into the interface type held in the list, so the same interface
    // addresses are compared. The order matters: the panel is at 0, the mediator at 1.
    EXPECT_EQ(readers[0], static_cast<game::IReadPlayerProgress*>(chapterPanel));
    EXPECT_EQ(readers[1], static_cast<game::IReadPlayerProgress*>(mediator));
    EXPECT_EQ(processor.ProgressWriters().size(), 2u);
    EXPECT_EQ(mediator->SelectedEpisodeId(), 1);
    EXPECT_TRUE(saves.saved.empty());
}

TEST_F(LobbyTest, SelectEpisodeSavesOnlyAChangeAndOverwritesTheArea) {
    progress->lastGameInfo = {1, 2, 3};
    StartAsMainMenu();
    // Episode 1 is already selected, so nothing is written. Moving to episode 2 then gives one
    // save in which area 3 has become 0 and chapter 2 is kept.
    mediator->SelectEpisode(1);
    EXPECT_TRUE(saves.saved.empty());
    mediator->SelectEpisode(2);
    ASSERT_EQ(saves.saved.size(), 1u);
    EXPECT_EQ(saves.saved[0].episodeId, 2);
    EXPECT_EQ(saves.saved[0].areaId, 0);
    EXPECT_EQ(saves.saved[0].chapterId, 2);  // left alone
}

TEST_F(LobbyTest, StartGameplayStoresThePlayedAreaSavesAndMovesToPrepareTap) {
    progress->lastGameInfo.episodeId = 2;
    StartAsMainMenu();
    // No effect has played before the call, so the single one-shot found afterwards comes from
    // StartGameplay.
    ASSERT_TRUE(sfx->OneShots().empty());
    mediator->StartGameplay(3);
    EXPECT_EQ(sfx->OneShots(), std::vector<std::string>{"sfx/default.wav"}) << "the Default effect";
    EXPECT_EQ(engine.Prefs().GetString(game::MainMenuMediator::PLAYED_ID_EPISODE), "2,1,3");
    EXPECT_FALSE(engine.Prefs().HasPendingChanges());
    ASSERT_EQ(saves.saved.size(), 1u);
    EXPECT_EQ(saves.saved[0].episodeId, 2);
    EXPECT_EQ(saves.saved[0].areaId, 3);
    EXPECT_EQ(fsm.CurrentState(), GameState::PrepareTap);
}

TEST_F(LobbyTest, PopupsAreShownByNameAndAMissingOneIsNothing) {
    StartAsMainMenu();
    int ran = 0;
    mediator->ShowChapterCompletePopup([&] { ++ran; });
    engine::Popup* chapterEnd = PopupNamed("PopupChapterEnd");
    ASSERT_TRUE(chapterEnd->IsShown());
    PressWhenItTakesPresses(*chapterEnd);
    // The callback runs once, on the press, and not when the popup is shown.
    EXPECT_EQ(ran, 1);

    mediator->ShowEpisodeCompletePopup();
    EXPECT_FALSE(chapterEnd->IsShown());
    EXPECT_TRUE(PopupNamed("PopupEpisodeEnd")->IsShown());

    // Without a chapter-complete popup, the episode-complete one still shows; asking for the missing one
    // does nothing.
    PopupNamed("PopupEpisodeEnd")->Hide(false);
    // chapterEnd must not be used after this, as its object is gone. The count staying at 1 below
    // shows that a request for a missing popup drops its callback instead of running it.
    engine.Destroy(chapterEnd->gameObject());
    Step();
    mediator->ShowChapterCompletePopup([&] { ++ran; });
    mediator->ShowEpisodeCompletePopup();
    EXPECT_TRUE(PopupNamed("PopupEpisodeEnd")->IsShown());
    EXPECT_EQ(ran, 1);
}

TEST_F(LobbyTest, ChapterShowPlaysTheBackgroundAndEpisodeMusicAndBackStopsItFirst) {
    progress->lastGameInfo.episodeId = 2;
    StartAsChapter();
    Steps(3);
    EXPECT_EQ(lobbyPlayer->MediaPath(), "long.mp4");
    EXPECT_EQ(MusicPath(*music), "music/ep2.wav");
    ASSERT_TRUE(Visible("Chapter"));

    // Starts as true so that the test also fails if the hide listener never runs.
    bool playingWhenHideStarted = true;
    views->GetView("Lobby", "Chapter")->HideStarted().Add([&] {
        playingWhenHideStarted = !lobbyPlayer->MediaPath().empty();
    });
    btnChapterBack->OnClick().Invoke();
    // No frame has passed since the click: the view begins to hide inside Invoke, and the
    // background player has already been emptied by then. The music has changed to the back track
    // as well.
    EXPECT_FALSE(playingWhenHideStarted);
    EXPECT_EQ(MusicPath(*music), "music/back.wav");
    Settle();
    EXPECT_FALSE(Visible("Chapter"));
    EXPECT_TRUE(Visible("MainMenu"));
}

TEST_F(LobbyTest, NavigationShowsAndHidesWithTheFade) {
    StartAsMainMenu();
    Step();
    btnSettings->OnClick().Invoke();
    // Right after the click the view is still fading in; it counts as visible after Settle.
    EXPECT_EQ(views->GetView("Lobby", "Settings")->CurrentState(), engine::UiView::State::Showing);
    Settle();
    EXPECT_TRUE(Visible("Settings"));
    EXPECT_TRUE(Visible("MainMenu"));  // settings open over the menu
    settingsBack->OnClick().Invoke();
    Settle();
    EXPECT_FALSE(Visible("Settings"));
    EXPECT_TRUE(Visible("MainMenu"));

    mediator->HideMainMenuPanel();
    mediator->ShowEpisodePanel();
    Settle();
    episodeChapter->OnClick().Invoke();
    Settle();
    EXPECT_FALSE(Visible("Episode"));
    EXPECT_TRUE(Visible("Chapter"));
    mediator->HideChapterPanel();
    mediator->ShowEpisodePanel();
    Settle();
    // Both clicks come in the same frame, and both take effect: settings open while the episode
    // panel gives way to the main menu.
    episodeSettings->OnClick().Invoke();
    episodeBack->OnClick().Invoke();
    Settle();
    EXPECT_TRUE(Visible("Settings"));
    EXPECT_FALSE(Visible("Episode"));
    EXPECT_TRUE(Visible("MainMenu"));
}

TEST_F(LobbyTest, AMissingEpisodeOrTrackIsLoggedByIdAndTheLobbyGoesOn) {
    // The progress holds no episode 9. Each step that needs it logs an error and skips its work,
    // so there are no points, no strip and no change of game state, yet the back button still
    // leads to the menu.
    progress->lastGameInfo.episodeId = 9;
    StartAsChapter();
    EXPECT_FALSE(log->Find(engine::LogLevel::Error, "selected episode 9").empty());
    EXPECT_TRUE(PointNames().empty());
    EXPECT_FALSE(log->Find(engine::LogLevel::Error, "no strip to show").empty());
    EXPECT_EQ(stripContainer->ChildCount(), 0u);
    mediator->StartGameplay(1);  // cannot start: logged, the lobby stays
    EXPECT_EQ(fsm.CurrentState(), GameState::None);
    btnChapterBack->OnClick().Invoke();
    Settle();
    EXPECT_TRUE(Visible("MainMenu"));

    // Two keys leave episode 3 without a track while its data is intact. The missing music is
    // logged, and it must not stop the points from being built.
    mediator->audioKeys.resize(2);
    mediator->SelectEpisode(3);
    mediator->UpdateChapterView();
    EXPECT_FALSE(log->Find(engine::LogLevel::Error, "no track for episode 3").empty());
    EXPECT_EQ(PointNames().size(), 4u);  // the points are still there
}

}  // namespace
}  // namespace lobby_test
