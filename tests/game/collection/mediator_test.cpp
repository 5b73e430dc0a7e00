/*
 * Drives the gallery mediator frame by frame and checks the cells, colours, locks and views it
 * leaves in the scene. Each test calls Create, which makes the mediator, and then Step, whose
 * frame builds the episode's cells; before that frame there is nothing to check. The chosen
 * episode and the last won id reach the mediator through the engine's preferences, so a test
 * stores them there ahead of the call that takes them in. Settle runs for longer than Step, for
 * changes that need time to play out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/views/UiView.h"
#include "engine/widgets/Button.h"
#include "game/Collection/ButtonS/ButtonShowCollection.h"
#include "game/Collection/CollectionMediator.h"
#include "game/Collection/EnablerCollectionElements.h"
#include "game/Collection/ShowFinalVideoButton.h"
#include "game/Collection/View/CollectionButtonAnimation.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "tests/game/collection/CollectionFixture.h"

namespace game {
// Hands a raw tab number straight to SelectedButton, so a test can also try numbers that belong to
// no tab.
struct CollectionMediatorTabs {
    static void Select(CollectionMediator& mediator, int which) { mediator.SelectedButton(which); }
};
}  // namespace game

namespace collection_test {
namespace {

using game::CollectionMediator;

// CollectionTest is no gtest class itself, so gtest's base is added here. The scene is set up by
// its constructor, but the mediator waits for Create, which leaves a test room to store
// preferences first.
class MediatorTest : public CollectionTest, public ::testing::Test {
protected:
    // Gives one flag per button in list order, so a whole row of cells is compared in a single
    // check.
    std::vector<bool> Locks(const std::vector<engine::GameObject*>& buttons) const {
        std::vector<bool> locks;
        locks.reserve(buttons.size());
        for (engine::GameObject* button : buttons) locks.push_back(Locked(*button));
        return locks;
    }
    // Leaves out children that are marked destroyed but still hang under the panel, which
    // ChildCount alone would include.
    std::size_t LiveChildren(const engine::GameObject& panel) const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < panel.ChildCount(); ++i) count += panel.Child(i).IsDestroyed() ? 0 : 1;
        return count;
    }
    // The caption's colour is how these tests tell the selected tab, black, from the others,
    // white.
    static engine::Color Caption(const engine::Link<game::CollectionButtonAnimation>& tab) {
        return tab->text->color;
    }
};

TEST_F(MediatorTest, TheFirstFrameBuildsEpisodeOneInOrderWithOnlyIdZeroItemsOpen) {
    Create();
    Step();
    EXPECT_EQ(mediator->IdCurrent(), 1);
    EXPECT_EQ(engine.Prefs().GetInt(CollectionMediator::CURRENT_EPISODE), 1);
    EXPECT_EQ(mediator->label->text, "Character 1");
    EXPECT_EQ(mediator->description->text, "About 1");
    EXPECT_EQ(mediator->avatar->sprite, "pictures/ep1/avatar.png");
    EXPECT_EQ(Names(mediator->imagesObjects), (std::vector<std::string>{"p1-thumb.png", "p2-thumb.png"}));
    // The photos have ids 0 and 111. Id 0 is open from the start, while 111 stays locked until it
    // is won.
    EXPECT_EQ(Locks(mediator->imagesObjects), (std::vector<bool>{false, true}));
    // Start video first, episode video last.
    EXPECT_EQ(Names(mediator->videoObjects),
              (std::vector<std::string>{"start.png", "v1.png", "v2.png", "end.png"}));
    // In this order the ids are 0, 112, 0 and 199, so the first and third cells are open.
    EXPECT_EQ(Locks(mediator->videoObjects), (std::vector<bool>{false, true, false, true}));
    // The tool picture follows the lock: black on an open cell, white on a locked one.
    EXPECT_EQ(Tool(*mediator->videoObjects[0]).color, engine::Color::Black());
    EXPECT_EQ(Tool(*mediator->videoObjects[1]).color, engine::Color::White());
    EXPECT_EQ(Tool(*mediator->videoObjects[2]).color, engine::Color::Black());
    EXPECT_EQ(Tool(*mediator->videoObjects[1]).sprite, "tool.png");
    ASSERT_EQ(mediator->textsObjects.size(), 2u);
    EXPECT_EQ(mediator->textsObjects[1]->Find("Key")->GetComponent<engine::Text>()->text, "Likes");
    EXPECT_EQ(mediator->textsObjects[1]->Find("Value")->GetComponent<engine::Text>()->text, "Sunsets");
    // 0 lights none, 3 the first three, 7 (above the count) all five.
    ASSERT_EQ(mediator->sensetivityObjects.size(), 3u);
    EXPECT_EQ(Stars(*mediator->sensetivityObjects[0]), (std::vector<bool>(5, false)));
    EXPECT_EQ(Stars(*mediator->sensetivityObjects[1]), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(Stars(*mediator->sensetivityObjects[2]), (std::vector<bool>(5, true)));
    // The profile tab is the one selected at first.
    EXPECT_EQ(Caption(mediator->aboutButton), engine::Color::Black());
    EXPECT_EQ(Caption(mediator->imageButton), engine::Color::White());
    // The background is compared with the tab's own colour fields, so this holds whatever colours
    // the fixture gives them.
    EXPECT_EQ(mediator->aboutButton->bgImage->color, mediator->aboutButton->selectedColor);
    EXPECT_EQ(mediator->videoButton->bgImage->color, mediator->videoButton->unselectedColor);
}

TEST_F(MediatorTest, TheStoredEpisodeIsBuiltAndAnUnknownOneFallsBackToEpisodeOne) {
    // Stored before Create, because the build on the first frame takes its episode from this
    // preference.
    engine.Prefs().SetInt(CollectionMediator::CURRENT_EPISODE, 2);
    Create();
    Step();
    EXPECT_EQ(mediator->label->text, "Character 2");

    mediator->ChoseEpisode(9);
    EXPECT_EQ(engine.Prefs().GetInt(CollectionMediator::CURRENT_EPISODE), 9);  // stored before the lookup
    // The choice must already be saved when ChoseEpisode returns, not left pending for a later
    // save.
    EXPECT_FALSE(engine.Prefs().HasPendingChanges());
    EXPECT_TRUE(log->Contains("no gallery for episode 9"));
    EXPECT_EQ(mediator->label->text, "Character 1");
    // The preference keeps 9 while the mediator reports 1, so after a fallback the stored number
    // and the shown episode differ.
    EXPECT_EQ(mediator->IdCurrent(), 1);
    mediator->ChoseEpisode(0);
    EXPECT_TRUE(log->Contains("no gallery for episode 0"));
    EXPECT_EQ(mediator->label->text, "Character 1");
}

TEST_F(MediatorTest, EveryBuildFirstDestroysThePreviousObjects) {
    Create();
    Step();
    // With the first frame this makes three builds, two of them with no frame between. If old
    // cells stayed, the photo panel would hold 3 * 2 = 6 children instead of 2.
    mediator->ChoseEpisode(2);
    mediator->ChoseEpisode(1);
    Step();
    EXPECT_EQ(imagesPanel->ChildCount(), 2u);
    EXPECT_EQ(videoPanel->ChildCount(), 4u);
    EXPECT_EQ(textPanel->ChildCount(), 2u);
    EXPECT_EQ(sensetivityPanel->ChildCount(), 3u);
    // The mediator's list must match the panel as well: a list that kept old entries would hold
    // pointers to destroyed objects.
    EXPECT_EQ(LiveChildren(*imagesPanel), mediator->imagesObjects.size());
}

TEST_F(MediatorTest, OpeningTakesInTheLastWonIdAndClosingGivesTheChapterBackItsTouches) {
    Create();
    Step();
    ASSERT_TRUE(Locked(*mediator->imagesObjects[1]));
    // Won in the lobby while the gallery was already built: open from the next opening on.
    engine.Prefs().SetString(game::EnablerCollectionElements::LAST_GAME_INFO, "111");
    // isShow is left at its default here, which makes this button open the gallery; the second one
    // sets it to false and closes it.
    auto& open = scene->CreateObject("Open").AddComponent<game::ButtonShowCollection>();
    open.collectionMediator = mediator;
    auto& close = scene->CreateObject("Close").AddComponent<game::ButtonShowCollection>();
    close.collectionMediator = mediator;
    close.isShow = false;
    open.ShowPanel();
    // No frame has run since ShowPanel, so the unlocking has to happen within that call.
    EXPECT_FALSE(Locked(*mediator->imagesObjects[1]));
    EXPECT_TRUE(collectionView->IsVisible());
    EXPECT_FALSE(chapter->interactable);
    // Opening switches this panel off and a later step switches it on again, so the two checks
    // must stay on either side of the Step.
    EXPECT_FALSE(sensetivityPanel->ActiveSelf());
    Step(0.03f);  // past the next fixed step
    EXPECT_TRUE(sensetivityPanel->ActiveSelf());
    Settle();
    // Opening may build the cells anew, but the panel must still end up with two live photos, not
    // four.
    EXPECT_EQ(LiveChildren(*imagesPanel), 2u);

    close.ShowPanel();
    EXPECT_FALSE(collectionView->IsVisible());
    EXPECT_TRUE(chapter->interactable);
}

TEST_F(MediatorTest, ATabNumberBeyondTheThreeColoursNoTab) {
    Create();
    Step();
    // Moves away from the tab selected at first, so a wrong number that reset the selection to
    // that tab would show up.
    mediator->ShowImages();
    Settle();
    // Each call returns copies of the current colours, so photosSelected stays a snapshot to
    // compare later calls with.
    const auto captions = [this] {
        return std::vector<engine::Color>{Caption(mediator->aboutButton), Caption(mediator->imageButton),
                                          Caption(mediator->videoButton)};
    };
    const std::vector<engine::Color> photosSelected = captions();
    ASSERT_EQ(photosSelected[1], engine::Color::Black());
    // One past the last tab, one below the first, and one far outside.
    for (int which : {3, -1, 99}) {
        game::CollectionMediatorTabs::Select(*mediator, which);
        EXPECT_EQ(captions(), photosSelected) << which;
        EXPECT_EQ(mediator->imageButton->bgImage->color, mediator->imageButton->selectedColor) << which;
    }
    // A valid number still changes the colours, which proves that the loop's unchanged result did
    // not come from a Select without effect.
    game::CollectionMediatorTabs::Select(*mediator, 2);
    EXPECT_EQ(Caption(mediator->videoButton), engine::Color::Black()) << "2 is the videos tab";
    EXPECT_EQ(Caption(mediator->imageButton), engine::Color::White());
}

TEST_F(MediatorTest, TabsShowTheirViewAndColourTheirButton) {
    Create();
    Step();
    // Two switches in a row show that choosing a tab also hides the view and clears the colour of
    // the one before it.
    mediator->ShowVideos();
    Settle();
    EXPECT_EQ(Caption(mediator->videoButton), engine::Color::Black());
    EXPECT_EQ(Caption(mediator->aboutButton), engine::Color::White());
    // The panels lie inside their tab's view, so visibility is read from the view found above each
    // panel.
    EXPECT_TRUE(engine::UiView::FindAbove(*videoPanel)->IsVisible());
    EXPECT_FALSE(engine::UiView::FindAbove(*textPanel)->IsVisible());
    EXPECT_FALSE(engine::UiView::FindAbove(*imagesPanel)->IsVisible());
    mediator->ShowImages();
    Settle();
    EXPECT_EQ(Caption(mediator->imageButton), engine::Color::Black());
    EXPECT_EQ(Caption(mediator->videoButton), engine::Color::White());
    EXPECT_TRUE(engine::UiView::FindAbove(*imagesPanel)->IsVisible());
    EXPECT_FALSE(engine::UiView::FindAbove(*videoPanel)->IsVisible());
}

TEST_F(MediatorTest, AnOpenPhotoShowsInTheViewerAtItsSize) {
    Create();
    Step();
    mediator->ShowPanel();
    mediator->ShowImages();
    Settle();
    // Invokes the click handler directly, with no pointer event. The first photo has id 0 and is
    // therefore open.
    mediator->imagesObjects[0]->GetComponent<engine::Button>()->OnClick().Invoke();
    Settle();
    EXPECT_EQ(shownPicture->sprite, "p1.png");
    EXPECT_EQ(shownPicture->gameObject().Rect().Size().x, 720);
    EXPECT_EQ(shownPicture->gameObject().Rect().Size().y, 1280);
}

TEST_F(MediatorTest, TheFinalVideoButtonFindsTheMediatorOnItsFirstFrame) {
    Create();
    // Added before the first Step, so the button and the mediator have their first frame in the
    // same Step and the button must cope with that.
    auto& button = scene->CreateObject("Final").AddComponent<game::ShowFinalVideoButton>();
    Step();
    // This call must not start the screen, so the fade checked further down can only come from the
    // button.
    mediator->ShowVideo("");
    EXPECT_FALSE(screen->IsFading());
    button.ShowFInalVideo();
    EXPECT_TRUE(screen->IsFading());  // fading in to play the episode video, locked as it is
    EXPECT_TRUE(screen->videoCont->ActiveSelf());
}

}  // namespace
}  // namespace collection_test
