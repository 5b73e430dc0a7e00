#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "game/Collection/ICollectionMediator.h"
#include "game/UI/Mediators/MainMenuMediator.h"
#include "game/UI/Panels/MainMenuPanel.h"
#include "game/UI/Scroll/EpisodeCardView.h"
#include "game/UI/Scroll/EpisodeListBank.h"
#include "game/UI/Scroll/EpisodeListBox.h"
#include "game/UI/Scroll/EpisodeSelectorView.h"
#include "tests/game/lobby/LobbyFixture.h"

namespace lobby_test {
namespace {

// Records the reported ids in order, so a test can check both which episodes were announced and
// how often.
class ChosenEpisodes : public game::ICollectionMediator {
public:
    void ChoseEpisode(std::int32_t episodeId) override { chosen.push_back(episodeId); }
    std::vector<std::int32_t> chosen;
};

class Carousel : public LobbyTest {
protected:
    game::EpisodeCardView& CardOf(engine::GameObject& box) {
        return box.GetComponent<game::EpisodeListBox>()->Card();
    }
    float PictureWidth(engine::GameObject& box) { return CardOf(box)._girlRT->Rect().Size().x; }
    // Every box's picture width, and that the centred box is the one at full size.
    void ExpectOnlyCentredLarge() {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        engine::GameObject* centred = list->CenteredBox();
        ASSERT_NE(centred, nullptr);
        for (std::size_t i = 0; i < boxes->ChildCount(); ++i) {
            engine::GameObject& box = boxes->Child(i);
            EXPECT_FLOAT_EQ(PictureWidth(box), &box == centred ? 530.0f : 330.0f) << box.Name();
        }
    }
};

TEST_F(Carousel, FirstFramePublishesItemZeroAndEnlargesTheCentredCard) {
    StartAsMainMenu();
    Step();
    ASSERT_NE(selector->SelectedItem(), nullptr);
    EXPECT_EQ(selector->SelectedItem()->EpisodeId, 1);
    EXPECT_EQ(titleInfo->text, "Episode 1");
    EXPECT_EQ(title->text, "The Beach");
    EXPECT_TRUE(btnEpisode->interactable);
    // Ten steps, about 0.33 s, which outlasts the 0.2 s a card needs to grow.
    Settle(0.3f);
    ExpectOnlyCentredLarge();
    EXPECT_EQ(list->CenteredBox(), &boxes->Child(1));
}

TEST_F(Carousel, AfterAScrollTheCentredCardIsTheLargeOneAndTheLabelsFollow) {
    StartAsMainMenu();
    Settle(0.3f);
    // Midway the list reports the new centre before it reorders its boxes: the card must follow the
    // centred box, not child position 1.
    list->ScrollBy(1);
    Settle(0.6f);
    ExpectOnlyCentredLarge();
    EXPECT_EQ(titleInfo->text, "Episode 2");
    EXPECT_EQ(title->text, "The Garden");
    // From index 1 two further is index 3, the last of the four items.
    list->ScrollBy(2);
    Settle(0.8f);
    ExpectOnlyCentredLarge();
    EXPECT_EQ(titleInfo->text, "Episode 4");
}

TEST_F(Carousel, DuringADragTheCardUnderTheCentreIsTheLargeOne) {
    StartAsMainMenu();
    Settle(0.3f);
    engine::PointerEventData drag;
    list->OnBeginDrag(drag);
    // At 0.6 of the spacing the old card is 0.6 from the centre and its neighbour only 0.4, so the
    // neighbour counts as centred.
    drag.delta = {-0.6f * list->boxSpacing, 0};  // the right neighbour passes the centre
    list->OnDrag(drag);
    Settle(0.3f);  // still held: the list has not reordered its boxes
    ASSERT_EQ(list->CurrentMotion(), engine::CircularScrollList::Motion::Dragging);
    ASSERT_NE(list->CenteredBox(), &boxes->Child(1));
    ExpectOnlyCentredLarge();
}

// A throw coasts for about a second: at every frame the labels name the card in the middle, and Play
// pressed before the list rests opens that card and leaves the carousel on it.
TEST_F(Carousel, APressWhileTheCarouselSettlesOpensTheCardInTheMiddle) {
    ChosenEpisodes gallery;
    menuPanel->collectionMediator = &gallery;
    StartAsMainMenu();
    Settle(0.3f);
    const std::vector<game::EpisodeItemModel> items = Items();
    engine::PointerEventData drag;
    list->OnBeginDrag(drag);
    for (int i = 0; i < 3; ++i) {
        drag.delta = {-0.2f * list->boxSpacing, 0};
        list->OnDrag(drag);
        Step();
    }
    list->OnEndDrag(drag);
    ASSERT_EQ(list->CurrentMotion(), engine::CircularScrollList::Motion::Coasting);
    std::set<int> seen;
    // Pressed when the third card passes the middle, well before the throw would rest.
    for (int frame = 0; frame < 30 && list->GetCenteredContentID() != 2; ++frame) {
        Step();
        const auto& centred = items.at(static_cast<std::size_t>(list->GetCenteredContentID()));
        EXPECT_EQ(title->text, centred.Title) << "frame " << frame;
        EXPECT_EQ(CardOf(*list->CenteredBox())._lblName->text, centred.Title) << "frame " << frame;
        seen.insert(list->GetCenteredContentID());
    }
    ASSERT_EQ(list->GetCenteredContentID(), 2);
    ASSERT_TRUE(list->IsMoving()) << "the throw should still be settling";
    ASSERT_GE(seen.size(), 2u) << "the throw should pass more than one card";
    const int centred = list->GetCenteredContentID();
    btnEpisode->OnClick().Invoke();
    EXPECT_FALSE(list->IsMoving());
    EXPECT_EQ(list->GetCenteredContentID(), centred);
    ASSERT_EQ(gallery.chosen.size(), 1u);
    EXPECT_EQ(gallery.chosen[0], items.at(static_cast<std::size_t>(centred)).EpisodeId);
    EXPECT_EQ(title->text, items.at(static_cast<std::size_t>(centred)).Title);
    menuPanel->collectionMediator = nullptr;
}

TEST_F(Carousel, ALockedItemIsDimmedAndItsButtonDoesNothing) {
    StartAsMainMenu();
    Settle(0.3f);
    list->ScrollBy(-1);  // wraps round to the last item, the locked one
    Settle(0.6f);
    EXPECT_EQ(titleInfo->text, "Episode 4");
    EXPECT_FALSE(btnEpisode->interactable);
    game::EpisodeCardView& card = CardOf(*list->CenteredBox());
    EXPECT_EQ(card._lblName->color, card._lockedNameColor);
    EXPECT_EQ(card._imgGirl->color, card._lockedGirlColor);
    EXPECT_EQ(card._imgBG->color, card._lockedBGColor);
    // Invoke() calls the listeners directly although the button is not interactable, so the
    // handler itself has to refuse the locked item.
    btnEpisode->OnClick().Invoke();  // a click that still arrives
    // Gives an animated view change time to show up before the checks that nothing happened.
    Settle();
    EXPECT_TRUE(saves.saved.empty());
    EXPECT_TRUE(Visible("MainMenu"));
    EXPECT_FALSE(Visible("Chapter"));
}

TEST_F(Carousel, EpisodeButtonSelectsOpensTheChapterAndTellsTheGallery) {
    ChosenEpisodes gallery;
    menuPanel->collectionMediator = &gallery;
    StartAsMainMenu();
    Settle(0.3f);
    btnEpisode->OnClick().Invoke();  // episode 1, already selected: no save
    EXPECT_TRUE(saves.saved.empty());
    Settle();
    EXPECT_TRUE(Visible("Chapter"));
    EXPECT_FALSE(Visible("MainMenu"));
    btnChapterBack->OnClick().Invoke();
    Settle();
    list->ScrollBy(1);
    Settle(0.6f);
    btnEpisode->OnClick().Invoke();
    ASSERT_EQ(saves.saved.size(), 1u);
    EXPECT_EQ(saves.saved[0].episodeId, 2);
    // Episode 1 is announced although choosing it caused no save: the gallery is told of every
    // choice, not just of changes.
    EXPECT_EQ(gallery.chosen, (std::vector<std::int32_t>{1, 2}));

    menuPanel->collectionMediator = nullptr;  // no gallery: nobody is told
    // Nothing is checked afterwards; the test passes if the click gets through with a null
    // mediator.
    btnEpisode->OnClick().Invoke();
}

TEST_F(Carousel, TheMenuShowsHowFarThePlayerIsInTheCentredEpisode) {
    StartAsMainMenu();
    Settle(0.3f);
    EXPECT_EQ(menuProgress->text, "Chapter 1 of 3 · 0 of 12 areas won");
    // Won behind the menu's back (in a game): the line follows.
    game::EpisodeData& episode = progress->GetEpisodeById(1);
    episode.GetChapter().CompleteArea(episode.GetChapter().points[0].id);
    episode.GetChapter().CompleteArea(episode.GetChapter().points[1].id);
    Step();
    EXPECT_EQ(menuProgress->text, "Chapter 1 of 3 · 2 of 12 areas won");
    EXPECT_FLOAT_EQ(menuProgressFill->FillAmount(), 2.0f / 12.0f);
    episode.completed = true;
    episode.completedChaptersCount = 1;
    Step();
    EXPECT_EQ(menuProgress->text, "Completed! Chapter 2 of 3 · 4 of 12 areas won");

    list->ScrollBy(-1);  // the locked card, an episode the progress does not hold
    Settle(0.6f);
    EXPECT_EQ(menuProgress->text, "");
    EXPECT_FALSE(menuProgressFill->gameObject().ActiveSelf());
}

TEST_F(Carousel, TitleInfoShowsTheItemIdInDecimal) {
    StartAsMainMenu();
    game::EpisodeItemModel item;
    // No carousel item has id 12, so the label can only come from the item passed in.
    item.EpisodeId = 12;
    menuPanel->OnEpisodeItemChanged(item);
    EXPECT_EQ(titleInfo->text, "Episode 12");
}

TEST_F(Carousel, CardsGrowInPointTwoSecondsAndShrinkInPointFifteen) {
    game::EpisodeCardView& card = CardOf(boxes->Child(0));
    engine::GameObject& picture = *card._girlRT.Get();
    engine::GameObject& play = *card._showOnCentered.at(0).Get();
    game::EpisodeItemModel item;
    item.VideoPath = "grey.mp4";
    card.UpdateView(item);

    card.UpdateIconSize(true);
    EXPECT_TRUE(play.ActiveSelf());
    Steps(3);  // 0.1 s
    EXPECT_GT(picture.Rect().Size().x, 330.0f);
    EXPECT_LT(picture.Rect().Size().x, 530.0f);
    // Half way through 0.2 s of the default out-quad easing: three quarters of the way.
    EXPECT_NEAR(picture.Rect().Size().x, 480.0f, 0.5f);
    Steps(2);  // 0.167 s: still growing
    EXPECT_LT(picture.Rect().Size().x, 529.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(picture.Rect().Size().x, 530.0f);
    EXPECT_FLOAT_EQ(picture.Rect().Size().y, 530.0f);

    card.UpdateIconSize(false);
    EXPECT_FALSE(play.ActiveSelf());
    Steps(2);  // 0.067 s
    EXPECT_GT(picture.Rect().Size().x, 330.0f);
    Steps(3);  // 0.167 s
    EXPECT_FLOAT_EQ(picture.Rect().Size().x, 330.0f);

    // At its size already: no animation. Centred with no preview: the play control stays hidden.
    card.UpdateIconSize(false);
    EXPECT_EQ(engine.Tweens().RunningCount(), 0u);
    item.VideoPath.clear();
    card.UpdateView(item);
    card.UpdateIconSize(true);
    EXPECT_FALSE(play.ActiveSelf());
}

TEST_F(Carousel, PlayMediaOpensThePreviewOnlyWhenThereIsOne) {
    StartAsMainMenu();
    Step();
    game::EpisodeCardView& card = CardOf(boxes->Child(0));
    game::EpisodeItemModel item;
    // A default item has no video path, so the viewer must stay without media after PlayMedia().
    card.UpdateView(item);
    card.PlayMedia();
    Settle(0.3f);
    EXPECT_TRUE(viewerPlayer->MediaPath().empty());
    item.VideoPath = "grey.mp4";
    card.UpdateView(item);
    card.PlayMedia();
    Settle(0.3f);  // the viewer fades in first
    EXPECT_EQ(viewerPlayer->MediaPath(), "grey.mp4");
}

TEST_F(Carousel, TheSoundStaysMutedForPointFourSecondsThenEachCardThatComesToTheCentreIsHeard) {
    carouselSound->SetClip(std::string("sfx/click.wav"));
    StartAsMainMenu();
    Steps(10);  // 0.33 s
    EXPECT_TRUE(carouselSound->Mute());
    Steps(4);
    EXPECT_FALSE(carouselSound->Mute());
    EXPECT_TRUE(carouselSound->OneShots().empty()) << "nothing was swiped yet";
    list->ScrollBy(2);  // two cards pass the centre
    Settle(0.6f);
    EXPECT_EQ(carouselSound->OneShots().size(), 2u);
}

// The bank returns a reference to one object that each fetch overwrites. That is why first shows
// episode 4 after the second call; copy an item to keep it past the next fetch.
TEST_F(Carousel, FetchesRefillOneObject) {
    const game::EpisodeItemModel& first = bank->GetListContent(0);
    const game::EpisodeItemModel& last = bank->GetListContent(3);
    EXPECT_EQ(&first, &last);
    EXPECT_EQ(first.EpisodeId, 4);
    EXPECT_TRUE(first.IsLocked);
    EXPECT_EQ(bank->GetListLength(), 4);
    // With four items the last valid index is 3, so 4 is the first one rejected.
    EXPECT_THROW(bank->GetListContent(4), std::out_of_range);
}

}  // namespace
}  // namespace lobby_test
