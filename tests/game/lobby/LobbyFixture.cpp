/*
 * Builds a lobby in code for the lobby tests: project services first, then a canvas of views,
 * panels, popups and video players, and last a scene context with two installers. The constructor
 * runs the project installers but leaves the scene context waiting. StartAsMainMenu or
 * StartAsChapter then runs it and hands the progress to the registered readers. Most pointers kept
 * in the fixture are also stored in the panels, so a test presses and reads the very objects the
 * game code holds. Saves go through CountingSaves, which shares the fixture's processor and
 * progress pointer.
 */
#include "tests/game/lobby/LobbyFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/context/Context.h"
#include "engine/media/MediaControls.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/Gameplay/Installers/LobbyInstaller.h"
#include "game/Gameplay/Installers/MainMenuInstaller.h"
#include "game/Gameplay/Video/Streaming/MediaControl.h"
#include "game/Kernel/Game.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"
#include "game/Kernel/SceneManagment/ISceneLoader.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/Kernel/Services/SoundTable.h"
#include "game/UI/Chapter/LevelProgress.h"
#include "game/UI/Chapter/LevelProgressSegment.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/Mediators/MainMenuMediator.h"
#include "game/UI/Panels/ChapterPanel.h"
#include "game/UI/Panels/EpisodePanel.h"
#include "game/UI/Panels/LobbySettingsPanel.h"
#include "game/UI/Panels/MainMenuPanel.h"
#include "game/UI/Panels/Views/ChapterPointView.h"
#include "game/UI/Panels/Views/ChapterView.h"
#include "game/UI/Scroll/EpisodeCardView.h"
#include "game/UI/Scroll/EpisodeListBank.h"
#include "game/UI/Scroll/EpisodeListBox.h"
#include "game/UI/Scroll/EpisodeSelectorView.h"
#include "game/UI/SettingsScreen/SliderWithLabel.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/game/progress/ProgressFixture.h"

namespace lobby_test {

namespace {

using engine::GameObject;

// The clip paths are relative to the folder that AudioFolder makes, and the two lists must stay in
// step: a clip named here needs a file written there. The mediator's audio keys, set in the
// constructor, have their entries here too.
constexpr const char* kSoundTable = R"({
    "sounds": [
        {"key": "BackMusic", "clip": "music/back.wav"},
        {"key": "Episode1", "clip": "music/ep1.wav"},
        {"key": "Episode2", "clip": "music/ep2.wav"},
        {"key": "Episode3", "clip": "music/ep3.wav"},
        {"key": "Default", "clip": "sfx/default.wav"},
        {"key": "ButtonClick", "clip": "sfx/click.wav"}
    ]
})";

// The name serves twice, as the object's name and as the view's name in the "Lobby" group, the
// pair that Show, Hide and IsVisible are called with. The UiView is already attached on return, so
// the caller can fetch it with GetComponent.
GameObject& View(GameObject& canvas, const std::string& name) {
    GameObject& view = canvas.CreateChild(name);
    view.Rect().StretchToParent();
    view.AddComponent<engine::UiView>("Lobby", name, false);
    return view;
}

engine::Button& MakeButton(GameObject& parent, const std::string& name) {
    GameObject& object = parent.CreateChild(name);
    object.AddComponent<engine::Image>();
    return object.AddComponent<engine::Button>();
}

engine::Text& MakeText(GameObject& parent, const std::string& name) {
    return parent.CreateChild(name).AddComponent<engine::Text>();
}

game::EpisodeCardView& MakeCard(GameObject& box) {
    GameObject& card = box.CreateChild("Card");
    auto& view = card.AddComponent<game::EpisodeCardView>();
    view._imgBG = card.AddComponent<engine::Image>();
    GameObject& picture = card.CreateChild("Picture");
    picture.Rect().SetSize({330, 330});
    view._imgGirl = picture.AddComponent<engine::Image>();
    view._girlRT = picture;
    view._lblName = MakeText(card, "Name");
    view._lblEpisodeInfo = MakeText(card, "Info");
    GameObject& play = card.CreateChild("Play");
    // Starts inactive, so a test that finds it active knows that something turned it on after the
    // card was built.
    play.SetActive(false);
    view._showOnCentered.emplace_back(play);
    view._normalColor = engine::Color::White();
    view._lockedGirlColor = engine::Color::Hex(0x404040);
    view._lockedBGColor = engine::Color::Hex(0x202020);
    view._lockedNameColor = engine::Color::Hex(0x808080);
    view._lockedInfoColor = engine::Color::Hex(0x606060);
    return view;
}

// Both slider and caption are references to the caller's pointers, so one call wires the row and
// fills the fixture's members, which are null until then.
game::SliderWithLabel& MakeRow(GameObject& parent, const std::string& name, engine::Slider*& slider,
                               engine::Text*& caption) {
    GameObject& row = parent.CreateChild(name);
    auto& component = row.AddComponent<game::SliderWithLabel>();
    slider = &row.CreateChild("Slider").AddComponent<engine::Slider>();
    caption = &MakeText(row, "Caption");
    component._slider = slider;
    component._label = caption;
    return component;
}

}  // namespace

// Writers go first and the snapshot last, so saved holds lastGameInfo as the writers left it, and
// its size is the number of finished saves. A writer that throws leaves no entry. _progress refers
// to the fixture's own pointer, so after MakeProgress the new object is the one written and
// recorded.
void CountingSaves::SaveProgress() {
    if (!_progress) throw std::logic_error("no progress to save");
    for (game::IWritePlayerProgress* writer : _processor.ProgressWriters()) writer->WriteProgress(*_progress);
    saved.push_back(_progress->lastGameInfo);
}

namespace {

// The sounds the lobby plays, made once for the test program.
const std::filesystem::path& AudioFolder() {
    // Function statics are initialised once, in order, on the first call: the folder exists before
    // the lambda writes into it, and it lasts until the program ends, so the tests share the
    // clips. If the writing throws, the next call tries it again.
    static const engine::test::TempFolder folder{"lobby-audio"};
    static const bool made = [] {
        std::filesystem::create_directories(folder.Path() / "music");
        std::filesystem::create_directories(folder.Path() / "sfx");
        for (const char* clip : {"music/back.wav", "music/ep1.wav", "music/ep2.wav", "music/ep3.wav"})
            engine::test::WriteLevelWav(folder.Path() / clip, 2.0);
        for (const char* clip : {"sfx/default.wav", "sfx/click.wav"})
            engine::test::WriteLevelWav(folder.Path() / clip, 0.2);
        return true;
    }();
    static_cast<void>(made);
    return folder.Path();
}

// A free function because it is called in the constructor's initialiser list, before the base
// class and the fixture's members exist. It keeps the media tests' headless settings and changes
// just the audio folder.
engine::ApplicationConfig LobbyConfig() {
    engine::ApplicationConfig config = engine::test::MediaTest::Headless();
    config.audio.contentDir = AudioFolder();
    return config;
}

}  // namespace

// The fixture's members are initialised before this body, so fsm, processor and saves can be
// handed out here. Keep the order: the project bindings have to be in place before the scene
// context runs, and the lobby installer needs its fields filled by then.
LobbyTest::LobbyTest() : MediaTest(LobbyConfig()) {
    // Project scene: the run-long services.
    GameObject& audioRoot = engine.ProjectScene().CreateObject("Audio");
    music = &audioRoot.CreateChild("Music").AddComponent<engine::AudioSource>();
    music->SetLoop(true);
    sfx = &audioRoot.CreateChild("SFX").AddComponent<engine::AudioSource>();
    audio = &audioRoot.AddComponent<game::AudioService>();
    audio->ApplySoundTable(game::SoundTable::Parse(kSoundTable, "lobby test table"), *music, *sfx);
    gameEntry = &engine.ProjectScene().CreateObject("Game").AddComponent<game::Game>();
    gameEntry->StateMachine = &fsm;
    engine::ProjectContext& project = engine::ProjectContext::Of(engine);
    // Binds objects that the fixture holds, so what lobby code resolves is what the tests look at.
    // A request for ISaveLoadService, for example, ends at saves.
    project.AddInstaller([this](engine::Container& c) {
        c.Bind<game::Game>().FromInstance(*gameEntry).AsSingle();
        c.Bind<game::AudioService>().FromInstance(*audio).AsSingle();
        c.Bind<game::ISaveLoadService>().FromInstance(saves).AsSingle();
        c.Bind<game::IProgressProcessor>().FromInstance(processor).AsSingle();
    });
    project.Run();

    // The lobby scene.
    GameObject& canvas = scene->CreateObject("Canvas");
    canvas.Rect().StretchToParent();
    views = &canvas.AddComponent<engine::ViewManager>();

    GameObject& mainMenu = View(canvas, "MainMenu");
    GameObject& carousel = mainMenu.CreateChild("Carousel");
    list = &carousel.AddComponent<engine::CircularScrollList>();
    boxes = &carousel.CreateChild("Boxes");
    list->boxContainer = boxes;
    // Three boxes face the four items that the bank gets below, so a box has to be reused before
    // each item can have been shown.
    for (int i = 0; i < 3; ++i) {
        GameObject& box = boxes->CreateChild("Box" + std::to_string(i));
        box.AddComponent<game::EpisodeListBox>()._cardView = MakeCard(box);
    }
    bank = &carousel.AddComponent<game::EpisodeListBank>();
    carouselSound = &carousel.AddComponent<engine::AudioSource>();
    carouselSound->SetMute(true);
    bank->audioSource = carouselSound;
    bank->SetContents(Items());
    list->SetBank<game::EpisodeItemModel>(*bank);
    selector = &carousel.AddComponent<game::EpisodeSelectorView>();
    selector->_list = list;
    selector->_boxesContainer = boxes;
    menuPanel = &mainMenu.AddComponent<game::MainMenuPanel>();
    menuPanel->episodeSelectorView = selector;
    menuPanel->_lblTitleInfo = titleInfo = &MakeText(mainMenu, "TitleInfo");
    menuPanel->_lblTitle = title = &MakeText(mainMenu, "Title");
    menuPanel->_btnEpisode = btnEpisode = &MakeButton(mainMenu, "BtnEpisode");
    menuPanel->_btnSettings = btnSettings = &MakeButton(mainMenu, "BtnSettings");
    menuPanel->_lblProgress = menuProgress = &MakeText(mainMenu, "Progress");
    menuPanel->_progressFill = menuProgressFill =
        &mainMenu.CreateChild("ProgressFill").AddComponent<engine::Image>();

    GameObject& chapter = View(canvas, "Chapter");
    chapterPanel = &chapter.AddComponent<game::ChapterPanel>();
    chapterPanel->_uiView = chapter.GetComponent<engine::UiView>();
    GameObject& coverObject = chapter.CreateChild("Cover");
    cover = &coverObject.AddComponent<engine::CanvasGroup>();
    chapterPanel->_canvasGroup = cover;
    GameObject& points = chapter.CreateChild("Points");
    pointContainer = &points.CreateChild("Container");
    pointContainer->Rect().StretchToParent();
    chapterView = &points.AddComponent<game::ChapterView>();
    chapterView->_container = pointContainer;
    // The template may build points long after this constructor has returned. The lambda captures
    // nothing, so it holds no reference to a local. Without a parent the point becomes an object
    // of the scene itself.
    chapterView->_areaItem = engine::Template<game::ChapterPointView>(
        "ChapterPoint", [](engine::Scene& s, GameObject* parent) -> game::ChapterPointView& {
            GameObject& point = parent ? parent->CreateChild("ChapterPoint") : s.CreateObject("ChapterPoint");
            point.Rect().SetSize({120, 120});
            point.Rect().anchoredPosition = {0, 10};
            auto& view = point.AddComponent<game::ChapterPointView>();
            view._btnUse = MakeButton(point, "Button");
            view._imgIcon = point.CreateChild("Icon").AddComponent<engine::Image>();
            return view;
        });
    chapterPanel->_chapterView = chapterView;
    GameObject& stripObject = chapter.CreateChild("Strip");
    strip = &stripObject.AddComponent<game::LevelProgress>();
    stripContainer = &stripObject.CreateChild("Pieces");
    strip->_container = stripContainer;
    // Makes the single-image templates for the two ends of the strip. The inner lambda copies
    // name, a pointer to a string literal, so it stays valid after this constructor is done.
    auto piece = [](const char* name) {
        return engine::Template<GameObject>(
            name, [name](engine::Scene& s, GameObject* parent) -> GameObject& {
                GameObject& object = parent ? parent->CreateChild(name) : s.CreateObject(name);
                object.AddComponent<engine::Image>();
                return object;
            });
    };
    strip->_startSegmentTemplate = piece("Start");
    strip->_endSegmentTemplate = piece("End");
    // A segment carries a component with its parts filled in, where the ends are bare images. Each
    // call creates its own icon, label and line, so segments do not share children and one can
    // change without the others.
    strip->_segmentTemplate = engine::Template<game::LevelProgressSegment>(
        "Segment", [](engine::Scene& s, GameObject* parent) -> game::LevelProgressSegment& {
            GameObject& object = parent ? parent->CreateChild("Segment") : s.CreateObject("Segment");
            auto& segment = object.AddComponent<game::LevelProgressSegment>();
            segment._normalIcon = "pictures/ui/segment.png";
            segment._markedIcon = "pictures/ui/marked.png";
            segment._icon = object.CreateChild("Icon").AddComponent<engine::Image>();
            segment._label = MakeText(object, "Label");
            auto& line = object.CreateChild("Line").AddComponent<engine::Image>();
            line.filled = true;
            segment._lineFG = line;
            return segment;
        });
    chapterPanel->_levelProgress = strip;
    chapterPanel->_btnBack = btnChapterBack = &MakeButton(chapter, "BtnChapterBack");
    chapterPanel->_btnSettings = btnChapterSettings = &MakeButton(chapter, "BtnChapterSettings");
    chapterPanel->_lblChapter = chapterTitle = &MakeText(chapter, "ChapterTitle");
    chapterPanel->_lblHint = chapterHint = &MakeText(chapter, "ChapterHint");

    GameObject& settings = View(canvas, "Settings");
    settingsPanel = &settings.AddComponent<game::LobbySettingsPanel>();
    settingsPanel->_mainMusic = MakeRow(settings, "Music", sliderMusic, musicCaption);
    settingsPanel->_soundFX = MakeRow(settings, "SFX", sliderSfx, sfxCaption);
    settingsPanel->_btnBack = settingsBack = &MakeButton(settings, "SettingsBack");
    swipeSound = &settings.AddComponent<engine::AudioSource>();
    settingsPanel->swipeSound = swipeSound;

    GameObject& episode = View(canvas, "Episode");
    episodePanel = &episode.AddComponent<game::EpisodePanel>();
    episodePanel->_btnBack = episodeBack = &MakeButton(episode, "EpisodeBack");
    episodePanel->_btnChapter = episodeChapter = &MakeButton(episode, "EpisodeChapter");
    episodePanel->_btnSettings = episodeSettings = &MakeButton(episode, "EpisodeSettings");
    View(canvas, "Collection");

    // The popup's name is also its object's name, and PopupNamed looks it up by that. Each popup
    // has one button, the one that PressWhenItTakesPresses invokes.
    for (const char* name : {"PopupChapterEnd", "PopupEpisodeEnd"}) {
        GameObject& popup = canvas.CreateChild(name);
        popup.AddComponent<engine::Popup>(name);
        MakeButton(popup, "Button");
    }

    GameObject& video = canvas.CreateChild("LobbyVideo");
    lobbyPlayer = &video.AddComponent<engine::StreamingPlayer>();
    lobbyPlayer->SetTargetSurface(surface);
    lobbyMedia = &video.AddComponent<game::MediaControl>();
    lobbyMedia->SetMediaPlayer(lobbyPlayer);

    // The canvas group sits on this outer object, while the player, its controls and the media
    // control share the inner Video object, which is also the screen's videoCont.
    GameObject& viewer = canvas.CreateChild("Viewer");
    auto& viewerGroup = viewer.AddComponent<engine::CanvasGroup>();
    GameObject& viewerVideo = viewer.CreateChild("Video");
    viewerPlayer = &viewerVideo.AddComponent<engine::StreamingPlayer>();
    viewerPlayer->SetTargetSurface(surface);
    auto& viewerUi = viewerVideo.AddComponent<engine::MediaControls>();
    viewerUi.SetPlayer(viewerPlayer);
    auto& viewerMedia = viewerVideo.AddComponent<game::MediaControl>();
    viewerMedia.SetMediaPlayer(viewerPlayer);
    mediaScreen = &viewer.AddComponent<game::VideoPlayerScreen>();
    mediaScreen->SetMediaControl(&viewerMedia);
    mediaScreen->SetPlayerUI(&viewerUi);
    mediaScreen->SetScreenCanvasGroup(&viewerGroup);
    mediaScreen->videoCont = &viewerVideo;

    GameObject& mediatorObject = scene->CreateObject("MainMenuMediator");
    mediator = &mediatorObject.AddComponent<game::MainMenuMediator>();
    mediator->_chapterView = chapterView;
    // Three keys, as many as the episodes made at the end of this constructor. The fourth carousel
    // item has neither an episode nor a key.
    mediator->audioKeys = {game::AudioKey::Episode1, game::AudioKey::Episode2, game::AudioKey::Episode3};
    mediator->mainMenuAudioKey = game::AudioKey::BackMusic;

    GameObject& contextObject = scene->CreateObject("SceneContext");
    context = &contextObject.AddComponent<engine::SceneContext>(engine);
    lobbyInstaller = &contextObject.AddComponent<game::LobbyInstaller>();
    lobbyInstaller->_menuMediator = mediator;
    lobbyInstaller->_menuPanel = menuPanel;
    lobbyInstaller->_settingsPanel = settingsPanel;
    lobbyInstaller->_chapterPanel = chapterPanel;
    lobbyInstaller->_lobbyMediaControl = lobbyMedia;
    lobbyInstaller->_levelProgress = strip;
    lobbyInstaller->_mediaScreen = mediaScreen;
    lobbyInstaller->_episodePanel = episodePanel;
    mainMenuInstaller = &contextObject.AddComponent<game::MainMenuInstaller>();
    context->AddInstaller(*lobbyInstaller);
    context->AddInstaller(*mainMenuInstaller);

    // Gives three episodes of three chapters with four points each, 36 points in all. Progress
    // must exist before a start, since InformReaders dereferences it. A test that wants other
    // sizes calls MakeProgress again before starting.
    MakeProgress(3, 3, 4);
}

LobbyTest::~LobbyTest() = default;

// Ids 1 to 3 match the episodes of the default progress. The fourth is the one item with its flag
// set, and no episode stands behind it.
std::vector<game::EpisodeItemModel> LobbyTest::Items() const {
    return {
        {1, {"pictures/ep1/card.png"}, "The Beach", "Four areas", false, "grey.mp4"},
        {2, {"pictures/ep2/card.png"}, "The Garden", "Four areas", false, ""},
        {3, {"pictures/ep3/card.png"}, "The Studio", "Four areas", false, "grey.mp4"},
        {4, {"pictures/ep4/card.png"}, "Coming soon", "", true, ""},
    };
}

// Builds a new PlayerProgress instead of changing the old one, so anything still holding the old
// object sees the old data until it is given the new one. saves follows at once through its
// reference. Ids run from 1, so a count of 3 gives 1, 2 and 3, and a count of 0 leaves no
// episodes.
void LobbyTest::MakeProgress(int count, int chapters, int points) {
    progress = std::make_shared<game::PlayerProgress>();
    for (int id = 1; id <= count; ++id) {
        auto episode = std::make_shared<game::EpisodeData>(progress_test::MakeEpisode(id, chapters, points));
        for (game::ChapterData& chapter : episode->chapters) chapter.backVideoPath = "long.mp4";
        progress->episodes.push_back(episode);
    }
}

// Reaches the readers registered at the time of the call, which is why both starts run the context
// first. After a later MakeProgress it has to be called again.
void LobbyTest::InformReaders() {
    for (game::IReadPlayerProgress* reader : processor.ProgressReaders()) reader->ReadProgress(*progress);
}

// Here the menu is shown before the readers get the progress; StartAsChapter does it the other way
// round.
void LobbyTest::StartAsMainMenu() {
    context->Run();
    views->Show("Lobby", "MainMenu", false);
    InformReaders();
}

// The readers have the progress before the chapter is shown, so the view opens with its data
// already handed over. The menu is hidden first, so the two views are not up together.
void LobbyTest::StartAsChapter() {
    context->Run();
    InformReaders();
    views->Hide("Lobby", "MainMenu", false);
    views->Show("Lobby", "Chapter", false);
}

void LobbyTest::Settle(float seconds) {
    Steps(static_cast<int>(seconds * 30.0f) + 1);
}

engine::Popup* LobbyTest::PopupNamed(const std::string& name) const {
    return views->GetPopup(name);
}

// Waiting ends when the popup takes presses, when it is no longer shown, or after 120 frames, so
// one that never gets ready cannot hang the test. The click is invoked on the button itself, so no
// pointer position is involved.
void LobbyTest::PressWhenItTakesPresses(engine::Popup& popup) {
    for (int frame = 0; frame < 120 && popup.IsShown() && !popup.TakesPresses(); ++frame) Step();
    popup.Buttons().at(0)->OnClick().Invoke();
}

bool LobbyTest::Visible(const std::string& view) {
    return views->IsVisible("Lobby", view);
}

// Gives the ids as text in the order of PointViews, so a test can compare the whole list, its
// order and length included, with one literal.
std::vector<std::string> LobbyTest::PointNames() const {
    std::vector<std::string> names;
    for (game::ChapterPointView* point : chapterView->PointViews())
        names.push_back(std::to_string(point->Id()));
    return names;
}

}  // namespace lobby_test
