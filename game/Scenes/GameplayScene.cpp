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
#include "engine/widgets/HorizontalLayoutGroup.h"
#include "game/AudioController/SoundFeedback.h"
#include "game/Gameplay/Installers/TapGameplayInstaller.h"
#include "game/Gameplay/MiniGame/Drag/DragMiniGame.h"
#include "game/Gameplay/MiniGame/Tap/GameplayProgressBar.h"
#include "game/Gameplay/MiniGame/Tap/SimpleTapGameplay.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/Gameplay/Video/Streaming/InGameMediaControl.h"
#include "game/Gameplay/Video/Streaming/MediaControl.h"
#include "game/Scenes/GameplayLayout.h"
#include "game/Scenes/GameplayPieces.h"
#include "game/Scenes/LobbyLayout.h"
#include "game/Scenes/SceneKit.h"
#include "game/UI/BackKey.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/Mediators/GameplayUiMediator.h"
#include "game/UI/Mediators/PopupWinGame.h"
#include "game/UI/Panels/TapGameplayPanel.h"
#include "game/UI/Popups/PopupFrame.h"
#include "game/UI/SettingsScreen/SettingsPanel.h"
#include "game/UI/SettingsScreen/SliderWithLabel.h"
#include "game/Vibration/VibrationSetter.h"

namespace game::GameplayScene {

namespace {

using engine::GameObject;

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
    SettingsPanel* settings = nullptr;
    engine::Image* faceBorder = nullptr;
    engine::Image* rewardPhoto = nullptr;
    engine::Button* back = nullptr;
    engine::Button* settingsButton = nullptr;
};

// The result is a local struct of references, so the addresses stored here are those of the
// components and outlive it.
void BuildVideos(GameObject& canvas, Parts& parts) {
    const GameplayPieces::Videos videos = GameplayPieces::BuildVideos(canvas);
    parts.inGameMedia = &videos.media;
    parts.videoControl = &videos.control;
    parts.faceBorder = &videos.faceBorder;
}

void BuildTapArea(GameObject& canvas, Parts& parts) {
    const GameplayFeedback& authored = parts.layout->feedback;
    GameObject& area = SceneKit::Fill(canvas, "TapArea");
    area.AddComponent<engine::Image>().color = engine::Color::White().WithAlpha(0);
    auto& tap = area.AddComponent<SimpleTapGameplay>();
    auto& particles = area.CreateChild("Particles").AddComponent<engine::FeedbackPlayer>();
    auto& burst = particles.AddEntry<engine::ParticleBurstFeedback>();
    burst.sprite = authored.particleSprite;
    burst.color =
        GameplayPieces::Colour(authored.particleColor, GameplayLayout::File, "feedback.particleColor");
    burst.particlesPerIntensity = static_cast<float>(authored.particles);
    burst.particleSize = authored.particleSize;
    burst.SetParent(&canvas);
    particles.AddEntry<SoundFeedback>().key = authored.sound;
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
    const GameplayPieces::BarLook look{GameplayLayout::File, layout.progress, layout.dragAreas,
                                       layout.progressBars,  layout.colors,   layout.startText,
                                       layout.marker};
    const GameplayPieces::Bar built = GameplayPieces::BuildBar(canvas, look, *parts.faceBorder);
    GameplayProgressBar& bar = built.bar;
    parts.rewardPhoto = &built.rewardPhoto;
    bar.tapGameplay = parts.tapGame;
    parts.tapGame->_gameplayProgressBar = &bar;

    GameObject& handle = SceneKit::Place(canvas, "DragHandle", {465, 1200, 150, 150});
    handle.AddComponent<engine::Image>().sprite = layout.dragHandle;
    auto& drag = handle.AddComponent<DragMiniGame>();
    drag.tapGameplay = parts.tapGame;
    handle.SetActive(false);
    parts.tapGame->dragMiniGame = &drag;
}

// Creates the buttons first and the cover second under one panel, so the cover lies over the
// buttons while it is shown. The settings and back buttons are also recorded in Parts, for
// BuildSettings and Install.
void BuildPanel(GameObject& canvas, Parts& parts) {
    GameObject& object = SceneKit::Fill(canvas, "Panel");
    auto& panel = object.AddComponent<TapGameplayPanel>();
    const GameplayPieces::Buttons buttons = GameplayPieces::BuildButtons(object, *parts.backKey);
    panel._btnSettings = &buttons.settings;
    parts.settingsButton = &buttons.settings;
    const GameplayPieces::Cover cover = GameplayPieces::BuildCover(object, "BtnTapToPlay", "Tap to play");
    panel._btnTapToPlay = &cover.button;
    panel._tapToPlayContainer = &cover.root;
    parts.panel = &panel;
    parts.back = &buttons.back;
}

// Needs the settings button, so it runs after BuildPanel; being a later child of the canvas, the
// overlay is drawn above the panel and its cover.
void BuildSettings(GameObject& canvas, Parts& parts) {
    parts.settings = &GameplayPieces::BuildSettings(canvas, *parts.settingsButton, *parts.backKey);
}

// Adds the player for the final video and records its screen and media control for the installer.
void BuildViewer(GameObject& canvas, Parts& parts) {
    const SceneKit::VideoViewer viewer =
        SceneKit::BuildVideoViewer(canvas, engine::Color::Black(), engine::VideoScaleMode::Fill);
    parts.mediaScreen = &viewer.screen;
    parts.finalMedia = &viewer.media;
    // Skips the final video: the area is saved as when it plays out.
    engine::Button& skip =
        SceneKit::IconButton(viewer.root, "ViewerClose", "pictures/ui/icon-close.png", {936, 60});
    // Taken out of the local viewer struct first, so that the handler refers to the component
    // itself and not to a struct that is gone when this function returns.
    MediaControl& media = viewer.media;
    skip.OnClick().Add([&media] { media.Finish(); });
    // Unlike the overlays' entries this one has no view and names the viewer's cover instead.
    parts.backKey->entries.push_back({{}, &skip, &viewer.cover});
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
    SceneKit::Label(popup, "Subtitle", "New in your gallery", {48, 140, width - 96, 56}, 36).color =
        SceneKit::kTextDim;
    // The rewards in a centred row, each its picture at its type's size with the type icon on its corner.
    GameObject& items = SceneKit::Place(popup, "Items", {40, 220, width - 80, 420});
    auto& row = items.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 32;
    row.childAlignment = engine::ChildAlignment::MiddleCenter;
    auto& list = popup.AddComponent<PopupWinGame>();
    list._container = &items;
    list._itemTemplate = engine::Template<WinPopupCollectionItem>(
        "WinItem", [](engine::Scene& scene, GameObject* parent) -> WinPopupCollectionItem& {
            GameObject& object = parent ? parent->CreateChild("WinItem") : scene.CreateObject("WinItem");
            auto& item = object.AddComponent<WinPopupCollectionItem>();
            auto& picture = object.AddComponent<engine::Image>();
            picture.fit = engine::ImageFit::Cover;
            item._contentImage = picture;
            GameObject& type = object.CreateChild("Type");
            type.Rect().anchorMin = type.Rect().anchorMax = {1, 1};
            type.Rect().pivot = {0.75f, 0.75f};
            type.Rect().SetSize({72, 72});
            SceneKit::Picture(type, "Badge", SceneKit::kIconButtonPicture, {0, 0, 72, 72}).color =
                SceneKit::kAccent;
            GameObject& icon = SceneKit::Place(type, "Icon", {14, 14, 44, 44});
            item._typeImage = icon.AddComponent<engine::Image>();
            return item;
        });
    for (const GameplayTypeIcon& icon : parts.layout->contentTypeToIcons)
        list._contentTypeToIcons.push_back({icon.type, icon.sprite, {icon.width, icon.height}});
    engine::Button& button =
        SceneKit::TextButton(popup, "Button", "Watch", {110, height - 72 - 120, width - 220, 120});
    auto& component = popup.AddComponent<engine::Popup>("PopupLevelWin");
    auto& frame = popup.AddComponent<PopupFrame>();
    frame._panel = &popup;
    frame.openSound = AudioKey::Win;
    parts.backKey->entries.push_back({&component.View(), &button, {}});
}

void Install(engine::Scene& scene, GameObject& canvas, Parts& parts) {
    GameplayUiMediator& mediator = GameplayPieces::BuildMediator(canvas, *parts.back, *parts.rewardPhoto);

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
    installer.settingsPanel = parts.settings;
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
    GameplayPieces::AddMusic(scene, layout->audioKeys);

    // Drawing order: videos, the tap area, the bar and handle, the buttons and cover, the settings overlay,
    // the popup, the viewer (the popup fades out as the final video comes up: it must not show over it).
    BuildVideos(canvas, parts);
    BuildTapArea(canvas, parts);
    BuildBar(canvas, parts);
    BuildPanel(canvas, parts);
    BuildSettings(canvas, parts);
    BuildWinPopup(canvas, parts);
    BuildViewer(canvas, parts);
    Install(scene, canvas, parts);
}

}  // namespace game::GameplayScene
