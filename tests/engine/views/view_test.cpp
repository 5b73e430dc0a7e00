/*
 * Tests the states of a view and the manager that drives views. A view goes from hidden through
 * showing to shown and back, at once or by a fade, and raises one event where a change starts and
 * another where it ends. The fixture writes these events into one journal, so their exact order
 * can be compared with the view's alpha, activity and input flags. A new call during a fade takes
 * over from it. Manager tests look views up by category and name, and frames have to run for start
 * states to be applied and fades to advance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ViewsFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/views/UiView.h"
#include "engine/views/ViewManager.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Views : public ViewsFixture {
protected:
    // The fade test checks that the fade is still going after 17 frames and over after the 18th.
    // Tests that only need it finished may run two frames more.
    static constexpr int kFadeFrames = 18;  // 0.3 s at 60 frames a second

    UiView& MakeView(const std::string& objectName, std::string category, std::string name, bool startVisible,
                     GameObject* parent = nullptr) {
        // Without a parent the view goes under root; one is passed only to nest views.
        GameObject& go = Panel(parent ? *parent : root, objectName, {0, 0, 1080, 1920});
        auto& view = go.AddComponent<UiView>(std::move(category), std::move(name), startVisible);
        // Attached before the first frame, so an event raised while the start state is applied
        // would reach the journal as well.
        Listen(view);
        return view;
    }
    // The entries do not say which view raised them. With several views in a test, the journal
    // shows only the combined order.
    void Listen(UiView& view) {
        view.ShowStarted().Add([this] { journal.push_back("show-started"); });
        view.BecameVisible().Add([this] { journal.push_back("became-visible"); });
        view.HideStarted().Add([this] { journal.push_back("hide-started"); });
        view.Hidden().Add([this] { journal.push_back("hidden"); });
    }
    // Both flags have to be set, so a false result means that at least one is off, without telling
    // which.
    static bool TakesInput(UiView& view) { return view.Group().blocksRaycasts && view.Group().interactable; }

    std::vector<std::string> journal;
};

TEST_F(Views, InstantShowAndHideHappenAtOnceWithBothEvents) {
    UiView& view = MakeView("Chapter", "Lobby", "Chapter", false);
    Frames();
    EXPECT_FALSE(view.gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(view.Group().alpha, 0);
    EXPECT_FALSE(view.IsVisible());
    EXPECT_THAT(journal, IsEmpty()) << "the start state raises nothing";

    // No frame runs between this call and the checks, so an instant show has to complete, with
    // both events, before Show returns.
    view.Show(false);
    EXPECT_THAT(journal, ElementsAre("show-started", "became-visible"));
    EXPECT_TRUE(view.gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(view.Group().alpha, 1);
    EXPECT_TRUE(view.IsVisible());
    EXPECT_TRUE(TakesInput(view));

    journal.clear();
    view.Hide(false);
    EXPECT_THAT(journal, ElementsAre("hide-started", "hidden"));
    EXPECT_FALSE(view.gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(view.Group().alpha, 0);
    EXPECT_FALSE(view.IsVisible());
    EXPECT_FALSE(TakesInput(view));
}

TEST_F(Views, AnimatedShowAndHideFadeForThreeTenthsOfASecond) {
    UiView& view = MakeView("Chapter", "Lobby", "Chapter", false);
    Frames();

    view.Show(true);
    EXPECT_THAT(journal, ElementsAre("show-started"));
    EXPECT_TRUE(view.gameObject().ActiveSelf()) << "active from the start of the show";
    EXPECT_TRUE(view.IsVisible());
    EXPECT_EQ(view.CurrentState(), UiView::State::Showing);
    // One frame short of the end. The bounds for alpha, above 0.5 and below 1, leave the exact
    // curve of the fade open.
    Frames(kFadeFrames - 1);
    EXPECT_THAT(journal, ElementsAre("show-started"));
    EXPECT_GT(view.Group().alpha, 0.5f);
    EXPECT_LT(view.Group().alpha, 1);
    Frames();
    EXPECT_THAT(journal, ElementsAre("show-started", "became-visible"));
    EXPECT_FLOAT_EQ(view.Group().alpha, 1);
    EXPECT_EQ(view.CurrentState(), UiView::State::Shown);

    journal.clear();
    view.Hide(true);
    EXPECT_THAT(journal, ElementsAre("hide-started"));
    EXPECT_FALSE(view.IsVisible()) << "fading out counts as not visible";
    EXPECT_FALSE(TakesInput(view)) << "a fading-out view takes no input";
    // The object has to stay active up to the last frame, since deactivating it earlier would cut
    // the fade off.
    Frames(kFadeFrames - 1);
    EXPECT_TRUE(view.gameObject().ActiveSelf()) << "still drawn while fading";
    EXPECT_GT(view.Group().alpha, 0);
    Frames();
    EXPECT_THAT(journal, ElementsAre("hide-started", "hidden"));
    EXPECT_FALSE(view.gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(view.Group().alpha, 0);
}

TEST_F(Views, AShowDuringAHideTakesOverFromWhereTheFadeWas) {
    UiView& view = MakeView("Chapter", "Lobby", "Chapter", true);
    Frames();
    view.Hide(true);
    // 6 of 18 frames is a third of the fade; the value kept below need only lie strictly between 0
    // and 1.
    Frames(6);
    const float halfway = view.Group().alpha;
    ASSERT_GT(halfway, 0);
    ASSERT_LT(halfway, 1);

    view.Show(true);
    EXPECT_FLOAT_EQ(view.Group().alpha, halfway) << "no jump: the hide is stopped, not finished";
    EXPECT_TRUE(TakesInput(view));
    // Longer than a full fade, so the show has ended whether or not it is shortened for the part
    // already covered. The journal has no "hidden" after "hide-started", because that hide was cut
    // short.
    Frames(kFadeFrames + 2);
    EXPECT_THAT(journal, ElementsAre("hide-started", "show-started", "became-visible"));
    EXPECT_TRUE(view.gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(view.Group().alpha, 1);

    // And the other way round: the show never completes.
    journal.clear();
    // The instant hide gives a known starting point and accounts for the first two entries
    // expected below. The show that follows is cut short after 3 frames, so its "show-started" has
    // no "became-visible" after it.
    view.Hide(false);
    view.Show(true);
    Frames(3);
    view.Hide(true);
    Frames(kFadeFrames + 2);
    EXPECT_THAT(journal, ElementsAre("hide-started", "hidden", "show-started", "hide-started", "hidden"));
    EXPECT_FALSE(view.gameObject().ActiveSelf());
}

TEST_F(Views, RepeatedCallsChangeNothingButAnInstantCallFinishesAFade) {
    UiView& view = MakeView("Chapter", "Lobby", "Chapter", true);
    Frames();
    // The view is already shown, so neither the animated nor the instant form may raise an event.
    view.Show(true);
    view.Show(false);
    EXPECT_THAT(journal, IsEmpty());

    view.Hide(true);
    Frames(3);
    // A second animated hide leaves the running fade alone and adds no event. The instant one then
    // ends the fade on the spot and adds only "hidden", as the start was already reported.
    view.Hide(true);
    view.Hide(false);
    EXPECT_THAT(journal, ElementsAre("hide-started", "hidden"));
    // The old fade had 15 of its 18 frames left, so it would have reached its end in this time had
    // it kept running.
    Frames(kFadeFrames);
    EXPECT_THAT(journal, ElementsAre("hide-started", "hidden")) << "the stopped fade must not end again";
}

TEST_F(Views, AHandlerThatHidesOnShowStartedStopsTheShow) {
    UiView& view = MakeView("Chapter", "Lobby", "Chapter", false);
    Frames();
    // Added after the journal's own handler, so "show-started" is written before this hide adds
    // its two entries. Once the handlers return, Show has to notice that the view was hidden and
    // stop, or it would raise "became-visible" for an inactive object.
    view.ShowStarted().Add([&] { view.Hide(false); });
    view.Show(false);
    EXPECT_THAT(journal, ElementsAre("show-started", "hide-started", "hidden"));
    EXPECT_FALSE(view.gameObject().ActiveSelf());
}

TEST_F(Views, OnlyAShownOrShowingViewCatchesPointers) {
    // Made first, so that the view, a later sibling, lies on top of it. It also gives the raycast
    // something to hit when the view lets pointers through, as hitName dereferences the result
    // unchecked.
    Panel(root, "Backdrop", {0, 0, 1080, 1920});
    UiView& view = MakeView("Chapter", "Lobby", "Chapter", true);
    Frames();
    auto hitName = [&] { return events.Raycast({500, 500})->object->Name(); };
    EXPECT_EQ(hitName(), "Chapter");
    // No frame runs between these calls and the raycasts, so the change in input has to take
    // effect at the call, not when a fade ends.
    view.Hide(true);
    EXPECT_EQ(hitName(), "Backdrop") << "pointers go through a view that is fading out";
    view.Show(true);
    EXPECT_EQ(hitName(), "Chapter");
    view.Hide(false);
    EXPECT_EQ(hitName(), "Backdrop");
}

TEST_F(Views, StartVisibleDecidesTheStateWhenTheSceneStarts) {
    root.AddComponent<ViewManager>();
    UiView& hidden = MakeView("Hidden", "Lobby", "Hidden", false);
    UiView& shown = MakeView("Shown", "Lobby", "Shown", true);
    // On an object that starts inactive its own Start never runs: the manager settles it.
    GameObject& parked = root.CreateChild("Parked");
    parked.SetActive(false);
    // Made without Listen, so the empty journal at the end speaks only for the other two views.
    auto& wakes = parked.AddComponent<UiView>("Lobby", "Parked", true);
    // Neither 0 nor 1, so the alpha of 1 checked below has to come from the start state being
    // applied.
    wakes.Group().alpha = 0.25f;
    EXPECT_FALSE(hidden.IsVisible()) << "reports its start state before the scene starts";

    Frames();
    EXPECT_FALSE(hidden.gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(hidden.Group().alpha, 0);
    EXPECT_TRUE(shown.gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(shown.Group().alpha, 1);
    // Starting visible overrides the SetActive(false) above: the object itself is activated, not
    // just the alpha set.
    EXPECT_TRUE(parked.ActiveSelf());
    EXPECT_FLOAT_EQ(wakes.Group().alpha, 1);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(Views, TheManagerDrivesViewsByCategoryAndName) {
    auto& manager = root.AddComponent<ViewManager>();
    UiView& chapter = MakeView("Chapter", "Lobby", "Chapter", false);
    // A second view in the same category shows that the name counts too: showing "Chapter" must
    // leave this one hidden.
    MakeView("Options", "Lobby", "Options", false);
    Frames();

    EXPECT_EQ(manager.GetView("Lobby", "Chapter"), &chapter);
    manager.Show("Lobby", "Chapter", false);
    EXPECT_TRUE(manager.IsVisible("Lobby", "Chapter"));
    EXPECT_FALSE(manager.IsVisible("Lobby", "Options"));
    // With no frame after it the fade cannot end. IsVisible is false already, yet the journal has
    // no "hidden".
    manager.Hide("Lobby", "Chapter", true);
    EXPECT_FALSE(manager.IsVisible("Lobby", "Chapter"));
    EXPECT_THAT(journal, ElementsAre("show-started", "became-visible", "hide-started"));

    // A view made after the start is found as well.
    UiView& late = MakeView("Late", "Game", "Pause", false);
    // The key is "Game" and "Pause"; the object's own name, "Late", plays no part in it.
    manager.Show("Game", "Pause", false);
    EXPECT_TRUE(late.IsVisible());
    EXPECT_THAT(logSink->Find(LogLevel::Error), IsEmpty());
}

TEST_F(Views, UnknownViewsAreLoggedOnceAndChangeNothing) {
    auto& manager = root.AddComponent<ViewManager>();
    UiView& chapter = MakeView("Chapter", "Lobby", "Chapter", true);
    Frames();

    manager.Show("Lobby", "Nope", true);
    // The call before has a known category with an unknown name, this one a known name in an
    // unknown category. Both parts have to match, and "Chapter" in "Lobby" must stay visible.
    manager.Hide("Nowhere", "Chapter", false);
    EXPECT_EQ(logSink->Find(LogLevel::Error, "'Lobby/Nope'").size(), 1u);
    EXPECT_EQ(logSink->Find(LogLevel::Error, "'Nowhere/Chapter'").size(), 1u);
    EXPECT_EQ(logSink->Find(LogLevel::Error).size(), 2u);
    EXPECT_FALSE(manager.IsVisible("Lobby", "Nope"));
    EXPECT_EQ(manager.GetView("Lobby", "Nope"), nullptr);
    EXPECT_TRUE(chapter.IsVisible());
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(logSink->Find(LogLevel::Error).size(), 2u) << "IsVisible and GetView do not log";
}

TEST_F(Views, TheManagerSeesOnlyItsOwnSceneAndWarnsAboutDuplicates) {
    auto& manager = root.AddComponent<ViewManager>();
    UiView& first = MakeView("First", "Lobby", "Chapter", true);
    MakeView("Second", "Lobby", "Chapter", true);
    // Same category, but in another scene than the manager, which sits under root. GetView must
    // therefore return null for it.
    GameObject& other = engine.ProjectScene().CreateObject("Overlay");
    other.AddComponent<UiView>("Lobby", "Overlay", true);
    Frames();

    // Of two views with the same key the first one is kept. The warning names the objects, which
    // is why these are called "First" and "Second" while the views share a name.
    EXPECT_EQ(manager.GetView("Lobby", "Chapter"), &first);
    EXPECT_EQ(logSink->Find(LogLevel::Warning, "'First' and 'Second'").size(), 1u);
    EXPECT_EQ(manager.GetView("Lobby", "Overlay"), nullptr);
    manager.Rescan();
    EXPECT_EQ(logSink->Find(LogLevel::Warning).size(), 1u) << "a known duplicate is not reported again";
}

TEST_F(Views, DestroyedViewsAreNotReturned) {
    auto& manager = root.AddComponent<ViewManager>();
    UiView& chapter = MakeView("Chapter", "Lobby", "Chapter", true);
    Frames();
    ASSERT_EQ(manager.GetView("Lobby", "Chapter"), &chapter);
    // The lookup comes once before a frame and once after it, so a view must drop out as soon as
    // Destroy is called and stay out.
    engine.Destroy(chapter.gameObject());
    EXPECT_EQ(manager.GetView("Lobby", "Chapter"), nullptr);
    Frames();
    EXPECT_EQ(manager.GetView("Lobby", "Chapter"), nullptr);
}

TEST_F(Views, FindLocatesTheNearestViewAndTheActiveManager) {
    EXPECT_EQ(ViewManager::Find(engine), nullptr);
    auto& manager = root.AddComponent<ViewManager>();
    EXPECT_EQ(ViewManager::Find(engine), &manager);

    UiView& outer = MakeView("Outer", "", "", true);
    // Nested so that the label has two views above it, of which the nearer must win.
    UiView& inner = MakeView("Inner", "", "", true, &outer.gameObject());
    GameObject& label = inner.gameObject().CreateChild("Label");
    GameObject& plain = outer.gameObject().CreateChild("Plain");
    EXPECT_EQ(UiView::FindAbove(label), &inner);
    // The search begins at the object itself, so a view's own object yields that view and not the
    // outer one.
    EXPECT_EQ(UiView::FindAbove(inner.gameObject()), &inner);
    EXPECT_EQ(UiView::FindAbove(plain), &outer);
    EXPECT_EQ(UiView::FindAbove(root), nullptr);
}

}  // namespace
}  // namespace engine
