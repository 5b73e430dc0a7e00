/*
 * Checks how buttons and toggles react to taps, blocked states and tinting. Each fixture builds
 * one widget on the shared root and records its events from the constructor on; tests then send
 * pointer input, run frames and compare the events, the widget's state and its graphic's colour. A
 * widget counts as interactable when its own flag is on and no canvas group above blocks it, and
 * the tint shown is the graphic's own colour multiplied by the colour of the current state.
 */
#include <gtest/gtest.h>

#include <functional>

#include "WidgetFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"

namespace engine {
namespace {

void ExpectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-5);
    EXPECT_NEAR(got.g, want.g, 1e-5);
    EXPECT_NEAR(got.b, want.b, 1e-5);
    EXPECT_NEAR(got.a, want.a, 1e-5);
}

class ButtonTest : public WidgetFixture {
protected:
    ButtonTest() {
        button.OnClick().Add([this] { ++clicks; });
        Frames();
    }
    Button& button = MakeButton(root, "Play", {100, 100, 300, 150});
    int clicks = 0;
    const Vec2 inside{250, 175};
};

TEST_F(ButtonTest, TapRaisesOnClickOnceAndMissesDoNot) {
    Tap(inside);
    EXPECT_EQ(clicks, 1);
    Tap({600, 175});
    Drag(inside, {250, 600});  // slid off: not a click
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NotInteractableButtonIgnoresTaps) {
    struct Case {
        const char* what;
        std::function<void()> makeBlocked;
    };
    const Case cases[] = {
        {"flag off", [this] { button.interactable = false; }},
        {"group above not interactable", [this] { root.AddComponent<CanvasGroup>().interactable = false; }},
        {"component disabled", [this] { button.SetEnabled(false); }},
    };
    // Each case switches off one thing; all three are switched back on afterwards, so a later case
    // tests its own block alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.makeBlocked();
        Tap(inside);
        EXPECT_EQ(clicks, 0);
        // Undo for the next case.
        button.interactable = true;
        button.SetEnabled(true);
        // The group exists only once the second case has added it, and it stays on the root for
        // the rest of the test.
        if (auto* group = root.GetComponent<CanvasGroup>()) group->interactable = true;
    }
    // Shows that the blocks above, not a badly aimed tap, kept the count at 0.
    Tap(inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickArrivingAfterInteractableWentOffDoesNothing) {
    Press(inside);
    // The press was accepted, so it is the click on release that has to check the flag again.
    button.interactable = false;
    Release(inside);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, GroupIgnoringItsParentsKeepsTheButtonInteractable) {
    root.AddComponent<CanvasGroup>().interactable = false;
    GameObject& panel = root.CreateChild("Panel");
    // Filling the root keeps the panel's coordinates equal to the root's, so the tap at (250, 675)
    // hits the centre of the inner button.
    panel.Rect().StretchToParent();
    panel.AddComponent<CanvasGroup>().ignoreParentGroups = true;
    Button& inner = MakeButton(panel, "Inner", {100, 600, 300, 150});
    int innerClicks = 0;
    inner.OnClick().Add([&] { ++innerClicks; });
    Frames();
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_TRUE(inner.IsInteractable());
    Tap({250, 675});
    EXPECT_EQ(innerClicks, 1);
}

TEST_F(ButtonTest, TintMultipliesTheGraphicsOwnColourByState) {
    Image& image = *button.gameObject().GetComponent<Image>();
    const Color own{0.5f, 1, 1, 1};
    image.color = own;
    button.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button.disabledColor = {1, 1, 1, 0.25f};
    Frames();
    ExpectColor(image.color, own);

    events.PointerDown(0, inside);
    Frames();
    EXPECT_EQ(button.CurrentState(), Selectable::State::Pressed);
    // Own colour times pressed colour, channel by channel: 0.5 * 0.5 = 0.25 for red, 1 * 0.5 for
    // green and blue.
    ExpectColor(image.color, {0.25f, 0.5f, 0.5f, 1});
    Release(inside);
    ExpectColor(image.color, own);

    // Disabling shows in the same frame, before drawing.
    button.interactable = false;
    Frames();
    ExpectColor(image.color, {0.5f, 1, 1, 0.25f});
    button.interactable = true;
    auto& group = root.AddComponent<CanvasGroup>();
    group.interactable = false;
    Frames();
    EXPECT_EQ(button.CurrentState(), Selectable::State::Disabled);
    ExpectColor(image.color, {0.5f, 1, 1, 0.25f});
    group.interactable = true;

    // Its owner recolours it: that becomes its own colour.
    image.color = Color::Hex(0x00ff00);
    Frames();
    ExpectColor(image.color, Color::Hex(0x00ff00));
    button.interactable = false;
    Frames();
    // The tint applies to the new green, not to the colour set at the start: only alpha drops, 1 *
    // 0.25.
    ExpectColor(image.color, Color::Hex(0x00ff00).WithAlpha(0.25f));
    // A disabled component hands the colour back untinted.
    button.SetEnabled(false);
    // No frame runs in between: the colour has to be restored by SetEnabled itself.
    ExpectColor(image.color, Color::Hex(0x00ff00));
}

TEST_F(ButtonTest, TargetGraphicElsewhereIsTintedAndTheOldOneRestored) {
    Image& own = *button.gameObject().GetComponent<Image>();
    GameObject& icon = Box(button.gameObject(), "Icon", {10, 10, 50, 50});
    Image& iconImage = *icon.GetComponent<Image>();
    iconImage.color = Color::Hex(0xff0000);
    button.interactable = false;
    Frames();
    EXPECT_FLOAT_EQ(own.color.a, button.disabledColor.a);

    button.targetGraphic = &iconImage;
    Frames();
    ExpectColor(own.color, widget_colors::kButton);
    // Pure red times the default disabled colour: 1 * 0.78 for red, 1 * 0.5 for alpha.
    ExpectColor(iconImage.color, {0.78f, 0, 0, 0.5f});

    // The graphic going away is no problem.
    engine.Destroy(icon);
    Frames(2);
    // With the target destroyed, the button falls back to the image on its own object.
    EXPECT_EQ(button.TargetGraphic(), &own);
    EXPECT_TRUE(logSink->Find(LogLevel::Exception).empty());
}

TEST_F(ButtonTest, PressedOnlyWhileAPointerIsDownOnIt) {
    Press(inside, 1);
    Press({600, 600}, 2);  // a second finger elsewhere
    EXPECT_TRUE(button.IsPressed());
    Release({600, 600}, 2);
    EXPECT_TRUE(button.IsPressed());
    Release({250, 900}, 1);  // released away from it
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicks, 0);

    // Deactivated while held: the release never reaches it, so the press must not stick.
    Press(inside);
    button.gameObject().SetActive(false);
    Release(inside);
    button.gameObject().SetActive(true);
    EXPECT_FALSE(button.IsPressed());
}

class ToggleTest : public WidgetFixture {
protected:
    ToggleTest() {
        toggle.OnValueChanged().Add([this](bool on) { changes.push_back(on); });
        Frames();
    }
    Graphic& Checkmark() { return *toggle.graphic.Get(); }

    Toggle& toggle = MakeToggle(root, "Sound", {100, 100, 100, 100});
    std::vector<bool> changes;
};

TEST_F(ToggleTest, SetWithoutNotifyIsSilentAndTheCheckmarkFollows) {
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(Checkmark().Enabled());
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(Checkmark().Enabled());
    EXPECT_TRUE(changes.empty());

    toggle.SetIsOn(true);  // no change, no event
    toggle.SetIsOn(false);
    // Holds one entry: setting true again raised nothing, and the earlier silent change was never
    // recorded.
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_FALSE(Checkmark().Enabled());

    // Shown exactly when on, even if someone else switches the checkmark.
    Checkmark().SetEnabled(true);
    // The toggle puts the checkmark right during the frame, as no call on the toggle itself
    // happens here.
    Frames();
    EXPECT_FALSE(Checkmark().Enabled());
}

TEST_F(ToggleTest, TapFlipsAndNotifiesUnlessNotInteractable) {
    Tap({150, 150});
    Tap({150, 150});
    Tap({150, 150});
    // Starting from off, three taps end on.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(Checkmark().Enabled());

    toggle.interactable = false;
    Tap({150, 150});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(changes.size(), 3u);
}

}  // namespace
}  // namespace engine
