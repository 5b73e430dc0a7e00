/*
 * Runs the lobby's chapter screen on a fixture's episodes and checks what the player sees: the
 * open points, the progress strip, the title, the hint and the end popups. Each test first edits
 * the progress data, then calls StartAsChapter, which puts the screen up from that data. Later
 * data changes reach the screen through an explicit update call or a popup press. Finishing a
 * chapter goes through the popup: the press, not the last completed area, moves the progress on.
 * Text, fill amounts and child names are read straight from the scene objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/widgets/Button.h"
#include "game/UI/Chapter/LevelProgress.h"
#include "game/UI/Chapter/LevelProgressSegment.h"
#include "game/UI/Mediators/MainMenuMediator.h"
#include "game/UI/Panels/ChapterPanel.h"
#include "game/UI/Panels/Views/ChapterPointView.h"
#include "game/UI/Panels/Views/ChapterView.h"
#include "tests/game/lobby/LobbyFixture.h"

namespace lobby_test {
namespace {

using ::testing::ElementsAre;

class Chapter : public LobbyTest {
protected:
    // Completes the first `count` points, in list order, of whichever chapter is current for the
    // episode, so any change of current chapter has to come before the call. `count` must not
    // exceed the number of points, since the index is unchecked. It changes data alone; a screen
    // already shown needs UpdateLevelProgress to follow.
    void CompleteAreas(int episodeId, int count) {
        game::ChapterData& chapter = progress->GetEpisodeById(episodeId).GetChapter();
        for (int i = 0; i < count; ++i) chapter.CompleteArea(chapter.points[static_cast<std::size_t>(i)].id);
    }
    // Segment marks, "x" for marked, the label otherwise.
    std::vector<std::string> Strip() const {
        // A segment counts as marked at a fill of exactly 1, so a partly filled one reports its
        // label. With areas 1 and 2 won out of four the result is x, x, 3, 4.
        std::vector<std::string> marks;
        for (game::LevelProgressSegment* segment : strip->Segments())
            marks.push_back(segment->_lineFG->FillAmount() == 1.0f ? "x" : segment->_label->text);
        return marks;
    }
    void PressChapterEnd() { PressWhenItTakesPresses(*PopupNamed("PopupChapterEnd")); }
};

TEST_F(Chapter, ShowsTheOpenPointsAndAStripWithTheWonOnesMarked) {
    CompleteAreas(1, 2);
    StartAsChapter();
    EXPECT_THAT(PointNames(), ElementsAre("3", "4"));
    EXPECT_THAT(Strip(), ElementsAre("x", "x", "3", "4"));
    EXPECT_FALSE(PopupNamed("PopupChapterEnd")->IsShown());
    // Fully visible: the cover is cleared.
    EXPECT_EQ(cover->alpha, 0.0f);
    EXPECT_FALSE(cover->blocksRaycasts);
}

TEST_F(Chapter, APointSitsAtItsFractionOfTheContainerNamedByItsId) {
    game::ChapterPoint& point = progress->GetEpisodeById(1).GetChapter().points[0];
    // Setting both anchors to this same fraction pins the point to one spot of the container, a
    // quarter along x and three quarters along y. What remains is the fixed offset of 10 checked
    // below, which does not scale with the container.
    point.screenPos = {0.25f, 0.75f};
    StartAsChapter();
    engine::GameObject& first = chapterView->PointViews().at(0)->gameObject();
    EXPECT_EQ(first.Name(), "ChapterPoint_" + std::to_string(point.id));
    EXPECT_EQ(first.Rect().anchorMin, (engine::Vec2{0.25f, 0.75f}));
    EXPECT_EQ(first.Rect().anchorMax, (engine::Vec2{0.25f, 0.75f}));
    EXPECT_EQ(first.Rect().anchoredPosition, (engine::Vec2{0, 10}));
    EXPECT_EQ(first.Parent(), pointContainer);
}

TEST_F(Chapter, ShowingTwiceLeavesOneSetOfPointsAndOneStrip) {
    StartAsChapter();
    // StartAsChapter has already built both sets, so these calls repeat the work. If either added
    // to the old objects instead of replacing them, the counts below would double or the end marks
    // would repeat.
    mediator->UpdateChapterView();
    chapterPanel->UpdateLevelProgress();
    Step();
    EXPECT_EQ(pointContainer->ChildCount(), 4u);
    EXPECT_EQ(stripContainer->ChildCount(), 6u);  // start, four segments, end
    EXPECT_EQ(stripContainer->Child(0).Name(), "Start");
    EXPECT_EQ(stripContainer->Child(5).Name(), "End");
}

// A new player is told what to do until an area is won, anywhere; the title says which chapter it is.
TEST_F(Chapter, TheTitleNamesTheChapterAndTheHintShowsUntilAnAreaIsWon) {
    StartAsChapter();
    EXPECT_EQ(chapterTitle->text, "Chapter 1 of 3");
    EXPECT_EQ(chapterHint->text, "Tap a glowing point");

    // Episode 1 stays on screen, so its own points are all still open when the hint goes away.
    CompleteAreas(2, 1);  // another episode's area counts as well
    chapterPanel->UpdateLevelProgress();
    EXPECT_EQ(chapterHint->text, "");
}

TEST_F(Chapter, TappingAPointStartsItsArea) {
    StartAsChapter();
    // Index 1 is the second point, which uses area 2; the stored text therefore reads episode 1,
    // chapter 1, area 2.
    chapterView->PointViews().at(1)->_btnUse->OnClick().Invoke();
    EXPECT_EQ(engine.Prefs().GetString(game::MainMenuMediator::PLAYED_ID_EPISODE), "1,1,2");
    EXPECT_EQ(fsm.CurrentState(), game::GameState::PrepareTap);
}

TEST_F(Chapter, ACompleteChapterAdvancesThroughItsPopup) {
    progress->lastGameInfo = {1, 1, 4};
    CompleteAreas(1, 4);
    StartAsChapter();
    EXPECT_TRUE(PointNames().empty());
    EXPECT_THAT(Strip(), ElementsAre("x", "x", "x", "x"));
    ASSERT_TRUE(PopupNamed("PopupChapterEnd")->IsShown());
    // The popup is up but nothing has advanced yet: the title still names chapter 1 until the
    // press.
    EXPECT_EQ(chapterTitle->text, "Chapter 1 of 3");
    PressChapterEnd();
    EXPECT_THAT(PointNames(), ElementsAre("1", "2", "3", "4"));
    EXPECT_THAT(Strip(), ElementsAre("1", "2", "3", "4"));
    EXPECT_EQ(chapterTitle->text, "Chapter 2 of 3");
    EXPECT_EQ(progress->GetEpisodeById(1).GetChapter().id, 2);
    EXPECT_EQ(progress->lastGameInfo.chapterId, 2);
    // One press gives one save, and its area is back to 0 because the area 4 played last belongs
    // to the finished chapter.
    ASSERT_EQ(saves.saved.size(), 1u);
    EXPECT_EQ(saves.saved[0].areaId, 0);
    EXPECT_FALSE(PopupNamed("PopupEpisodeEnd")->IsShown());
}

TEST_F(Chapter, TheLastChapterCompletesTheEpisodeAndStartsItAfresh) {
    game::EpisodeData& episode = progress->GetEpisodeById(1);
    // Two finished chapters make the third one current. This has to precede CompleteAreas, which
    // would otherwise fill the points of chapter 1.
    episode.completedChaptersCount = 2;
    progress->lastGameInfo = {1, 3, 4};
    CompleteAreas(1, 4);
    StartAsChapter();
    PressChapterEnd();
    EXPECT_FALSE(PopupNamed("PopupChapterEnd")->IsShown());
    EXPECT_TRUE(PopupNamed("PopupEpisodeEnd")->IsShown());
    EXPECT_TRUE(episode.completed);
    // With no fourth chapter to go to, the episode is flagged completed and begins again at
    // chapter 1 with all four points open.
    EXPECT_EQ(episode.GetChapter().id, 1);
    EXPECT_THAT(PointNames(), ElementsAre("1", "2", "3", "4"));
    EXPECT_THAT(Strip(), ElementsAre("1", "2", "3", "4"));
    EXPECT_EQ(engine.Prefs().GetString(game::PlayerProgress::LAST_GAME_INFO), "199");
    EXPECT_EQ(saves.saved.size(), 1u);
}

TEST_F(Chapter, WithoutAChapterCompletePopupNothingAdvances) {
    CompleteAreas(1, 4);
    // The popup is removed before the screen starts, so the finished chapter has no press to wait
    // for. It stays current, with a full strip and no points, and nothing is saved.
    engine.Destroy(PopupNamed("PopupChapterEnd")->gameObject());
    Step();
    StartAsChapter();
    EXPECT_TRUE(PointNames().empty());
    EXPECT_THAT(Strip(), ElementsAre("x", "x", "x", "x"));
    EXPECT_EQ(progress->GetEpisodeById(1).GetChapter().id, 1);
    EXPECT_TRUE(saves.saved.empty());
}

TEST_F(Chapter, TheCoverComesBackWhenTheViewStartsToHide) {
    StartAsChapter();
    views->Hide("Lobby", "Chapter", true);
    // Checked with no frame in between: the cover returns as the hide begins, not when the fade
    // ends, so it takes the raycasts during the whole fade.
    EXPECT_EQ(cover->alpha, 1.0f);
    EXPECT_TRUE(cover->interactable);
    EXPECT_TRUE(cover->blocksRaycasts);
    // An animated show clears it only once fully visible.
    Settle();
    views->Show("Lobby", "Chapter", true);
    EXPECT_EQ(cover->alpha, 1.0f);
    Settle();
    EXPECT_EQ(cover->alpha, 0.0f);
}

}  // namespace
}  // namespace lobby_test
