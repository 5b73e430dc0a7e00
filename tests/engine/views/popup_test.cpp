#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "ViewsFixture.h"
#include "engine/views/Popup.h"
#include "engine/views/UiView.h"
#include "engine/views/ViewManager.h"
#include "engine/widgets/Button.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// An empty component type used by one test, so Get<Label> can only find the instance placed there.
class Label : public Component {};

class Popups : public ViewsFixture {
protected:
    // A full-canvas popup with three buttons side by side: "A" at x 0..300, "B" at 300..600, "C" at 600..900.
    // It takes presses as soon as it is shown, unless the test asks for the guard.
    Popup& MakePopup(const std::string& name, bool guarded = false) {
        GameObject& go = Panel(root, name + "Panel", {0, 0, 1080, 1920});
        auto& popup = go.AddComponent<Popup>(name);
        if (!guarded) popup.pressGuardSeconds = 0;
        for (int i = 0; i < 3; ++i) {
            GameObject& b = Panel(go, std::string(1, static_cast<char>('A' + i)),
                                  {300.f * static_cast<float>(i), 1000, 300, 200});
            b.AddComponent<Button>();
        }
        return popup;
    }
    static Button& ButtonOf(Popup& popup, const char* name) {
        return *popup.gameObject().Find(name)->GetComponent<Button>();
    }
    void Click(int button) { Tap({300.f * static_cast<float>(button) + 150, 1100}); }

    std::vector<std::string> ran;
};

TEST_F(Popups, ActionsGoToTheButtonsInOrderAndAreReplaced) {
    Popup& popup = MakePopup("Quit");
    Frames();
    popup.Show(false);
    popup.SetActions({[&] { ran.push_back("yes"); }, [&] { ran.push_back("no"); }});
    // The second button goes first, so "no" before "yes" shows that each action is tied to its
    // button.
    Click(1);
    Click(0);
    Click(2);  // no action for the third button
    EXPECT_THAT(ran, ElementsAre("no", "yes"));

    ran.clear();
    popup.SetActions({[&] { ran.push_back("retry"); }});
    Click(0);
    Click(1);
    EXPECT_THAT(ran, ElementsAre("retry")) << "earlier actions are gone";
}

TEST_F(Popups, AnAuthoredButtonListDecidesTheOrder) {
    Popup& popup = MakePopup("Quit");
    // "C" takes the first action and "A" the second, so Click(0), on "A", runs "second" and
    // Click(2), on "C", runs "first". "B" is not listed and does nothing.
    popup.buttons = {&ButtonOf(popup, "C"), &ButtonOf(popup, "A")};
    Frames();
    popup.Show(false);
    popup.SetActions({[&] { ran.push_back("first"); }, [&] { ran.push_back("second"); }});
    Click(0);
    Click(1);
    Click(2);
    EXPECT_THAT(ran, ElementsAre("second", "first"));

    try {
        // Fewer actions than buttons are accepted, but more are refused, since the third would
        // have no button to run it.
        popup.SetActions({[] {}, [] {}, [] {}});
        FAIL() << "three actions for two buttons";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), HasSubstr("'Quit'"));
    }
    ran.clear();
    Click(0);
    EXPECT_THAT(ran, ElementsAre("second")) << "a refused call keeps the old actions";
}

TEST_F(Popups, StartHiddenAndTakeClicksOnlyWhileShown) {
    Popup& popup = MakePopup("Quit");
    // Set before the first frame: the action has to outlive the popup's start and its hidden time,
    // as the click after Show proves.
    popup.SetActions({[&] { ran.push_back("yes"); }});
    Frames();
    EXPECT_FALSE(popup.IsShown());
    EXPECT_FALSE(popup.gameObject().ActiveSelf());
    Click(0);
    EXPECT_THAT(ran, IsEmpty());

    popup.Show();
    EXPECT_TRUE(popup.IsShown());
    EXPECT_EQ(popup.View().CurrentState(), UiView::State::Showing) << "animated by default";
    // 20 frames outlast the fade, so the click meets a fully shown popup.
    Frames(20);
    Click(0);
    EXPECT_THAT(ran, ElementsAre("yes"));

    popup.Hide();
    EXPECT_FALSE(popup.IsShown());
    Click(0);  // during the fade out
    Frames(20);
    EXPECT_FALSE(popup.gameObject().ActiveSelf());
    EXPECT_THAT(ran, ElementsAre("yes"));
}

// The taps that brought a popup up keep coming: none of them may press its buttons. A press runs once the
// popup has appeared and half a second has passed with no refused press in the last 0.75 s.
TEST_F(Popups, APopupRefusesPressesWhileItAppearsAndWhileTapsStream) {
    Popup& popup = MakePopup("Win", true);
    popup.SetActions({[&] { ran.push_back("watch"); }});
    Frames();
    const double shownAt = engine.GetTime().unscaledTime;
    popup.Show();  // fades in over 0.3 s
    struct Case {
        float after;  // seconds since Show
        bool runs;
    };
    // Taps five a second from the show, then a pause and a deliberate press.
    const std::vector<Case> taps = {{0.1f, false}, {0.3f, false}, {0.5f, false}, {0.7f, false},
                                    {0.9f, false}, {1.1f, false}, {1.3f, false}, {2.2f, true}};
    for (const Case& tap : taps) {
        while (engine.GetTime().unscaledTime - shownAt + 1e-4 < tap.after) Frames(1);
        ran.clear();
        Click(0);
        EXPECT_EQ(!ran.empty(), tap.runs) << "a press " << tap.after << " s after the show";
    }

    // Shown again later: guarded afresh.
    popup.Hide(false);
    popup.Show(false);
    ran.clear();
    Click(0);
    EXPECT_THAT(ran, IsEmpty()) << "at once after an instant show";
    EXPECT_FALSE(popup.TakesPresses());
}

TEST_F(Popups, AFailingActionIsLoggedWithThePopupsName) {
    Popup& popup = MakePopup("Quit");
    Frames();
    popup.Show(false);
    // The exception must be caught somewhere below Click, or it would end the test. The "no" from
    // the second button shows that clicks still work afterwards.
    popup.SetActions({[] { throw std::runtime_error("disk full"); }, [&] { ran.push_back("no"); }});
    Click(0);
    Click(1);
    EXPECT_EQ(logSink->Find(LogLevel::Exception, "disk full").size(), 1u);
    EXPECT_TRUE(logSink->Contains("'Quit'"));
    EXPECT_THAT(ran, ElementsAre("no"));
}

TEST_F(Popups, TheManagerFindsPopupsByNameAndAbsenceIsQuiet) {
    auto& manager = root.AddComponent<ViewManager>();
    Popup& quit = MakePopup("Quit");
    // A popup on an inactive object is found, and starts hidden, all the same.
    GameObject& parked = root.CreateChild("Parked");
    parked.SetActive(false);
    auto& rate = parked.AddComponent<Popup>("Rate");
    Frames();

    EXPECT_EQ(manager.GetPopup("Quit"), &quit);
    EXPECT_EQ(manager.GetPopup("Rate"), &rate);
    EXPECT_FALSE(rate.IsShown());
    EXPECT_EQ(manager.GetPopup("Missing"), nullptr);
    EXPECT_THAT(logSink->Entries(), IsEmpty());

    // No frame runs before the lookup, so GetPopup has to find popups made after the manager
    // started.
    Popup& late = MakePopup("Late");
    EXPECT_EQ(manager.GetPopup("Late"), &late);
}

TEST_F(Popups, GetFindsComponentsOnThePopupOrBelowIncludingInactiveOnes) {
    Popup& popup = MakePopup("Quit");
    GameObject& title = popup.gameObject().CreateChild("Title");
    auto& label = title.AddComponent<Label>();
    Frames();
    // The popup has hidden itself by now, so a search that skipped inactive objects would miss the
    // label and the buttons.
    ASSERT_FALSE(popup.gameObject().ActiveInHierarchy());
    EXPECT_EQ(popup.Get<Label>(), &label);
    // Three buttons match, and the first in child order is returned.
    EXPECT_EQ(popup.Get<Button>(), &ButtonOf(popup, "A"));
    EXPECT_EQ(popup.Get<Popup>(), &popup);
    EXPECT_EQ(popup.Get<ViewManager>(), nullptr);
}

}  // namespace
}  // namespace engine
