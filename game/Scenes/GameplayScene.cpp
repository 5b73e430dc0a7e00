#include "game/Scenes/GameplayScene.h"

#include <stdexcept>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/context/Context.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/HapticFeedback.h"
#include "engine/feedback/ParticleBurstFeedback.h"
#include "engine/media/MediaControls.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/VideoSurface.h"
#include "engine/views/Popup.h"
#include "engine/views/UiView.h"
#include "engine/views/ViewManager.h"
#include "engine/widgets/Button.h"
#include "game/Gameplay/Installers/TapGameplayInstaller.h"
#include "game/Gameplay/MiniGame/Drag/DragMiniGame.h"
#include "game/Gameplay/MiniGame/Tap/GameplayProgressBar.h"
#include "game/Gameplay/MiniGame/Tap/SimpleTapGameplay.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/Gameplay/Video/Streaming/InGameMediaControl.h"
#include "game/Gameplay/Video/Streaming/MediaControl.h"
#include "game/Scenes/GameplayLayout.h"
#include "game/Scenes/LobbyLayout.h"
#include "game/Scenes/SceneKit.h"
#include "game/UI/BackKey.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/Mediators/GameplayUiMediator.h"
#include "game/UI/Mediators/PopupWinGame.h"
#include "game/UI/Panels/TapGameplayPanel.h"
#include "game/UI/Popups/PopupFrame.h"
#include "game/Vibration/VibrationSetter.h"

namespace game::GameplayScene {

namespace {

using engine::GameObject;

// The bar: vertical on the right edge, its marker travelling 750 units up from y 1650.
constexpr float kBarLeft = 960;
constexpr float kBarWidth = 72;
constexpr float kBarBottom = 1650;
constexpr float kBarTop = kBarBottom - GameplayProgressBar::MarkerTravel;
constexpr float kFaceSize = 360;
constexpr float kMarkerSize = 96;

engine::Color Colour(const std::string& text, const std::string& field) {
    const std::optional<engine::Color> colour = ParseColour(text);
    if (!colour)
        throw std::runtime_error(std::string(GameplayLayout::File) + ": " + field + " '" + text +
                                 "' is not a colour (#RRGGBB or #RRGGBBAA)");
    return *colour;
}

struct Parts {
    const GameplayLayout* layout = nullptr;
    BackKey* backKey = nullptr;
    InGameMediaControl* inGameMedia = nullptr;
    GameplayVideoControl* videoControl = nullptr;
    SimpleTapGameplay* tapGame = nullptr;
    TapGameplayPanel* panel = nullptr;
    VideoPlayerScreen* mediaScreen = nullptr;
    MediaControl* finalMedia = nullptr;
    GameplayUiMediator* mediator = nullptr;
    engine::Button* back = nullptr;
};

engine::StreamingPlayer& VideoLayer(GameObject& parent, const std::string& name) {
    GameObject& layer = SceneKit::Fill(parent, name);
    auto& surface = layer.AddComponent<engine::VideoSurface>();
    surface.scaleMode = engine::VideoScaleMode::Fill;
    auto& player = layer.AddComponent<engine::StreamingPlayer>();
    player.SetTargetSurface(&surface);
    return player;
}

void BuildVideos(GameObject& canvas, Parts& parts) {
    GameObject& videos = SceneKit::Fill(canvas, "Videos");
    engine::StreamingPlayer& main = VideoLayer(videos, "Main");
    GameObject& smile = SceneKit::Fill(videos, "Smile");
    auto& smileGroup = smile.AddComponent<engine::CanvasGroup>();
    engine::StreamingPlayer& secondary = VideoLayer(smile, "Secondary");

    // The face close-up: a rounded window at the top right, with its own border.
    GameObject& face =
        SceneKit::Place(videos, "FaceScreen", {1080 - 40 - kFaceSize, 200, kFaceSize, kFaceSize});
    auto& faceGroup = face.AddComponent<engine::CanvasGroup>();
    engine::StreamingPlayer& facePlayer = VideoLayer(face, "Face");
    SceneKit::Picture(face, "Frame", "pictures/ui/tile-mask.png", {0, 0, kFaceSize, kFaceSize});

    auto& media = videos.AddComponent<InGameMediaControl>();
    media.SetPlayers(&main, &secondary, &facePlayer);
    media.SetFaceScreenContainer(&face);
    auto& control = videos.AddComponent<GameplayVideoControl>();
    control._secondaryDisplay = &smileGroup;
    control._faceDisplay = &faceGroup;
    parts.inGameMedia = &media;
    parts.videoControl = &control;
}

void BuildTapArea(GameObject& canvas, Parts& parts) {
    const GameplayFeedback& authored = parts.layout->feedback;
    GameObject& area = SceneKit::Fill(canvas, "TapArea");
    area.AddComponent<engine::Image>().color = engine::Color::White().WithAlpha(0);
    auto& tap = area.AddComponent<SimpleTapGameplay>();
    auto& particles = area.CreateChild("Particles").AddComponent<engine::FeedbackPlayer>();
    auto& burst = particles.AddEntry<engine::ParticleBurstFeedback>();
    burst.sprite = authored.particleSprite;
    burst.color = Colour(authored.particleColor, "feedback.particleColor");
    burst.particlesPerIntensity = static_cast<float>(authored.particles);
    burst.particleSize = authored.particleSize;
    burst.SetParent(&canvas);
    auto& vibration = area.CreateChild("Vibration").AddComponent<engine::FeedbackPlayer>();
    auto& pulse = vibration.AddEntry<engine::HapticFeedback>();
    pulse.strength = authored.hapticStrength;
    pulse.duration = authored.hapticSeconds;
    tap._tapFeedbackParticles = &particles;
    tap._tapFeedbackVibration = &vibration;
    area.AddComponent<VibrationSetter>().tapFeedback = &vibration;
    parts.tapGame = &tap;
}

void BuildBar(GameObject& canvas, Parts& parts) {
    const GameplayLayout& layout = *parts.layout;
    GameObject& object = SceneKit::Place(canvas, "Bar", {kBarLeft, kBarTop, kBarWidth, kBarBottom - kBarTop});
    auto& bar = object.AddComponent<GameplayProgressBar>();
    // Drawn behind the track, so its episode colour frames the bar.
    engine::Image& artBorder = SceneKit::Picture(object, "ArtBorder", "pictures/ui/slider-track.png",
                                                 {-6, -6, kBarWidth + 12, kBarBottom - kBarTop + 12});
    SceneKit::Picture(object, "Track", "pictures/ui/slider-track.png",
                      {0, 0, kBarWidth, kBarBottom - kBarTop})
        .color = SceneKit::kPanel;
    engine::Image& fill =
        SceneKit::Picture(object, "Fill", layout.progressBars.at(0), {0, 0, kBarWidth, kBarBottom - kBarTop});
    fill.filled = true;
    fill.fillMethod = engine::FillMethod::Vertical;
    fill.fillOrigin = engine::FillOrigin::End;
    engine::Image& faceBorder =
        SceneKit::Picture(canvas, "FaceBorder", "pictures/ui/tile-mask.png",
                          {1080 - 40 - kFaceSize - 8, 192, kFaceSize + 16, kFaceSize + 16});
    // Text over video sits on a panel, so it reads whatever the clip shows.
    SceneKit::Panel(canvas, "StartTextPanel", {140, kBarTop - 130, 1080 - 280, 80}).raycastTarget = false;
    engine::Text& start = SceneKit::Label(canvas, "StartText", layout.startText.at(0),
                                          {80, kBarTop - 140, 1080 - 160, 100}, 48, true);
    // The marker rides the bar's bottom edge; the bar moves it up by value x 750.
    GameObject& marker = object.CreateChild("Marker");
    marker.Rect().anchorMin = marker.Rect().anchorMax = {0.5f, 1};
    marker.Rect().pivot = {0.5f, 0.5f};
    marker.Rect().SetSize({kMarkerSize, kMarkerSize});
    marker.AddComponent<engine::Image>().sprite = layout.marker;
    auto& markerGroup = marker.AddComponent<engine::CanvasGroup>();

    bar._progressBar = &fill;
    bar._faceBorder = &faceBorder;
    bar._artBorder = &artBorder;
    bar.text = &start;
    bar._pointer = &marker;
    bar._pointerCanvasGroup = &markerGroup;
    bar.tapGameplay = parts.tapGame;
    bar.progressBars = layout.progressBars;
    bar.colors.clear();
    for (std::size_t i = 0; i < layout.colors.size(); ++i)
        bar.colors.push_back(Colour(layout.colors[i], "colors[" + std::to_string(i) + "]"));
    bar.startText = layout.startText;
    bar._settings = layout.progress;
    bar.dragSOEpisodes = layout.dragAreas;
    parts.tapGame->_gameplayProgressBar = &bar;

    GameObject& handle = SceneKit::Place(canvas, "DragHandle", {465, 1200, 150, 150});
    handle.AddComponent<engine::Image>().sprite = layout.dragHandle;
    auto& drag = handle.AddComponent<DragMiniGame>();
    drag.tapGameplay = parts.tapGame;
    handle.SetActive(false);
    parts.tapGame->dragMiniGame = &drag;
}

void BuildPanel(GameObject& canvas, Parts& parts) {
    GameObject& object = SceneKit::Fill(canvas, "Panel");
    auto& panel = object.AddComponent<TapGameplayPanel>();
    engine::Button& back =
        SceneKit::IconButton(object, "BtnGameplayBack", "pictures/ui/icon-back.png", {24, 60});
    panel._btnSettings =
        SceneKit::IconButton(object, "BtnGameplaySettings", "pictures/ui/icon-settings.png", {168, 60});
    // The cover: a 50% dark layer over everything that says what to do.
    GameObject& cover = SceneKit::Fill(object, "TapToPlay");
    GameObject& buttonObject = SceneKit::Fill(cover, "BtnTapToPlay");
    buttonObject.AddComponent<engine::Image>().color = engine::Color::Black().WithAlpha(0.5f);
    panel._btnTapToPlay = &buttonObject.AddComponent<engine::Button>();
    SceneKit::Picture(cover, "Hand", "pictures/ui/icon-hand.png", {420, 1040, 240, 240});
    SceneKit::Label(cover, "Caption", "Tap to play", {0, 880, 1080, 100}, 56, true);
    panel._tapToPlayContainer = &cover;
    parts.panel = &panel;
    parts.backKey->entries.push_back({{}, &back, {}});
    parts.back = &back;
}

void BuildViewer(GameObject& canvas, Parts& parts) {
    const SceneKit::VideoViewer viewer =
        SceneKit::BuildVideoViewer(canvas, engine::Color::Black(), engine::VideoScaleMode::Fill);
    parts.mediaScreen = &viewer.screen;
    parts.finalMedia = &viewer.media;
}

void BuildWinPopup(GameObject& canvas, Parts& parts) {
    constexpr float width = 900;
    constexpr float height = 900;
    GameObject& popup = canvas.CreateChild("PopupLevelWin");
    popup.Rect().SetSize({width, height});
    SceneKit::Picture(popup, "Backdrop", "pictures/ui/tile-shade.png",
                      {-1200, -1600, width + 2400, height + 3200})
        .color = SceneKit::kBackdrop;
    SceneKit::Panel(popup, "Panel", {0, 0, width, height});
    SceneKit::Label(popup, "Header", "You made her laugh!", {48, 56, width - 96, 80}, 56, true).color =
        SceneKit::kGold;
    GameObject& items = SceneKit::Place(popup, "Items", {60, 170, width - 120, 500});
    auto& list = popup.AddComponent<PopupWinGame>();
    list._container = &items;
    list._itemTemplate = engine::Template<WinPopupCollectionItem>(
        "WinItem", [](engine::Scene& scene, GameObject* parent) -> WinPopupCollectionItem& {
            GameObject& object = parent ? parent->CreateChild("WinItem") : scene.CreateObject("WinItem");
            auto& item = object.AddComponent<WinPopupCollectionItem>();
            GameObject& picture = object.CreateChild("Picture");
            picture.Rect().StretchToParent();
            item._contentImage = picture.AddComponent<engine::Image>();
            GameObject& type = object.CreateChild("Type");
            type.Rect().anchorMin = type.Rect().anchorMax = type.Rect().pivot = {1, 0};
            type.Rect().SetSize({64, 64});
            item._typeImage = type.AddComponent<engine::Image>();
            return item;
        });
    for (const GameplayTypeIcon& icon : parts.layout->contentTypeToIcons)
        list._contentTypeToIcons.push_back({icon.type, icon.sprite, {icon.width, icon.height}});
    engine::Button& button =
        SceneKit::TextButton(popup, "Button", "Watch", {110, height - 72 - 120, width - 220, 120});
    auto& component = popup.AddComponent<engine::Popup>("PopupLevelWin");
    popup.AddComponent<PopupFrame>()._panel = &popup;
    parts.backKey->entries.push_back({&component.View(), &button, {}});
}

void Install(engine::Scene& scene, GameObject& canvas, Parts& parts) {
    GameObject& mediatorObject = canvas.CreateChild("Mediator");
    auto& mediator = mediatorObject.AddComponent<GameplayUiMediator>();
    GameObject& photo = SceneKit::Place(canvas, "RewardPhoto", {kBarLeft - 30, kBarBottom + 40, 132, 132});
    mediator._pointerIcon = &photo.AddComponent<engine::Image>();
    parts.back->OnClick().Add([&mediator] { mediator.GoBackToSelection(); });

    GameObject& contextObject = scene.CreateObject("SceneContext");
    auto& context = contextObject.AddComponent<engine::SceneContext>(scene.GetEngine());
    auto& installer = contextObject.AddComponent<TapGameplayInstaller>();
    installer.tapGameplayPanel = parts.panel;
    installer.gameplayUiMediator = &mediator;
    installer._inGameMediaControl = parts.inGameMedia;
    installer._gameplayVideoControl = parts.videoControl;
    installer._tapGameplay = parts.tapGame;
    installer._mediaScreen = parts.mediaScreen;
    installer._finalMediaControl = parts.finalMedia;
    context.AddInstaller(installer);
    context.Run();
}

}  // namespace

void Build(engine::Scene& scene) {
    engine::Engine& engine = scene.GetEngine();
    auto& assets = engine::ProjectContext::Of(engine).GetContainer().Resolve<engine::AssetDatabase>();
    const std::shared_ptr<GameplayLayout> layout =
        assets.Load<GameplayLayout>(std::string(GameplayLayout::File));

    Parts parts;
    parts.layout = layout.get();
    GameObject& canvas = SceneKit::CanvasRoot(scene, "Canvas", engine::Color::Black());
    canvas.AddComponent<engine::ViewManager>();
    parts.backKey = &canvas.AddComponent<BackKey>();
    SceneKit::AddDeviceServices(scene);

    // Drawing order: videos, the tap area, the bar and handle, the buttons and cover, the viewer, the popup.
    BuildVideos(canvas, parts);
    BuildTapArea(canvas, parts);
    BuildBar(canvas, parts);
    BuildPanel(canvas, parts);
    BuildViewer(canvas, parts);
    BuildWinPopup(canvas, parts);
    Install(scene, canvas, parts);
}

}  // namespace game::GameplayScene
