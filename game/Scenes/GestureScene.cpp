#include "game/Scenes/GestureScene.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/content/AssetDatabase.h"
#include "engine/context/Context.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/media/ClipPlayer.h"
#include "engine/media/MediaSystem.h"
#include "engine/stroke/GestureDetector.h"
#include "engine/stroke/GesturePatterns.h"
#include "engine/stroke/StrokeSurface.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/VideoSurface.h"
#include "engine/views/ViewManager.h"
#include "engine/widgets/Button.h"
#include "game/Gameplay/Installers/GestureGameplayInstaller.h"
#include "game/Gameplay/Installers/GestureSplitVideoGameplayInstaller.h"
#include "game/Gameplay/MiniGame/Gesture/GestureGameplay.h"
#include "game/Gameplay/MiniGame/GestureSplitVideo/GestureSplitVideoGameplay.h"
#include "game/Gameplay/MiniGame/Tap/GameplayProgressBar.h"
#include "game/Gameplay/Video/GameplayMultyVideoControl.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/Gameplay/Video/Streaming/InGameMediaControl.h"
#include "game/Gameplay/Video/VideoControl.h"
#include "game/Kernel/Services/PersistantProgress/IPersistantProgressService.h"
#include "game/Scenes/GameplayPieces.h"
#include "game/Scenes/GestureLayout.h"
#include "game/Scenes/SceneKit.h"
#include "game/UI/BackKey.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/Mediators/GameplayUiMediator.h"
#include "game/UI/Panels/GestureGameplayPanel.h"
#include "game/UI/Panels/VideoControlPanel.h"
#include "game/UI/SettingsScreen/SettingsPanel.h"

namespace game::GestureScene {

namespace {

using engine::GameObject;

// The drawing surface fills the lower part of the canvas left of the bar; the score label and the start
// text lie on it near the bottom (they take no touches), below the face.
constexpr engine::Rect kDrawArea{0, 820, 940, 1100};
constexpr float kTrailWidth = 14;
// The gesture scene's clip window, where the tap scene shows the face close-up.
constexpr engine::Rect kClipWindow{1080 - 40 - GameplayPieces::kFaceSize, 200, GameplayPieces::kFaceSize,
                                   GameplayPieces::kFaceSize};

struct Common {
    std::shared_ptr<GestureLayout> layout;
    std::shared_ptr<engine::GesturePatterns> patterns;
    std::shared_ptr<PlayerProgress> progress;
    BackKey* backKey = nullptr;
    engine::Text* label = nullptr;
    engine::GestureDetector* detector = nullptr;
    GameplayProgressBar* bar = nullptr;
    engine::Image* rewardPhoto = nullptr;
    GestureGameplayPanel* panel = nullptr;
    engine::Button* back = nullptr;
    GameplayUiMediator* mediator = nullptr;
    SettingsPanel* settings = nullptr;
};

// Gathers the data both scenes need before any object is created, so a failure here leaves the
// scene empty.
Common Load(engine::Scene& scene) {
    // The project's container and not the scene's, whose context is created at the end of the
    // build.
    engine::Container& project = engine::ProjectContext::Of(scene.GetEngine()).GetContainer();
    auto& assets = project.Resolve<engine::AssetDatabase>();
    Common common;
    common.layout = assets.Load<GestureLayout>(std::string(GestureLayout::File));
    // The patterns' path is authored in the layout, so the layout has to be loaded first.
    common.patterns = assets.Load<engine::GesturePatterns>(common.layout->patterns);
    common.progress = project.Resolve<IPersistantProgressService>().Progress();
    // The progress tells which episode and area are played, and later steps use it unchecked, so a
    // null is stopped here with a clear message.
    if (!common.progress) throw std::runtime_error("a gesture scene was loaded before the progress");
    return common;
}

GameObject& Canvas(engine::Scene& scene, Common& common) {
    GameObject& canvas = SceneKit::CanvasRoot(scene, "Canvas", engine::Color::Black());
    canvas.AddComponent<engine::ViewManager>();
    common.backKey = &canvas.AddComponent<BackKey>();
    SceneKit::AddDeviceServices(scene);
    GameplayPieces::AddMusic(scene, common.layout->audioKeys);
    return canvas;
}

// The drawing surface and the score label above it.
void BuildDrawing(GameObject& canvas, Common& common) {
    GameObject& area = SceneKit::Place(canvas, "DrawArea", kDrawArea);
    auto& detector = area.AddComponent<engine::GestureDetector>();
    detector.acceptThreshold = common.layout->acceptThreshold;
    detector.SetPatterns(common.patterns);
    engine::StrokeSurface& surface = detector.Surface();
    surface.lineColor = SceneKit::kAccentLight;
    surface.lineWidth = kTrailWidth;
    // Where to draw, while the game waits for a drawing.
    surface.idleColor = SceneKit::kAccentLight.WithAlpha(0.12f);
    engine::Text& label = SceneKit::PanelLabel(canvas, "GestureScore", "", GameplayPieces::kScoreRect, 44);
    common.detector = &detector;
    common.label = &label;
}

void BuildBar(GameObject& canvas, Common& common, engine::Image& faceBorder) {
    const GestureLayout& layout = *common.layout;
    const GameplayPieces::BarLook look{GestureLayout::File, layout.progress, {},
                                       layout.progressBars, layout.colors,   layout.startText,
                                       layout.marker};
    const GameplayPieces::Bar built = GameplayPieces::BuildBar(canvas, look, faceBorder);
    common.bar = &built.bar;
    common.rewardPhoto = &built.rewardPhoto;
}

// The back and settings buttons and the cover, whose button starts the game.
void BuildPanel(GameObject& canvas, Common& common) {
    // The panel object holds the buttons and the cover, and the settings overlay is then added to
    // the canvas itself, so it is drawn above all of them.
    GameObject& object = SceneKit::Fill(canvas, "Panel");
    auto& panel = object.AddComponent<GestureGameplayPanel>();
    const GameplayPieces::Buttons buttons = GameplayPieces::BuildButtons(object, *common.backKey);
    panel._btnSettings = &buttons.settings;
    const GameplayPieces::Cover cover = GameplayPieces::BuildCover(object, "BtnGestureStart", "Tap to play");
    // The hint fits exactly between the cover's caption, which ends at 980, and the hand, which
    // starts at 1040.
    SceneKit::Label(cover.root, "Hint", "then draw a shape", {0, 980, 1080, 60}, 36).color =
        SceneKit::kTextDim;
    panel._tapToPlayContainer = &cover.root;
    // The panel is a component on the canvas, so the captured reference outlives this function.
    cover.button.OnClick().Add([&panel] { panel.StartGame(); });
    common.panel = &panel;
    common.back = &buttons.back;
    common.settings = &GameplayPieces::BuildSettings(canvas, buttons.settings, *common.backKey);
}

// A clip player on a video surface filling its object.
VideoControl& ClipLayer(GameObject& parent, const std::string& name) {
    // Surface, player and control share one object, which lets callers find the player again from
    // the returned control.
    GameObject& layer = SceneKit::Fill(parent, name);
    auto& surface = layer.AddComponent<engine::VideoSurface>();
    surface.scaleMode = engine::VideoScaleMode::Fill;
    auto& player = layer.AddComponent<engine::ClipPlayer>();
    player.SetTargetSurface(&surface);
    return layer.AddComponent<VideoControl>();
}

// The two parts of the clip window that the installer needs. Both are references to components in
// the scene, so the struct can be returned by value.
struct ClipWindow {
    VideoControl& clip;
    VideoControlPanel& panel;
};

// The episode's face in a rounded window, looping, with pause and stop below its picture; tapping the
// picture after a stop plays it again and brings the buttons back.
ClipWindow BuildClipWindow(GameObject& canvas, const Common& common) {
    // The window stands at x 680, y 200 and is 360 units square; its border plate adds 12 on each
    // side, making 384.
    GameObject& window = SceneKit::Place(canvas, "ClipWindow", kClipWindow);
    // A rounded plate behind the picture, wide enough to frame its corners.
    SceneKit::Picture(window, "Border", "pictures/ui/tile-shade.png",
                      {-12, -12, kClipWindow.width + 24, kClipWindow.height + 24})
        .color = SceneKit::kAccent;
    VideoControl& clip = ClipLayer(window, "Clip");
    // The replay button sits on the clip's own object, so the whole picture is the place to tap.
    engine::Button& replay = clip.gameObject().AddComponent<engine::Button>();
    // Transparent, so it does not hide the clip, but it gives the button an image to be touched
    // on.
    clip.gameObject().AddComponent<engine::Image>().color = engine::Color::White().WithAlpha(0);

    // The controls are centred, 60 + 240 + 60 = 360, and end 12 units above the window's lower
    // edge. Inside, two 108-unit buttons with a gap of 24 fill the 240. Being created after the
    // clip, they lie above its replay button.
    GameObject& controls = SceneKit::Place(window, "ClipControls", {60, kClipWindow.height - 108, 240, 96});
    auto& group = controls.AddComponent<engine::CanvasGroup>();
    auto& panel = controls.AddComponent<VideoControlPanel>();
    engine::Button& pause = SceneKit::TextButton(controls, "BtnVideoPause", "||", {0, 0, 108, 96}, false);
    engine::Button& stop = SceneKit::TextButton(controls, "BtnVideoStop", "", {132, 0, 108, 96}, false);
    // A stop sign: a square is what every player shows.
    engine::Image& square =
        SceneKit::Place(stop.gameObject(), "Square", {36, 30, 36, 36}).AddComponent<engine::Image>();
    // The square is centred on the 108 x 96 button: 36 + 36 + 36 across and 30 + 36 + 30 down.
    square.color = SceneKit::kTextColor;
    // Takes no touches, so a press on the square goes to the stop button under it.
    square.raycastTarget = false;
    panel._canvasGroup = &group;
    panel._btnPause = &pause;
    panel._btnStop = &stop;
    // Looks the label up by name and uses the result unchecked, so TextButton has to keep calling
    // its text child Caption.
    panel._pauseLabel = pause.gameObject().Find("Caption")->GetComponent<engine::Text>();
    // Plays the clip and shows the panel again in one press, so the picture does not run without
    // its buttons.
    replay.OnClick().Add([&clip, &panel] {
        clip.Play();
        panel.Show();
    });

    // ClipLayer returns the control alone, so the player it put on the same object is fetched
    // here.
    engine::ClipPlayer& player = *clip.gameObject().GetComponent<engine::ClipPlayer>();
    const std::shared_ptr<FaceVideoAsset> face = common.progress->GetEpisodeFaceVideoAsset();
    // Covers both an episode without a face video and one whose idle path is empty.
    if (face && !face->pathIdle.empty()) {
        // The authored path is relative, so it is joined to the streaming assets folder and given
        // to the player as an address.
        player.SetSource(engine::VideoSource::Url);
        player.SetUrl(
            (engine::MediaSystem::Of(canvas.GetEngine()).StreamingAssetsDir() / face->pathIdle).string());
        player.SetLooping(true);
    } else {
        // Nothing to show: no window, rather than an empty one.
        window.SetActive(false);
    }
    // Returned even when the window is inactive: the components exist and the installer can still
    // be given them.
    return {clip, panel};
}

}  // namespace

void Build(engine::Scene& scene) {
    Common common = Load(scene);
    GameObject& canvas = Canvas(scene, common);

    // Drawing order: videos, the clip window, the drawing surface and label, the bar, the buttons and
    // cover, the settings overlay, the viewer.
    const GameplayPieces::Videos videos = GameplayPieces::BuildVideos(canvas);
    const ClipWindow window = BuildClipWindow(canvas, common);
    BuildDrawing(canvas, common);
    BuildBar(canvas, common, videos.faceBorder);
    auto& game = canvas.CreateChild("GestureGameplay").AddComponent<GestureGameplay>();
    game._lblScore = common.label;
    game._gameplayProgressBar = common.bar;
    game._drawDetector = common.detector;
    common.detector->Recognized().Add(&game, &GestureGameplay::OnRecognize);
    BuildPanel(canvas, common);
    const SceneKit::VideoViewer viewer =
        SceneKit::BuildVideoViewer(canvas, engine::Color::Black(), engine::VideoScaleMode::Fill);
    GameplayUiMediator& mediator = GameplayPieces::BuildMediator(canvas, *common.back, *common.rewardPhoto);

    GameObject& contextObject = scene.CreateObject("SceneContext");
    auto& context = contextObject.AddComponent<engine::SceneContext>(scene.GetEngine());
    auto& installer = contextObject.AddComponent<GestureGameplayInstaller>();
    installer._gestureGameplayPanel = common.panel;
    installer.gameplayUiMediator = &mediator;
    installer._videoControl = &window.clip;
    installer._gameplayVideoControl = &videos.control;
    installer._gestureGameplay = &game;
    installer._inGameMediaControl = &videos.media;
    installer._mediaScreen = &viewer.screen;
    installer._videoControlPanel = &window.panel;
    installer.settingsPanel = common.settings;
    context.AddInstaller(installer);
    context.Run();
    if (window.clip.gameObject().ActiveInHierarchy()) window.clip.Play();
}

void BuildSplitVideo(engine::Scene& scene) {
    Common common = Load(scene);
    const GirlAreaVideoData& area = common.progress->GetVideoDataForArea();
    const std::int32_t episodeId = common.progress->GetCurrentEpisode().id;
    const GestureVideoArea* entry = common.layout->FindVideoArea(episodeId, area.id);
    if (!entry || !entry->videoAreaData.Get())
        throw std::runtime_error(std::string(GestureLayout::File) + ": no clip set for episode " +
                                 std::to_string(episodeId) + " area " + std::to_string(area.id) + " ('" +
                                 area.name + "')");
    GameObject& canvas = Canvas(scene, common);

    // The layers, idle at the bottom; the smile, laughter and reverse groups decide which is seen.
    GameObject& layersObject = SceneKit::Fill(canvas, "Layers");
    auto layer = [&layersObject](const std::string& name, engine::CanvasGroup** group) -> VideoControl& {
        GameObject& object = SceneKit::Fill(layersObject, name);
        if (group) *group = &object.AddComponent<engine::CanvasGroup>();
        return ClipLayer(object, "Video");
    };
    engine::CanvasGroup* smileGroup = nullptr;
    engine::CanvasGroup* laughterGroup = nullptr;
    engine::CanvasGroup* reverseGroup = nullptr;
    auto& layers = layersObject.AddComponent<GameplayMultyVideoControl>();
    layers._areaData = *entry->videoAreaData.Get();
    layers._videoControlIdle = &layer("Idle", nullptr);
    layers._videoControlSmile = &layer("Smile", &smileGroup);
    layers._videoControlLaughter = &layer("Laughter", &laughterGroup);
    layers._videoControlReverse = &layer("Reverse", &reverseGroup);
    layers._canvasGroupSmile = smileGroup;
    layers._canvasGroupLaugter = laughterGroup;
    layers._canvasGroupReverse = reverseGroup;

    BuildDrawing(canvas, common);
    // No face close-up here: the bar's face border is kept out of sight.
    engine::Image& faceBorder =
        SceneKit::Picture(canvas, "FaceBorder", "pictures/ui/tile-mask.png", {0, 0, 0, 0});
    faceBorder.gameObject().SetActive(false);
    BuildBar(canvas, common, faceBorder);
    GameObject& gameObject = canvas.CreateChild("GestureSplitVideoGameplay");
    auto& game = gameObject.AddComponent<GestureSplitVideoGameplay>();
    game._lblScore = common.label;
    game._gameplayProgressBar = common.bar;
    game._drawDetector = common.detector;
    game._audioSource = &gameObject.AddComponent<engine::AudioSource>();
    common.detector->Recognized().Add(&game, &GestureSplitVideoGameplay::OnRecognize);
    BuildPanel(canvas, common);

    // What the mediator asks for: a video direction with no players of its own and a viewer, both
    // hidden and idle for the whole scene.
    const SceneKit::VideoViewer viewer =
        SceneKit::BuildVideoViewer(canvas, engine::Color::Black(), engine::VideoScaleMode::Fill);
    GameObject& standIn = canvas.CreateChild("MediatorVideo");
    auto& media = standIn.AddComponent<InGameMediaControl>();
    auto& direction = standIn.AddComponent<GameplayVideoControl>();
    GameplayUiMediator& mediator = GameplayPieces::BuildMediator(canvas, *common.back, *common.rewardPhoto);

    GameObject& contextObject = scene.CreateObject("SceneContext");
    auto& context = contextObject.AddComponent<engine::SceneContext>(scene.GetEngine());
    auto& installer = contextObject.AddComponent<GestureSplitVideoGameplayInstaller>();
    installer._gestureGameplayPanel = common.panel;
    installer.gameplayUiMediator = &mediator;
    installer._gameplayVideoControl = &layers;
    installer._gestureGameplay = &game;
    installer._mediatorVideoControl = &direction;
    installer._inGameMediaControl = &media;
    installer._mediaScreen = &viewer.screen;
    installer.settingsPanel = common.settings;
    context.AddInstaller(installer);
    context.Run();
}

}  // namespace game::GestureScene
