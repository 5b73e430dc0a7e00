/*
 * Builds the parts of a gameplay screen, each function adding its own objects and returning
 * references to the components that later calls need. The results set the order of calls:
 * BuildVideos yields the face border that BuildBar colours, BuildBar yields the reward photo for
 * BuildMediator, and BuildButtons yields the buttons that BuildSettings and BuildMediator attach
 * their click handlers to. The references point at components owned by the scene's objects, so
 * they are good only while those objects live. Positions are written for a screen of 1080 by 1920
 * units.
 */
#include "game/Scenes/GameplayPieces.h"

#include <optional>
#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/VideoSurface.h"
#include "engine/views/UiView.h"
#include "engine/widgets/Button.h"
#include "game/AudioController/AudioController.h"
#include "game/Gameplay/MiniGame/Tap/GameplayProgressBar.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/Gameplay/Video/Streaming/InGameMediaControl.h"
#include "game/Scenes/LobbyLayout.h"
#include "game/Scenes/SceneKit.h"
#include "game/UI/BackKey.h"
#include "game/UI/Mediators/GameplayUiMediator.h"
#include "game/UI/SettingsScreen/SettingsPanel.h"
#include "game/UI/SettingsScreen/SliderWithLabel.h"

namespace game::GameplayPieces {

namespace {

using engine::GameObject;

// The bar is exactly as tall as the marker's travel, so value 0 puts the marker on the bottom edge
// and value 1 on the top edge. With a travel of 750, value 0.5 lifts it 375 units. Changing the
// height alone would part the marker from the fill.
constexpr float kBarTop = kBarBottom - GameplayProgressBar::MarkerTravel;
constexpr float kMarkerSize = 96;

// Makes one full-size layer holding both a surface and the player that draws on it. They share an
// object, so the surface pointer given to the player stays good as long as the layer does.
engine::StreamingPlayer& VideoLayer(GameObject& parent, const std::string& name) {
    GameObject& layer = SceneKit::Fill(parent, name);
    auto& surface = layer.AddComponent<engine::VideoSurface>();
    surface.scaleMode = engine::VideoScaleMode::Fill;
    auto& player = layer.AddComponent<engine::StreamingPlayer>();
    player.SetTargetSurface(&surface);
    return player;
}

}  // namespace

// Turns an authored colour into a usable one or stops the build with an error that leads to the
// entry: a bad third bar colour is reported as the file name followed by "colors[2]" and the text
// found there.
engine::Color Colour(const std::string& text, std::string_view file, const std::string& field) {
    const std::optional<engine::Color> colour = ParseColour(text);
    if (!colour)
        throw std::runtime_error(std::string(file) + ": " + field + " '" + text +
                                 "' is not a colour (#RRGGBB or #RRGGBBAA)");
    return *colour;
}

// Stacks three video layers in drawing order: the main clip, the secondary one over it, and the
// small face window on top. The window's left edge is 1080 - 40 - kFaceSize, which keeps a 40-unit
// margin on the right whatever its size.
Videos BuildVideos(GameObject& canvas) {
    GameObject& videos = SceneKit::Fill(canvas, "Videos");
    engine::StreamingPlayer& main = VideoLayer(videos, "Main");
    // The secondary player gets a parent with a canvas group of its own, so GameplayVideoControl
    // can show or hide that layer without touching the main clip.
    GameObject& smile = SceneKit::Fill(videos, "Smile");
    auto& smileGroup = smile.AddComponent<engine::CanvasGroup>();
    engine::StreamingPlayer& secondary = VideoLayer(smile, "Secondary");

    // The face close-up: a rounded window at the top right, with its own border.
    GameObject& face =
        SceneKit::Place(videos, "FaceScreen", {1080 - 40 - kFaceSize, 200, kFaceSize, kFaceSize});
    auto& faceGroup = face.AddComponent<engine::CanvasGroup>();
    // A rounded plate in the bar's colour behind the picture, wide enough to frame its corners; inside the
    // window's group, so it shows and hides with the close-up.
    engine::Image& faceBorder = SceneKit::Picture(face, "FaceBorder", "pictures/ui/tile-shade.png",
                                                  {-12, -12, kFaceSize + 24, kFaceSize + 24});
    // Added after the border, so the picture covers the plate and only the 12 units on each side
    // stay visible.
    engine::StreamingPlayer& facePlayer = VideoLayer(face, "Face");

    auto& media = videos.AddComponent<InGameMediaControl>();
    media.SetPlayers(&main, &secondary, &facePlayer);
    media.SetFaceScreenContainer(&face);
    auto& control = videos.AddComponent<GameplayVideoControl>();
    control._secondaryDisplay = &smileGroup;
    control._faceDisplay = &faceGroup;
    return {media, control, faceBorder};
}

// Builds the progress bar from back to front (border, track, fill, marker) and then hands the
// pieces to GameplayProgressBar. The look needs at least one progress bar sprite and one start
// text, since at(0) throws std::out_of_range on an empty list; the colours may be empty here.
Bar BuildBar(GameObject& canvas, const BarLook& look, engine::Image& faceBorder) {
    GameObject& object = SceneKit::Place(canvas, "Bar", {kBarLeft, kBarTop, kBarWidth, kBarBottom - kBarTop});
    auto& bar = object.AddComponent<GameplayProgressBar>();
    // Drawn behind the track, so its episode colour frames the bar.
    engine::Image& artBorder = SceneKit::Picture(object, "ArtBorder", "pictures/ui/slider-track.png",
                                                 {-6, -6, kBarWidth + 12, kBarBottom - kBarTop + 12});
    // The empty track: dark, edged and ticked, so an empty bar reads as one over any picture.
    SceneKit::Picture(object, "Track", "pictures/ui/bar-track.png", {0, 0, kBarWidth, kBarBottom - kBarTop});
    engine::Image& fill =
        SceneKit::Picture(object, "Fill", look.progressBars.at(0), {0, 0, kBarWidth, kBarBottom - kBarTop});
    // Filling vertically from the end makes the colour grow upwards from the bottom, in step with
    // the marker.
    fill.filled = true;
    fill.fillMethod = engine::FillMethod::Vertical;
    fill.fillOrigin = engine::FillOrigin::End;
    // Text over video sits on a panel, so it reads whatever the clip shows.
    engine::Text& start = SceneKit::PanelLabel(canvas, "StartText", look.startText.at(0), kHintRect, 44);
    // The marker rides the bar's bottom edge; the bar moves it up by value x 750.
    GameObject& marker = object.CreateChild("Marker");
    // Anchored at the middle of the bar's bottom edge with a centred pivot, so at value 0 half of
    // the 96-unit marker, 48 units, hangs below the bar.
    marker.Rect().anchorMin = marker.Rect().anchorMax = {0.5f, 1};
    marker.Rect().pivot = {0.5f, 0.5f};
    marker.Rect().SetSize({kMarkerSize, kMarkerSize});
    marker.AddComponent<engine::Image>().sprite = look.marker;
    auto& markerGroup = marker.AddComponent<engine::CanvasGroup>();

    bar._progressBar = &fill;
    bar._faceBorder = &faceBorder;
    bar._artBorder = &artBorder;
    bar.text = &start;
    bar._pointer = &marker;
    bar._pointerCanvasGroup = &markerGroup;
    bar.progressBars = look.progressBars;
    // Cleared first, so the list holds just the authored colours and its indices match those in
    // the error text.
    bar.colors.clear();
    for (std::size_t i = 0; i < look.colors.size(); ++i)
        bar.colors.push_back(Colour(look.colors[i], look.file, "colors[" + std::to_string(i) + "]"));
    bar.startText = look.startText;
    bar._settings = look.progress;
    bar.dragSOEpisodes = look.dragAreas;
    // A child of the canvas and not of the bar, placed 40 units under the bar's bottom edge. Its
    // image gets no sprite here; BuildMediator passes it on to the mediator.
    GameObject& photo = SceneKit::Place(canvas, "RewardPhoto", {kBarLeft - 30, kBarBottom + 40, 132, 132});
    return {bar, photo.AddComponent<engine::Image>()};
}

Buttons BuildButtons(GameObject& parent, BackKey& backKey) {
    engine::Button& back =
        SceneKit::IconButton(parent, "BtnGameplayBack", "pictures/ui/icon-back.png", {24, 60});
    engine::Button& settings =
        SceneKit::IconButton(parent, "BtnGameplaySettings", "pictures/ui/icon-settings.png", {168, 60});
    // This entry names a button but no view, unlike the one BuildSettings adds. Entries are
    // appended, so the order of the two calls is their order in the list.
    backKey.entries.push_back({{}, &back, {}});
    return {back, settings};
}

// Lays a half-transparent black button over the whole parent, with the hand and caption above it.
// No click handler is attached: the caller gets both the cover and the button and decides what a
// tap does.
Cover BuildCover(GameObject& parent, const std::string& buttonName, const std::string& caption) {
    GameObject& cover = SceneKit::Fill(parent, "TapToPlay");
    GameObject& buttonObject = SceneKit::Fill(cover, buttonName);
    buttonObject.AddComponent<engine::Image>().color = engine::Color::Black().WithAlpha(0.5f);
    engine::Button& button = buttonObject.AddComponent<engine::Button>();
    SceneKit::Picture(cover, "Hand", "pictures/ui/icon-hand.png", {420, 1040, 240, 240});
    SceneKit::Label(cover, "Caption", caption, {0, 880, 1080, 100}, 56, true);
    return {cover, button};
}

SettingsPanel& BuildSettings(GameObject& canvas, engine::Button& settingsButton, BackKey& backKey) {
    constexpr float sheetWidth = 960;
    constexpr float rowLeft = 72;
    GameObject& view = SceneKit::Fill(canvas, "GameplaySettings");
    auto& component = view.AddComponent<engine::UiView>("Gameplay", "Settings", false);
    SceneKit::Place(view, "Backdrop", {0, 0, 1080, 1920}).AddComponent<engine::Image>().color =
        SceneKit::kBackdrop;
    GameObject& sheet = SceneKit::Panel(view, "Sheet", {60, 600, sheetWidth, 640}).gameObject();
    SceneKit::Label(sheet, "Header", "Settings", {0, 56, sheetWidth, 80}, 56, true);
    auto& panel = view.AddComponent<SettingsPanel>();
    // Both rows are 960 - 2 x 72 = 816 units wide, which leaves the same margin on either side of
    // the sheet.
    panel._mainMusic =
        SceneKit::SliderRow(sheet, "Music", "SliderMusic", {rowLeft, 200}, sheetWidth - 2 * rowLeft);
    panel._soundFX = SceneKit::SliderRow(sheet, "SFX", "SliderSFX", {rowLeft, 400}, sheetWidth - 2 * rowLeft);
    engine::Button& close = SceneKit::IconButton(sheet, "GameplaySettingsClose", "pictures/ui/icon-close.png",
                                                 {sheetWidth - 144, 32});
    // The handlers capture references to components, not to locals of this function, so they stay
    // usable after it returns, for as long as the settings view exists.
    settingsButton.OnClick().Add([&component] { component.Show(true); });
    close.OnClick().Add([&component, &panel] {
        panel.PlayCloseSound();
        component.Hide(true);
    });
    // The view and its close button go in together, so the entry ties the button to the view it
    // closes.
    backKey.entries.push_back({&component, &close, {}});
    return panel;
}

GameplayUiMediator& BuildMediator(GameObject& canvas, engine::Button& back, engine::Image& rewardPhoto) {
    GameObject& mediatorObject = canvas.CreateChild("Mediator");
    auto& mediator = mediatorObject.AddComponent<GameplayUiMediator>();
    // The reward photo made by BuildBar doubles as the mediator's pointer icon, so the bar has to
    // be built before this call.
    mediator._pointerIcon = &rewardPhoto;
    back.OnClick().Add([&mediator] { mediator.GoBackToSelection(); });
    return mediator;
}

void AddMusic(engine::Scene& scene, const std::vector<AudioKey>& audioKeys) {
    // With no keys no controller is created at all, so nothing here changes the music that is
    // already playing.
    if (audioKeys.empty()) return;
    scene.CreateObject("AudioController").AddComponent<AudioController>().audioKeys = audioKeys;
}

}  // namespace game::GameplayPieces
