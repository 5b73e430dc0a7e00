/*
 * Builds the lobby's settings sheet, its episode view and its three popups, and enters each of
 * them in the back-key list. Settings and episode take the same path: make the view, fill the
 * panel's links, leave a pointer in parts and add the entry. The popups share one helper, which
 * also picks the button that the back key stands for. BuildPopups ends by putting the main menu
 * ahead of the other entries, so parts.menuPanel and parts.backKey must be set before it runs.
 */
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/views/Popup.h"
#include "engine/views/UiView.h"
#include "engine/views/ViewManager.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/WidgetFactory.h"
#include "game/Scenes/LobbyLayout.h"
#include "game/Scenes/LobbyScene.h"
#include "game/Scenes/SceneKit.h"
#include "game/UI/Mediators/MainMenuMediator.h"
#include "game/UI/Panels/EpisodePanel.h"
#include "game/UI/Panels/LobbySettingsPanel.h"
#include "game/UI/Panels/MainMenuPanel.h"
#include "game/UI/Popups/PopupFrame.h"
#include "game/UI/SettingsScreen/SliderWithLabel.h"
#include "game/Vibration/VibrationController.h"

namespace game::LobbyScene {

namespace {

constexpr float kSheetLeft = 60;
constexpr float kSheetWidth = 960;
constexpr float kRowLeft = 72;
// 960 - 144 = 816, so rows keep the 72 units of kRowLeft on the right side as well.
constexpr float kRowWidth = kSheetWidth - 144;

// The view's dark layer: it takes the touches meant for what lies below.
void Backdrop(engine::GameObject& parent, engine::Rect rect) {
    SceneKit::Place(parent, "Backdrop", rect).AddComponent<engine::Image>().color = SceneKit::kBackdrop;
}

engine::Toggle& VibrationRow(engine::GameObject& sheet, float top) {
    engine::GameObject& row = SceneKit::Place(sheet, "Vibration", {kRowLeft, top, kRowWidth, 88});
    // The caption ends at 816 - 180 = 636 and the toggle starts at 656, which keeps 20 units
    // between them.
    engine::Text& caption = SceneKit::Label(row, "Caption", "Vibration", {0, 0, kRowWidth - 180, 88}, 36);
    caption.alignment = engine::TextAlignment::MiddleLeft;
    engine::Toggle& toggle = engine::MakeToggle(row, "ToggleVibration", {kRowWidth - 160, 0, 160, 88});
    engine::Image& off = *toggle.gameObject().GetComponent<engine::Image>();
    off.sprite = "pictures/ui/toggle-off.png";
    // White leaves the sprite in its own colours; the same goes for the mark below.
    off.color = engine::Color::White();
    // Child 0 is taken to be the mark that MakeToggle creates. Stretched over the toggle, its "on"
    // picture covers the "off" one whenever the mark is shown.
    engine::GameObject& mark = toggle.gameObject().Child(0);
    mark.Rect().StretchToParent();
    auto* on = mark.GetComponent<engine::Image>();
    on->sprite = "pictures/ui/toggle-on.png";
    on->color = engine::Color::White();
    return toggle;
}

// A popup: the centred panel (the popup's own object, so it grows as one), over a backdrop that reaches
// past the canvas at any scale, with a header, a body line and one primary button named "Button" (or
// `second` beside it, a secondary button named "Stay" first, when given).
engine::Popup& Popup(engine::GameObject& canvas, Parts& parts, const std::string& name,
                     const std::string& header, const std::string& body, const std::string& action,
                     engine::Color headerColour, AudioKey sound = AudioKey::Popup,
                     const char* second = nullptr) {
    constexpr float width = 860;
    constexpr float height = 600;
    engine::GameObject& popup = canvas.CreateChild(name);
    popup.Rect().SetSize({width, height});
    // In the popup's own coordinates: 3260 by 3800 units around the panel, against a canvas of
    // 1080 by 1920. It is made first, so the panel and the texts are drawn over it.
    Backdrop(popup, {-1200, -1600, width + 2400, height + 3200});
    SceneKit::Panel(popup, "Panel", {0, 0, width, height});
    engine::Text& title = SceneKit::Label(popup, "Header", header, {48, 64, width - 96, 80}, 56, true);
    title.color = headerColour;
    engine::Text& text = SceneKit::Label(popup, "Body", body, {72, 170, width - 144, 200}, 36);
    text.color = SceneKit::kTextDim;
    // 600 - 72 - 120 = 408, which is 38 units below the end of the body text at 370.
    constexpr float top = height - 72 - 120;
    auto& component = popup.AddComponent<engine::Popup>(name);
    // The button handed to the back-key entry: the only one there is or, with two, the secondary
    // one, so that the back key does not trigger the main action.
    engine::Button* back = nullptr;
    if (second == nullptr) {
        back = &SceneKit::TextButton(popup, "Button", action, {110, top, width - 220, 120});
        component.buttons = {back};
    } else {
        back = &SceneKit::TextButton(popup, "Stay", second, {72, top, 340, 120}, false);
        // The two 340-unit buttons start at 72 and 860 - 72 - 340 = 448, 36 units apart.
        engine::Button& main =
            SceneKit::TextButton(popup, "Button", action, {width - 72 - 340, top, 340, 120});
        // The order counts: BuildPopups passes its actions in this order, the secondary button
        // first.
        component.buttons = {back, &main};
    }
    auto& frame = popup.AddComponent<PopupFrame>();
    frame._panel = &popup;
    frame.openSound = sound;
    parts.backKey->entries.push_back({&component.View(), back, {}});
    return component;
}

}  // namespace

void BuildSettings(engine::GameObject& canvas, Parts& parts) {
    engine::GameObject& view = View(canvas, "Settings");
    Backdrop(view, {0, 0, 1080, 1920});
    // With 520 units above it and a height of 880, the sheet leaves 1920 - 1400 = 520 below, so it
    // is centred.
    engine::GameObject& sheet =
        SceneKit::Panel(view, "Sheet", {kSheetLeft, 520, kSheetWidth, 880}).gameObject();
    SceneKit::Label(sheet, "Header", "Settings", {0, 56, kSheetWidth, 80}, 56, true);
    auto& panel = view.AddComponent<LobbySettingsPanel>();
    // Rows are placed by hand in the sheet's coordinates, at 200, 400 and 620; the last one ends
    // at 708 of 880.
    panel._mainMusic = SceneKit::SliderRow(sheet, "Music", "SliderMusic", {kRowLeft, 200}, kRowWidth);
    panel._soundFX = SceneKit::SliderRow(sheet, "SFX", "SliderSFX", {kRowLeft, 400}, kRowWidth);
    engine::Toggle& toggle = VibrationRow(sheet, 620);
    panel._btnBack =
        SceneKit::IconButton(sheet, "SettingsBack", "pictures/ui/icon-close.png", {kSheetWidth - 144, 32});
    // Copied from parts at this point, so the swipe sound has to be set there before the settings
    // are built.
    panel.swipeSound = parts.swipeSound;

    // On the canvas, not on the hidden view, so the stored state is settled as the scene starts.
    canvas.CreateChild("Vibration").AddComponent<VibrationController>().vibrationToggle = &toggle;
    parts.settingsPanel = &panel;
    parts.backKey->entries.push_back({view.GetComponent<engine::UiView>(), panel._btnBack, {}});
}

void BuildEpisode(engine::GameObject& canvas, Parts& parts) {
    engine::GameObject& view = View(canvas, "Episode");
    // A full background of its own, where the settings view has only a dark layer over the scene.
    view.AddComponent<engine::Image>().color = SceneKit::kNight;
    SceneKit::Label(view, "Header", "Episode", {0, 200, 1080, 100}, 72, true);
    auto& panel = view.AddComponent<EpisodePanel>();
    panel._btnBack = SceneKit::IconButton(view, "EpisodeBack", "pictures/ui/icon-back.png", {24, 60});
    panel._btnSettings =
        SceneKit::IconButton(view, "EpisodeSettings", "pictures/ui/icon-settings.png", {936, 60});
    panel._btnChapter = SceneKit::TextButton(view, "EpisodeChapter", "Chapters", {220, 1420, 640, 120});
    parts.episodePanel = &panel;
    parts.backKey->entries.push_back({view.GetComponent<engine::UiView>(), panel._btnBack, {}});
}

void BuildPopups(engine::GameObject& canvas, Parts& parts) {
    // The first two popups get no actions here and their references are dropped; only the quit
    // popup is wired up in this function.
    Popup(canvas, parts, "PopupChapterEnd", "Chapter complete",
          "Every area of this chapter is done. A new chapter is waiting.", "Next chapter",
          SceneKit::kTextColor);
    Popup(canvas, parts, "PopupEpisodeEnd", "Episode complete",
          "You have finished every chapter. Play it again from the start.", "Start again", SceneKit::kGold);

    // The back key on the main menu asks first, as phone games do; closing the window quits at once.
    engine::Popup& quit = Popup(canvas, parts, "PopupQuit", "Leave the game?", "Your progress is saved.",
                                "Quit", SceneKit::kTextColor, AudioKey::Popup, "Stay");
    // The callback is kept in the back-key list, so it holds a Link and not a bare reference; if
    // Get returns null, it does nothing.
    engine::Link<engine::Popup> asked(quit);
    const auto ask = [asked] {
        engine::Popup* popup = asked.Get();
        // A further call while the question is already on screen changes nothing.
        if (popup == nullptr || popup->IsShown()) return;
        engine::Engine& engine = popup->engine();
        // One action for each button, in the order of the popup's buttons: none for "Stay",
        // quitting for "Button". They are set anew each time, before the popup is shown.
        popup->SetActions({{}, [&engine] { engine.Quit(); }});
        popup->Show();
    };
    // First in drawing order: every other view and overlay of the lobby lies over the main menu.
    auto* mainMenu = parts.menuPanel->gameObject().GetComponent<engine::UiView>();
    // Inserting at the front makes this entry 0 although the others were added earlier. It names
    // no button; the callback in the fourth field takes that place.
    parts.backKey->entries.insert(parts.backKey->entries.begin(), {mainMenu, {}, {}, ask});
}

}  // namespace game::LobbyScene
