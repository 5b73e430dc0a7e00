/*
 * Builds the shared pieces of the game's screens: canvases, labels, pictures, buttons, slider rows
 * and the video viewer. The larger pieces stack on the smaller ones: Place makes a child at a
 * rectangle, Picture puts an image on it, and panels and buttons start from Picture. Rectangles
 * are measured from the parent's top left corner. The returned references point at live objects in
 * the scene, so callers adjust a piece after making it.
 */
#include "game/Scenes/SceneKit.h"

#include "engine/core/Scene.h"
#include "engine/media/MediaControls.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/text/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/VideoSurface.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/WidgetFactory.h"
#include "game/Gameplay/Video/Streaming/MediaControl.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/SettingsScreen/SliderWithLabel.h"
#include "game/UI/StatusBarController.h"
#include "game/UI/TextBackdrop.h"

namespace game::SceneKit {

engine::GameObject& CanvasRoot(engine::Scene& scene, const std::string& name, engine::Color background,
                               int sortingOrder) {
    engine::GameObject& root = scene.CreateObject(name);
    root.Rect().StretchToParent();
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    auto& image = root.AddComponent<engine::Image>();
    image.color = background;
    return root;
}

StatusBarController& AddDeviceServices(engine::Scene& scene) {
    return scene.CreateObject("StatusBarController").AddComponent<StatusBarController>();
}

engine::GameObject& Fill(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = parent.CreateChild(name);
    child.Rect().StretchToParent();
    return child;
}

// Pins the label by its top left corner, so rect maps directly to position and size. Text wraps
// and is centred both ways unless the caller changes the alignment, as SliderRow does.
engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                    engine::Rect rect, float fontSize, bool bold) {
    engine::GameObject& go = parent.CreateChild(name);
    go.Rect().anchorMin = go.Rect().anchorMax = go.Rect().pivot = {0, 0};
    go.Rect().anchoredPosition = {rect.x, rect.y};
    go.Rect().sizeDelta = {rect.width, rect.height};
    auto& label = go.AddComponent<engine::Text>(text, fontSize);
    label.color = kTextColor;
    label.bold = bold;
    label.wrap = true;
    label.alignment = engine::TextAlignment::MiddleCenter;
    return label;
}

engine::GameObject& Place(engine::GameObject& parent, const std::string& name, engine::Rect rect) {
    engine::GameObject& go = parent.CreateChild(name);
    go.Rect().anchorMin = go.Rect().anchorMax = go.Rect().pivot = {0, 0};
    go.Rect().anchoredPosition = {rect.x, rect.y};
    go.Rect().sizeDelta = {rect.width, rect.height};
    return go;
}

engine::Image& Picture(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                       engine::Rect rect, float border) {
    auto& image = Place(parent, name, rect).AddComponent<engine::Image>();
    image.sprite = sprite;
    image.border = {border, border, border, border};
    return image;
}

engine::Image& Panel(engine::GameObject& parent, const std::string& name, engine::Rect rect) {
    return Picture(parent, name, kPanelPicture, rect, kPanelBorder);
}

// The panel is a sibling made before the label, so it is drawn behind it, and its TextBackdrop
// keeps a pointer to the label. Neither takes touches, so the pair can lie over something that
// does.
engine::Text& PanelLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                         engine::Rect rect, float fontSize) {
    engine::Image& panel = Panel(parent, name + "Panel", rect);
    panel.raycastTarget = false;
    engine::Text& label = Label(parent, name, text, rect, fontSize, true);
    label.raycastTarget = false;
    panel.gameObject().AddComponent<TextBackdrop>().label = &label;
    return label;
}

namespace {

// Adds the button to the image's own object, so the picture itself is what the player presses.
engine::Button& Pressable(engine::Image& image) {
    auto& button = image.gameObject().AddComponent<engine::Button>();
    button.pressedColor = kAccentLight;
    button.disabledColor = engine::Color::White().WithAlpha(0.4f);
    return button;
}

}  // namespace

engine::Button& TextButton(engine::GameObject& parent, const std::string& name, const std::string& caption,
                           engine::Rect rect, bool primary) {
    engine::Image& image =
        Picture(parent, name, primary ? kPrimaryButtonPicture : kSecondaryButtonPicture, rect, kPanelBorder);
    // The caption is a child of the button's picture, so its rectangle starts at 0, 0 and covers
    // the whole button. It must not catch touches, or it would lie between the finger and the
    // button.
    engine::Text& label =
        Label(image.gameObject(), "Caption", caption, {0, 0, rect.width, rect.height}, 44, true);
    label.raycastTarget = false;
    return Pressable(image);
}

engine::Button& IconButton(engine::GameObject& parent, const std::string& name, const std::string& icon,
                           engine::Vec2 topLeft) {
    engine::Image& image = Picture(parent, name, kIconButtonPicture, {topLeft.x, topLeft.y, 120, 120});
    // The icon sits 12 in from each side of the 120 square: 12 + 96 + 12 = 120.
    Picture(image.gameObject(), "Icon", icon, {12, 12, 96, 96}).raycastTarget = false;
    return Pressable(image);
}

// Nests the viewer in two layers: backdrop, canvas group and screen on the root, and surface,
// player and controls on a child. The player is given its surface, and both kinds of control are
// given the player, so each is made before what uses it.
VideoViewer BuildVideoViewer(engine::GameObject& parent, engine::Color backdrop,
                             engine::VideoScaleMode mode) {
    engine::GameObject& viewer = Fill(parent, "Viewer");
    viewer.AddComponent<engine::Image>().color = backdrop;
    auto& group = viewer.AddComponent<engine::CanvasGroup>();
    engine::GameObject& video = Fill(viewer, "Video");
    auto& surface = video.AddComponent<engine::VideoSurface>();
    surface.scaleMode = mode;
    auto& player = video.AddComponent<engine::StreamingPlayer>();
    player.SetTargetSurface(&surface);
    auto& controls = video.AddComponent<engine::MediaControls>();
    controls.SetPlayer(&player);
    auto& media = video.AddComponent<MediaControl>();
    media.SetMediaPlayer(&player);
    auto& screen = viewer.AddComponent<VideoPlayerScreen>();
    screen.SetMediaControl(&media);
    screen.SetPlayerUI(&controls);
    screen.SetScreenCanvasGroup(&group);
    screen.videoCont = &video;
    return {viewer, video, group, media, screen};
}

// Caption on the left, percentage on the right, slider below them, drawn with the generated track, fill
// and knob. The slider's own rectangle is a full touch target around the thin track, so a tap on the track
// or just beside it moves the knob there.
SliderWithLabel& SliderRow(engine::GameObject& sheet, const std::string& name, const std::string& sliderName,
                           engine::Vec2 topLeft, float width) {
    constexpr float kTrack = 24;
    constexpr float kTouch = 120;
    constexpr float kKnob = 64;
    // The height is 56 for the text line plus 120 for touch, 176 in all; the slider takes the
    // lower part.
    engine::GameObject& row = Place(sheet, name, {topLeft.x, topLeft.y, width, 56 + kTouch});
    auto& component = row.AddComponent<SliderWithLabel>();
    engine::Text& caption = Label(row, "Caption", "", {0, 0, width - 200, 56}, 36);
    caption.alignment = engine::TextAlignment::MiddleLeft;
    engine::Text& level = Label(row, "Level", "", {width - 200, 0, 200, 56}, 36, true);
    level.alignment = engine::TextAlignment::MiddleRight;
    level.color = kAccentLight;
    engine::Slider& slider = engine::MakeSlider(row, sliderName, {0, 56, width, kTouch});
    engine::GameObject& object = slider.gameObject();
    object.GetComponent<engine::Image>()->color = engine::Color::Clear();  // the track below is the picture
    // Centred in the touch area: (120 - 24) / 2 = 48 above and below. The border of 12 is half the
    // track's height, to suit its rounded ends.
    engine::Image& track = Picture(object, "Track", "pictures/ui/slider-track.png",
                                   {0, (kTouch - kTrack) / 2, width, kTrack}, kTrack / 2);
    track.raycastTarget = false;
    // The track is made after the slider's own children, so it has to move to the first place to
    // be drawn behind the fill and the knob.
    track.gameObject().SetSiblingIndex(0);
    // The knob travels between the track's rounded ends, not the touch target's.
    engine::GameObject& area = *slider.handleRect->Parent();
    // Taking a whole knob, 64, off the width leaves room for half a knob at each end, so its edge
    // rather than its centre meets the end of the track.
    area.Rect().sizeDelta = {-kKnob, 0};
    engine::GameObject& fill = *slider.fillRect.Get();
    // Anchors are shares of the touch height: 48 / 120 = 0.4 and 1 - 0.4 = 0.6, so the fill covers
    // the same 24 as the track.
    fill.Rect().anchorMin.y = (kTouch - kTrack) / 2 / kTouch;
    fill.Rect().anchorMax.y = 1 - fill.Rect().anchorMin.y;
    // Wider by 32 and moved left by 16: with a centred pivot the left edge goes out by 32, half a
    // knob, and the right edge stays where the value puts it.
    fill.Rect().sizeDelta = {kKnob / 2, 0};
    fill.Rect().anchoredPosition = {-kKnob / 4, 0};
    engine::Image& fillImage = *fill.GetComponent<engine::Image>();
    fillImage.sprite = "pictures/ui/slider-fill.png";
    fillImage.color = engine::Color::White();
    fillImage.border = {kTrack / 2, kTrack / 2, kTrack / 2, kTrack / 2};
    engine::GameObject& handle = *slider.handleRect.Get();
    // Both vertical anchors meet in the middle, so the knob keeps its height of 64 instead of
    // stretching with the touch area.
    handle.Rect().anchorMin.y = handle.Rect().anchorMax.y = 0.5f;
    handle.Rect().sizeDelta = {kKnob, kKnob};
    engine::Image& knob = *handle.GetComponent<engine::Image>();
    knob.sprite = "pictures/ui/slider-knob.png";
    knob.color = engine::Color::White();
    slider.pressedColor = kAccentLight;
    // Called after the sprites, colours and anchors are replaced, so the slider is refreshed with
    // the new ones.
    slider.UpdateVisuals();
    component._slider = slider;
    component._label = caption;
    component._valueLabel = level;
    return component;
}

}  // namespace game::SceneKit
