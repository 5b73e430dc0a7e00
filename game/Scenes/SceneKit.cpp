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
#include "game/Gameplay/Video/Streaming/MediaControl.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/StatusBarController.h"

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

namespace {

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
    engine::Text& label =
        Label(image.gameObject(), "Caption", caption, {0, 0, rect.width, rect.height}, 44, true);
    label.raycastTarget = false;
    return Pressable(image);
}

engine::Button& IconButton(engine::GameObject& parent, const std::string& name, const std::string& icon,
                           engine::Vec2 topLeft) {
    engine::Image& image = Picture(parent, name, kIconButtonPicture, {topLeft.x, topLeft.y, 120, 120});
    Picture(image.gameObject(), "Icon", icon, {12, 12, 96, 96}).raycastTarget = false;
    return Pressable(image);
}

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

}  // namespace game::SceneKit
