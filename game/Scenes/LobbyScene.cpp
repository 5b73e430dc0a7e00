/*
 * Assembles the lobby scene in one pass: loads the layout, creates the canvas with its view
 * manager and back key, runs the view builders, then creates the mediator and the installers.
 * Parts is the thread between these steps: builders read what is already there and add their own
 * pointers. The order of calls in Build therefore matters both for drawing and for what is set
 * when a step runs.
 */
#include "game/Scenes/LobbyScene.h"

#include "engine/content/AssetDatabase.h"
#include "engine/context/Context.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/media/MediaControls.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/VideoSurface.h"
#include "engine/views/UiView.h"
#include "engine/views/ViewManager.h"
#include "engine/widgets/Button.h"
#include "game/Collection/CollectionMediator.h"
#include "game/Gameplay/Installers/LobbyInstaller.h"
#include "game/Gameplay/Installers/MainMenuInstaller.h"
#include "game/Gameplay/Video/Streaming/MediaControl.h"
#include "game/Scenes/LobbyLayout.h"
#include "game/Scenes/SceneKit.h"
#include "game/UI/Chapter/LevelProgress.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/Mediators/MainMenuMediator.h"
#include "game/UI/Panels/ChapterPanel.h"
#include "game/UI/Panels/EpisodePanel.h"
#include "game/UI/Panels/LobbySettingsPanel.h"
#include "game/UI/Panels/MainMenuPanel.h"
#include "game/UI/Panels/Views/ChapterView.h"

namespace game::LobbyScene {

// One name serves both the object and its view within the mediator's category, so renaming one
// renames the other.
engine::GameObject& View(engine::GameObject& canvas, const std::string& name) {
    engine::GameObject& view = SceneKit::Fill(canvas, name);
    view.AddComponent<engine::UiView>(std::string(MainMenuMediator::Category), name, false);
    return view;
}

void BuildMediaViewer(engine::GameObject& canvas, Parts& parts) {
    // The carousel's preview player: a dark full-canvas layer, hidden until a preview plays.
    const SceneKit::VideoViewer built = SceneKit::BuildVideoViewer(
        canvas, engine::Color::Black().WithAlpha(0.92f), engine::VideoScaleMode::Fit);
    engine::GameObject& viewer = built.root;
    engine::CanvasGroup& group = built.cover;
    VideoPlayerScreen& screen = built.screen;
    // Gallery photos show here, fitted to the canvas at their authored size.
    engine::GameObject& picture = SceneKit::Fill(viewer, "Picture");
    // Starts hidden, beside the video in the same viewer. The screen gets both the holder and the
    // image inside it.
    picture.SetActive(false);
    engine::GameObject& shown = picture.CreateChild("Image");
    // Anchors and pivot all sit at the centre, so a size set on the image spreads evenly around
    // the middle of the canvas.
    shown.Rect().anchorMin = shown.Rect().anchorMax = shown.Rect().pivot = {0.5f, 0.5f};
    auto& image = shown.AddComponent<engine::Image>();
    image.fit = engine::ImageFit::Contain;
    screen.imageCont = &picture;
    screen.previeImage = &image;
    engine::Button& close =
        SceneKit::IconButton(viewer, "ViewerClose", "pictures/ui/icon-close.png", {24, 60});
    close.OnClick().Add([&screen] { screen.Hide(); });
    // Over every view, so the back key closes the viewer before anything under it.
    parts.backKey->entries.push_back({{}, &close, &group});
    parts.mediaScreen = &screen;
}

namespace {

// Needs parts complete: it hands the recorded pointers to the mediator and the lobby installer
// once, so a pointer recorded after this call would not reach them.
void Install(engine::Scene& scene, const Parts& parts) {
    engine::GameObject& mediatorObject = scene.CreateObject("MainMenuMediator");
    auto& mediator = mediatorObject.AddComponent<MainMenuMediator>();
    mediator._chapterView = parts.chapterView;
    mediator.audioKeys = parts.layout->audioKeys;
    mediator.mainMenuAudioKey = parts.layout->mainMenuAudioKey;

    engine::GameObject& contextObject = scene.CreateObject("SceneContext");
    auto& context = contextObject.AddComponent<engine::SceneContext>(scene.GetEngine());
    auto& lobby = contextObject.AddComponent<LobbyInstaller>();
    lobby._menuMediator = &mediator;
    lobby._menuPanel = parts.menuPanel;
    lobby._settingsPanel = parts.settingsPanel;
    lobby._chapterPanel = parts.chapterPanel;
    lobby._lobbyMediaControl = parts.lobbyMedia;
    lobby._levelProgress = parts.strip;
    lobby._mediaScreen = parts.mediaScreen;
    lobby._episodePanel = parts.episodePanel;
    auto& mainMenu = contextObject.AddComponent<MainMenuInstaller>();
    context.AddInstaller(lobby);
    context.AddInstaller(mainMenu);
    // Run comes last, once both installers are added and the lobby installer's fields are set, so
    // that installing finds the objects it works with.
    context.Run();
}

}  // namespace

void Build(engine::Scene& scene) {
    engine::Engine& engine = scene.GetEngine();
    auto& assets = engine::ProjectContext::Of(engine).GetContainer().Resolve<engine::AssetDatabase>();
    const std::shared_ptr<LobbyLayout> layout = assets.Load<LobbyLayout>(std::string(LobbyLayout::File));

    Parts parts;
    // A borrowed pointer: the local shared_ptr keeps the layout alive until Build returns, so
    // builders must not count on parts.layout after that.
    parts.layout = layout.get();
    engine::GameObject& canvas = SceneKit::CanvasRoot(scene, "Canvas", SceneKit::kNight);
    parts.views = &canvas.AddComponent<engine::ViewManager>();
    // Created before the views, because builders such as BuildMediaViewer add their entries to it.
    parts.backKey = &canvas.AddComponent<BackKey>();
    SceneKit::AddDeviceServices(scene);

    // The lobby's own player shows the chapter backgrounds; it lives as long as the scene.
    engine::GameObject& video = canvas.CreateChild("LobbyVideo");
    parts.lobbyPlayer = &video.AddComponent<engine::StreamingPlayer>();
    // The chapter backgrounds loop for as long as the chapter screen shows.
    parts.lobbyPlayer->SetLooping(true);
    parts.lobbyMedia = &video.AddComponent<MediaControl>();
    parts.lobbyMedia->SetMediaPlayer(parts.lobbyPlayer);

    // Drawing order: later views over earlier ones, popups over every view.
    BuildMainMenu(canvas, parts);
    BuildEpisode(canvas, parts);
    BuildChapter(canvas, parts);
    BuildCollection(canvas, parts);
    BuildSettings(canvas, parts);
    BuildPopups(canvas, parts);
    BuildMediaViewer(canvas, parts);
    // Joined here because the gallery is built before the viewer, so parts.mediaScreen is still
    // null while BuildCollection runs. parts.collectionMediator must be set by this point.
    parts.collectionMediator->mediaScreen = parts.mediaScreen;
    Install(scene, parts);
}

}  // namespace game::LobbyScene
