/*
 * Builds a whole tap gameplay scene in code, so that tests drive the real components. The
 * constructor first puts the audio service, the game object and the fixture's own save, progress
 * and loading objects into the project context and runs it; then it creates the canvas with its
 * videos, tap area, bar, panel, viewer and popup and links their fields by hand. It leaves the
 * scene context prepared but not run. StartScene runs that context and then hands the progress to
 * its readers, so a test makes its changes to wiring or progress between the two.
 */
#include "tests/game/gameplay/GameplayFixture.h"

#include "engine/context/Context.h"
#include "engine/media/MediaControls.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/Gameplay/Installers/TapGameplayInstaller.h"
#include "game/Gameplay/MiniGame/Drag/DragMiniGame.h"
#include "game/Gameplay/MiniGame/Tap/GameplayProgressBar.h"
#include "game/Gameplay/MiniGame/Tap/SimpleTapGameplay.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/Gameplay/Video/Streaming/InGameMediaControl.h"
#include "game/Gameplay/Video/Streaming/MediaControl.h"
#include "game/Kernel/Game.h"
#include "game/Kernel/SceneManagment/ISceneLoader.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/Kernel/Services/SoundTable.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/Mediators/GameplayUiMediator.h"
#include "game/UI/Mediators/PopupWinGame.h"
#include "game/UI/Panels/TapGameplayPanel.h"
#include "game/Vibration/VibrationSetter.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/game/progress/ProgressFixture.h"

namespace gameplay_test {

namespace {

using engine::GameObject;

// The clip paths are relative to the folder AudioFolder makes, and that function writes these two
// files by name; a new sound here needs its clip added there.
constexpr const char* kSoundTable = R"({
    "sounds": [
        {"key": "ButtonClick", "clip": "sfx/click.wav"},
        {"key": "CloseWindow", "clip": "sfx/close.wav"}
    ]
})";

// Both statics are set up on the first call, so the clips are written once per test process and
// later fixtures share them. folder must stand above made, whose initialiser uses it.
const std::filesystem::path& AudioFolder() {
    static const engine::test::TempFolder folder{"gameplay-audio"};
    static const bool made = [] {
        std::filesystem::create_directories(folder.Path() / "sfx");
        for (const char* clip : {"sfx/click.wav", "sfx/close.wav"})
            engine::test::WriteLevelWav(folder.Path() / clip, 0.2);
        return true;
    }();
    static_cast<void>(made);
    return folder.Path();
}

// A free function because the base class needs the configuration before any member of the fixture
// exists. It takes the headless settings and points audio at the generated clips.
engine::ApplicationConfig GameplayConfig() {
    engine::ApplicationConfig config = engine::test::MediaTest::Headless();
    config.audio.contentDir = AudioFolder();
    return config;
}

engine::StreamingPlayer& MakePlayer(GameObject& parent, const std::string& name,
                                    engine::VideoSurface* surface) {
    auto& player = parent.CreateChild(name).AddComponent<engine::StreamingPlayer>();
    player.SetTargetSurface(surface);
    return player;
}

}  // namespace

engine::Button& MakeButton(engine::GameObject& parent, const std::string& name) {
    GameObject& object = parent.CreateChild(name);
    object.AddComponent<engine::Image>();
    return object.AddComponent<engine::Button>();
}

void CountingSaves::SaveProgress() {
    // Thrown before any writer runs, so a save without progress neither changes anything nor
    // counts.
    if (!_progress) throw std::logic_error("no progress to save");
    // Writers put their state into the progress object in memory, and this function stores it
    // nowhere else. count goes up after the last writer, so a writer that throws leaves it as it
    // was.
    for (game::IWritePlayerProgress* writer : _processor.ProgressWriters()) writer->WriteProgress(*_progress);
    ++count;
}

GameplayTest::GameplayTest() : MediaTest(GameplayConfig()) {
    // Project scene.
    GameObject& audioRoot = engine.ProjectScene().CreateObject("Audio");
    auto& music = audioRoot.CreateChild("Music").AddComponent<engine::AudioSource>();
    sfx = &audioRoot.CreateChild("SFX").AddComponent<engine::AudioSource>();
    audio = &audioRoot.AddComponent<game::AudioService>();
    audio->ApplySoundTable(game::SoundTable::Parse(kSoundTable, "gameplay test table"), music, *sfx);
    gameEntry = &engine.ProjectScene().CreateObject("Game").AddComponent<game::Game>();
    gameEntry->StateMachine = &fsm;
    engine::ProjectContext& project = engine::ProjectContext::Of(engine);
    // Captures the fixture, and the bindings hand out its own members by instance. Game code
    // behind these interfaces therefore reaches the same objects a test inspects, and the fixture
    // has to outlive their use.
    project.AddInstaller([this](engine::Container& c) {
        c.Bind<game::Game>().FromInstance(*gameEntry).AsSingle();
        c.Bind<game::AudioService>().FromInstance(*audio).AsSingle();
        c.Bind<game::ISaveLoadService>().FromInstance(saves).AsSingle();
        c.Bind<game::IProgressProcessor>().FromInstance(processor).AsSingle();
        c.Bind<game::ILoadingScreen>().FromInstance(loading).AsSingle();
    });
    project.Run();

    GameObject& canvas = scene->CreateObject("Canvas");
    canvas.Rect().StretchToParent();
    views = &canvas.AddComponent<engine::ViewManager>();

    // Videos: idle under smile, and the face close-up.
    GameObject& videos = canvas.CreateChild("Videos");
    mainPlayer = &MakePlayer(videos, "Main", surface);
    GameObject& smile = videos.CreateChild("Smile");
    secondaryGroup = &smile.AddComponent<engine::CanvasGroup>();
    secondaryPlayer = &MakePlayer(smile, "Secondary", surface);
    GameObject& faceScreen = videos.CreateChild("FaceScreen");
    faceGroup = &faceScreen.AddComponent<engine::CanvasGroup>();
    facePlayer = &MakePlayer(faceScreen, "Face", surface);
    inGameMedia = &videos.AddComponent<game::InGameMediaControl>();
    // The order is main, secondary, face; the three share a type, so a swap would still compile.
    inGameMedia->SetPlayers(mainPlayer, secondaryPlayer, facePlayer);
    inGameMedia->SetFaceScreenContainer(&faceScreen);
    videoControl = &videos.AddComponent<game::GameplayVideoControl>();
    videoControl->_secondaryDisplay = secondaryGroup;
    videoControl->_faceDisplay = faceGroup;

    // The tap area with its feedback, and the bar.
    GameObject& tapArea = canvas.CreateChild("TapArea");
    tapArea.Rect().StretchToParent();
    tapArea.AddComponent<engine::Image>();
    tapGame = &tapArea.AddComponent<game::SimpleTapGameplay>();
    particles = &tapArea.CreateChild("Particles").AddComponent<engine::FeedbackPlayer>();
    // Particles and vibration each get a recording entry of their own, so a test can tell which of
    // the two was played.
    particleEffect = &particles->AddEntry<RecordingFeedback>();
    vibration = &tapArea.CreateChild("Vibration").AddComponent<engine::FeedbackPlayer>();
    vibrationEffect = &vibration->AddEntry<RecordingFeedback>();
    tapGame->_tapFeedbackParticles = particles;
    tapGame->_tapFeedbackVibration = vibration;
    vibrationSetter = &tapArea.AddComponent<game::VibrationSetter>();
    vibrationSetter->tapFeedback = vibration;

    GameObject& barObject = canvas.CreateChild("Bar");
    bar = &barObject.AddComponent<game::GameplayProgressBar>();
    barImage = &barObject.CreateChild("Fill").AddComponent<engine::Image>();
    barImage->filled = true;
    faceBorder = &barObject.CreateChild("FaceBorder").AddComponent<engine::Image>();
    artBorder = &barObject.CreateChild("ArtBorder").AddComponent<engine::Image>();
    startText = &barObject.CreateChild("StartText").AddComponent<engine::Text>();
    marker = &barObject.CreateChild("Marker");
    marker->Rect().anchoredPosition = {12, 0};
    markerGroup = &marker->AddComponent<engine::CanvasGroup>();
    bar->_progressBar = barImage;
    bar->_faceBorder = faceBorder;
    bar->_artBorder = artBorder;
    bar->text = startText;
    bar->_pointer = marker;
    bar->_pointerCanvasGroup = markerGroup;
    bar->tapGameplay = tapGame;
    // Pictures, colours and start texts are parallel lists: index 0 is for tapping and index 1 for
    // dragging. A change in one list has to keep the order of the others.
    bar->progressBars = {"pictures/ui/bar-tap.png", "pictures/ui/bar-drag.png"};
    bar->colors = {engine::Color::Hex(0xff8040), engine::Color::Hex(0x40a0ff)};
    bar->startText = {"Tap to make her laugh!", "Drag the heart quickly!"};
    bar->_settings = {0.05f, 0.04f, 0.1f, 0.05f};
    bar->dragSOEpisodes.Episodes = {112, 123};
    tapGame->_gameplayProgressBar = bar;

    GameObject& handleObject = canvas.CreateChild("DragHandle");
    handleObject.Rect().SetSize({150, 150});
    handleObject.AddComponent<engine::Image>();
    handle = &handleObject.AddComponent<game::DragMiniGame>();
    handle->tapGameplay = tapGame;
    handleObject.SetActive(false);
    tapGame->dragMiniGame = handle;

    // The panel and its cover.
    GameObject& panelObject = canvas.CreateChild("Panel");
    panelObject.Rect().StretchToParent();
    panel = &panelObject.AddComponent<game::TapGameplayPanel>();
    // The chained assignment gives the panel and the fixture the same button, so a test reaches
    // the one the panel holds.
    panel->_btnSettings = btnSettings = &MakeButton(panelObject, "BtnGameplaySettings");
    cover = &panelObject.CreateChild("TapToPlay");
    cover->Rect().StretchToParent();
    panel->_tapToPlayContainer = cover;
    panel->_btnTapToPlay = btnTapToPlay = &MakeButton(*cover, "BtnTapToPlay");

    // The media viewer.
    GameObject& viewer = canvas.CreateChild("Viewer");
    auto& viewerGroup = viewer.AddComponent<engine::CanvasGroup>();
    GameObject& viewerVideo = viewer.CreateChild("Video");
    viewerPlayer = &viewerVideo.AddComponent<engine::StreamingPlayer>();
    viewerPlayer->SetTargetSurface(surface);
    auto& viewerUi = viewerVideo.AddComponent<engine::MediaControls>();
    // The controls and the media control have to refer to one player, this one, which is separate
    // from the three scene players.
    viewerUi.SetPlayer(viewerPlayer);
    viewerMedia = &viewerVideo.AddComponent<game::MediaControl>();
    viewerMedia->SetMediaPlayer(viewerPlayer);
    mediaScreen = &viewer.AddComponent<game::VideoPlayerScreen>();
    mediaScreen->SetMediaControl(viewerMedia);
    mediaScreen->SetPlayerUI(&viewerUi);
    mediaScreen->SetScreenCanvasGroup(&viewerGroup);
    mediaScreen->videoCont = &viewerVideo;

    // The win popup.
    GameObject& popupObject = canvas.CreateChild("PopupLevelWin");
    winPopup = &popupObject.AddComponent<engine::Popup>("PopupLevelWin");
    winContainer = &popupObject.CreateChild("Items");
    winList = &popupObject.AddComponent<game::PopupWinGame>();
    winList->_container = winContainer;
    // The template makes an item on demand, with the two images its fields need already linked;
    // without a parent the item is created directly in the scene.
    winList->_itemTemplate = engine::Template<game::WinPopupCollectionItem>(
        "WinItem", [](engine::Scene& s, GameObject* parent) -> game::WinPopupCollectionItem& {
            GameObject& object = parent ? parent->CreateChild("WinItem") : s.CreateObject("WinItem");
            auto& item = object.AddComponent<game::WinPopupCollectionItem>();
            GameObject& picture = object.CreateChild("Picture");
            picture.Rect().SetSize({10, 10});
            item._contentImage = picture.AddComponent<engine::Image>();
            item._typeImage = object.CreateChild("Type").AddComponent<engine::Image>();
            return item;
        });
    winList->_contentTypeToIcons = {
        {game::CollectionItemType::Photo, "pictures/ui/type-photo.png", {300, 400}},
        {game::CollectionItemType::Video, "pictures/ui/type-video.png", {400, 300}},
        {game::CollectionItemType::Tool, "pictures/ui/type-tool.png", {200, 200}},
    };
    MakeButton(popupObject, "Button");

    GameObject& mediatorObject = canvas.CreateChild("Mediator");
    mediator = &mediatorObject.AddComponent<game::GameplayUiMediator>();
    pointerIcon = &mediatorObject.CreateChild("RewardPhoto").AddComponent<engine::Image>();
    mediator->_pointerIcon = pointerIcon;

    GameObject& contextObject = scene->CreateObject("SceneContext");
    context = &contextObject.AddComponent<engine::SceneContext>(engine);
    installer = &contextObject.AddComponent<game::TapGameplayInstaller>();
    installer->tapGameplayPanel = panel;
    installer->gameplayUiMediator = mediator;
    installer->_inGameMediaControl = inGameMedia;
    installer->_gameplayVideoControl = videoControl;
    installer->_tapGameplay = tapGame;
    installer->_mediaScreen = mediaScreen;
    installer->_finalMediaControl = viewerMedia;
    context->AddInstaller(*installer);

    progress = std::make_shared<game::PlayerProgress>();
    auto episode = std::make_shared<game::EpisodeData>(progress_test::MakeEpisode(1, 2, 3));
    episode->faceVideos = engine::AssetRef<game::FaceVideoAsset>(
        "episodes/ep1/face.json",
        std::make_shared<game::FaceVideoAsset>(game::FaceVideoAsset{"tone.mp4", "tone.mp4", "long.mp4"}));
    // Overwrites the paths of each area: idle and smile share one clip, while the final video is a
    // different one and can be told apart by its path.
    for (game::GirlAreaVideoData& area : episode->girlAreas) {
        area.pathIdleVideo = "long.mp4";
        area.pathSmileVideo = "long.mp4";
        area.pathFinalVideo = "grey.mp4";
    }
    progress->episodes.push_back(episode);
    // Starting ids, which a test can change before StartScene hands this object to the readers.
    progress->lastGameInfo.episodeId = 1;
    progress->lastGameInfo.areaId = 1;
    SetPlayedId("1,1,1");
}

GameplayTest::~GameplayTest() = default;

// Stores the value under the bar's own key constant, so fixture and bar can't drift apart on the
// name. The constructor's value shows the form: three numbers with commas, "1,1,1".
void GameplayTest::SetPlayedId(const std::string& value) {
    engine.Prefs().SetString(game::GameplayProgressBar::PLAYED_ID_EPISODE, value);
}

// Informs whoever the processor lists at this moment; a reader added afterwards needs another
// call.
void GameplayTest::InformReaders() {
    for (game::IReadPlayerProgress* reader : processor.ProgressReaders()) reader->ReadProgress(*progress);
}

void GameplayTest::StartScene() {
    // Running the context comes first: a reader that joins the processor during it would otherwise
    // miss the progress.
    context->Run();
    InformReaders();
}

// Turns seconds into steps at 30 a second: 0.5 gives 15. Rounding, rather than cutting, keeps a
// product just below a whole number from losing a step, and a wait under 1/60 of a second gives no
// step at all.
void GameplayTest::Wait(float seconds) {
    Steps(static_cast<int>(std::lround(seconds * 30.0f)));
}

// A reference, so a test can change the area's data in place.
game::GirlAreaVideoData& GameplayTest::Area() {
    return progress->GetVideoDataForArea();
}

game::ChapterCollections& GameplayTest::Rewards() {
    return progress->GetCurrentCollection();
}

}  // namespace gameplay_test
