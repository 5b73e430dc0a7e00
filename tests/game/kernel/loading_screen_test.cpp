/*
 * Checks the overlay that covers the screen during loading: it appears at once, goes away at once
 * or by a fade, and can hold a failure message. The fixture builds the object by hand in a quiet
 * engine, and time moves only when a test steps frames of 1/60 s. The fade is judged from outside,
 * by the canvas group's alpha and by whether the object is active.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "game/UI/LoadingScreen/SimpleLoadingScreen.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

class Overlay : public ::testing::Test {
protected:
    Overlay() {
        auto& go = engine.ProjectScene().CreateObject("LoadingScreen");
        group = &go.AddComponent<engine::CanvasGroup>();
        // Set before Initialize, so the first test can tell whether Initialize or Show switches it
        // on.
        group->interactable = false;
        error = &go.CreateChild("Error").AddComponent<engine::Text>();
        screen = &go.AddComponent<SimpleLoadingScreen>();
        screen->_errorText = error;
        screen->Initialize();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    engine::Engine engine{engine::test::QuietConfig()};
    engine::CanvasGroup* group = nullptr;
    engine::Text* error = nullptr;
    SimpleLoadingScreen* screen = nullptr;
};

TEST_F(Overlay, StartsHiddenAndShowsAtOnce) {
    EXPECT_FALSE(screen->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0);
    screen->Show(false);
    EXPECT_TRUE(screen->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FALSE(group->interactable) << "the template's flags are left alone";
}

TEST_F(Overlay, FadeKeepsItActiveForItsDurationThenHides) {
    screen->Show(true);
    screen->Hide(false);
    // 29/60 s is about 0.483 s, just short of the fade's end, so alpha must lie strictly between 0
    // and 1.
    Frames(29);
    EXPECT_TRUE(screen->gameObject().ActiveSelf());
    EXPECT_GT(group->alpha, 0);
    EXPECT_LT(group->alpha, 1);
    Frames(1);  // 0.5 s
    EXPECT_FALSE(screen->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(Overlay, ShowDuringAFadeCoversUntilTheNextHide) {
    screen->Show(true);
    screen->Hide(false);
    Frames(10);
    screen->Show(false);
    // One second is twice the fade's length: a fade that Show had not cancelled would have hidden
    // the object by now.
    Frames(60);
    EXPECT_TRUE(screen->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(group->alpha, 1);
    screen->Hide(true);
    EXPECT_FALSE(screen->gameObject().ActiveSelf());
}

TEST_F(Overlay, FailureStaysUpWithItsReasonUntilALaterShowClearsIt) {
    screen->Show(true);
    screen->Hide(false);
    Frames(10);
    screen->ShowFailure("The game cannot start:\nno scene 'Nowhere'");
    Frames(60);
    EXPECT_TRUE(screen->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(group->alpha, 1) << "the fade that was running is gone";
    EXPECT_EQ(error->text, "The game cannot start:\nno scene 'Nowhere'");

    screen->Show(false);
    EXPECT_EQ(error->text, "");
}

}  // namespace
}  // namespace game
