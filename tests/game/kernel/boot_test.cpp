/*
 * Boots the whole game headless from a small content folder written to disk, then checks how the
 * state machine, scenes, services, overlay and views work together. A test prepares stored values
 * or content files, calls launcher.Start(), and advances frames until the expected scene or view
 * is up. Services are resolved from the engine's project container, which the launcher and the
 * tests share. Progress takes two paths: the persisted store, read at start-up, and the progress
 * object in memory, which states hand to the registered readers before gameplay or the chapter
 * view appears. The last test builds its own application, because it needs a first scene that
 * cannot load.
 */
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../engine/audio/WavFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/bridge/DesktopOsBridge.h"
#include "engine/context/Context.h"
#include "engine/core/Engine.h"
#include "engine/promise/Promise.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/views/Popup.h"
#include "engine/views/UiView.h"
#include "engine/views/ViewManager.h"
#include "engine/widgets/Button.h"
#include "game/Gameplay/MiniGame/Tap/SimpleTapGameplay.h"
#include "game/Kernel/Game.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/Kernel/Services/PersistantProgress/IPersistantProgressService.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"
#include "game/Kernel/Services/SaveLoad/ISaveLoadService.h"
#include "game/Scenes/GameLauncher.h"
#include "game/UI/BackKey.h"
#include "game/UI/ContentShow/ImageObject.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/LoadingScreen/SimpleLoadingScreen.h"
#include "game/UI/StatusBarController.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using ::testing::HasSubstr;

// An output stream does not create folders, so they come first. The stream is a temporary and
// closes at the end of the statement, so the file is complete on return. An existing file is
// replaced, which lets a test swap one of the default files for its own.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A minimal content folder: settings, one episode, the lobby and tap scene layouts, a sound table with a
// music clip.
class ContentFolder {
public:
    // The name is spliced into the JSON without escaping, so it must not contain quotes or
    // backslashes.
    explicit ContentFolder(const std::string& firstScene = "Initial") {
        WriteFile(
            dir / "settings/game-settings.json",
            R"({"gameSettings":{"mainSettings":{"firstSceneName":")" + firstScene +
                R"(","gameSceneName":"Gameplay Tap","lobbySceneName":"Lobby","defaultEpisodes":"episodes/episodes.json"}}})");
        WriteFile(dir / "episodes/episodes.json", R"({"episodeAssets":["episodes/ep1/episode.json"]})");
        WriteFile(dir / "episodes/ep1/episode.json", Episode());
        WriteFile(
            dir / "audio/sounds.json",
            R"({"sounds":[{"key":"Default","clip":"audio/sfx/tap.wav"},{"key":"BackMusic","clip":"audio/music/back.wav"}]})");
        WriteFile(
            dir / "lobby/lobby.json",
            R"({"items":[{"EpisodeId":1,"Title":"One"}],"audioKeys":["BackMusic"],"point":{"glow":"g.png"},)"
            R"("strip":{"start":"s.png","end":"e.png","line":"l.png","lineFill":"f.png","normalIcon":"n.png",)"
            R"("markedIcon":"m.png"}})");
        WriteFile(
            dir / "gameplay/tap.json",
            R"({"FreeplayProgressSettings":{"firstFill":0.05,"fillDelta":0.05,"decreaseSpeed":0.1},)"
            R"("DragSOEpisodes":{"Episodes":[]},"progressBars":["t.png","d.png"],"colors":["#FF8F5A","#5AB4FF"],)"
            R"("startText":["Tap","Drag"],"marker":"m.png","dragHandle":"h.png","contentTypeToIcons":[]})");
        WriteFile(dir / "lobby/collection.json", R"({"allEpisodes":["episodes/ep1/gallery.json"]})");
        WriteFile(
            dir / "episodes/ep1/gallery.json",
            R"({"Name":"One","Avatar":"a.png","startVideo":{"Image":"s.png","Path":"ep1/s.mp4","ID":0},)"
            R"("episodeVideo":{"Image":"e.png","Path":"ep1/e.mp4","ID":199}})");
        std::filesystem::create_directories(dir / "audio/music");
        std::filesystem::create_directories(dir / "audio/sfx");
        // The two sounds are the only real media in the folder. The pictures and clips named in
        // the JSON above have no files behind them, so a test that looks at a picture has to write
        // it first, as the portrait test does.
        engine::test::WriteLevelWav(dir / "audio/music/back.wav", 0.5);
        engine::test::WriteLevelWav(dir / "audio/sfx/tap.wav", 0.1);
    }
    // One episode with one chapter, one point and one girl area, all with id 1. The tests that
    // enter the tap scene choose this area by storing "1,1,1" and setting areaId to 1.
    static std::string Episode() {
        return R"({"episodeData":{"episodeTitle":"One","id":1,"chapters":[{"id":1,"backVideoPath":"ep1/bg.mp4","points":[{"id":1,"screenPos":{"x":0.28,"y":0.47},"girlAreaId":1,"collectionsId":1}]}],"collections":[{"id":1,"items":[]}],"girlAreas":[{"name":"Hand","id":1,"pathIdleVideo":"a.mp4","pathSmileVideo":"b.mp4","pathFinalVideo":"c.mp4","icon":"","showFace":false}]}})";
    }
    // Must stay above dir, which is a reference into it: members are initialised in the order they
    // are declared.
    const engine::test::TempFolder folder{"boot"};
    const std::filesystem::path& dir = folder.Path();
};

class Boot : public ::testing::Test {
protected:
    // Puts the data folder inside the test's own content folder, so stored values do not mix with
    // those of an installed game.
    static engine::ApplicationConfig Config(const std::filesystem::path& content,
                                            const std::filesystem::path& data) {
        engine::ApplicationConfig config = engine::test::HeadlessConfig(content);
        config.engine.dataDir = data;
        return config;
    }
    // Added once the application exists, so messages logged while it was being built do not reach
    // this sink. The failure test at the end passes its sink in the configuration instead.
    void SetUp() override { engine.GetLog().AddSink(sink); }
    // Sixty frames make one second of game time, so the counts in the tests read as durations: 30
    // is half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(1.0f / 60);
    }
    // The tests call this after launcher.Start(), by which time the services are registered. It
    // returns a reference to what the container holds, so callers can change the live service.
    template <typename T>
    T& Resolve() {
        return engine::ProjectContext::Of(engine).GetContainer().Resolve<T>();
    }

    // The order of these members matters. The content files must exist before the application is
    // configured with their folder, and the engine and runtime references need the application.
    // Destruction runs backwards, so the launcher goes before the engine it refers to, and the
    // folder goes last.
    ContentFolder content;
    std::filesystem::path data = content.dir / "data";
    std::shared_ptr<engine::MemoryLogSink> sink = std::make_shared<engine::MemoryLogSink>();
    engine::Application app{Config(content.dir, data)};
    engine::Engine& engine = app.GetEngine();
    engine::Runtime& runtime = app.GetRuntime();
    GameLauncher launcher{engine, content.dir};
};

TEST_F(Boot, FreshStartReachesMainMenuWithMusicAndNoStoredProgress) {
    launcher.Start();
    // Started in the first scene: Bootstrap and LoadProgress pass within start-up, the lobby load runs.
    EXPECT_EQ(launcher.CurrentStateName(), "MainMenu");
    EXPECT_TRUE(engine.Scenes().IsLoading());
    EXPECT_TRUE(sink->Find(engine::LogLevel::Info, "0.9").empty()) << "no load progress for the first scene";

    auto& audio = Resolve<AudioService>();
    ASSERT_NE(audio.Sounds().size(), 0u);
    engine::AudioSource* music = audio.gameObject().Find("MusicSource")->GetComponent<engine::AudioSource>();
    ASSERT_NE(music->Clip(), nullptr);
    EXPECT_EQ(music->Clip()->Path(), "audio/music/back.wav");
    // No frame has been stepped yet, so the music starts within Start() itself, while the lobby is
    // still loading.
    EXPECT_EQ(music->PlayCount(), 1);

    auto& screen = dynamic_cast<SimpleLoadingScreen&>(Resolve<ILoadingScreen>());
    EXPECT_TRUE(screen.gameObject().ActiveSelf()) << "the overlay covers the lobby load";
    Frames(3);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Lobby");
    EXPECT_TRUE(engine::ViewManager::Find(engine)->IsVisible("Lobby", "MainMenu"));
    // With the three frames before, this is 34 frames. The fade has to fit into these 31, a little
    // over half a second.
    Frames(31);
    EXPECT_FALSE(screen.gameObject().ActiveSelf()) << "faded out after the lobby was ready";

    auto progress = Resolve<IPersistantProgressService>().Progress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->lastGameInfo.areaId, -1);
    // The new progress exists in memory only; starting the game does not write it to the store.
    EXPECT_FALSE(engine.Prefs().HasKey("Progress"));
}

TEST_F(Boot, ServicesAreSingleInstancesAndStatesAreFreshObjects) {
    launcher.Start();
    EXPECT_EQ(&Resolve<ISaveLoadService>(), &Resolve<ISaveLoadService>());
    auto* fsm = Resolve<Game>().StateMachine;
    IGameStateEntity* before = fsm->CurrentEntity();
    // Enters the gameplay state directly, without the preparing state. Only the state object and
    // the recorded previous state are compared, so no frames are needed.
    fsm->ChangeState(GameState::GameplayState);
    EXPECT_NE(fsm->CurrentEntity(), before);
    EXPECT_EQ(fsm->PreviousState(), GameState::MainMenu);
}

TEST_F(Boot, AStoredProgressIsLoadedInsteadOfANewOne) {
    engine.Prefs().SetInt("IS_FIRST_START_NEW_UPDATE", 1);  // not a first run
    engine.Prefs().SetString(
        "Progress",
        R"({"progressVersion":1,"lastGameInfo":{"episodeId":1,"chapterId":1,"areaId":7},"episodes":[]})");
    launcher.Start();
    // 7 can only come from the stored text, since a new progress has -1 here.
    EXPECT_EQ(Resolve<IPersistantProgressService>().Progress()->lastGameInfo.areaId, 7);
}

TEST_F(Boot, AFirstRunWipesTheStoreBeforeTheProgressIsLoaded) {
    // The same stored progress as in the test above, but without the first-run flag. Ending up
    // with -1 instead of 7 shows that the wipe came before the load; in the other order the old
    // area would still be in memory.
    engine.Prefs().SetString(
        "Progress",
        R"({"progressVersion":1,"lastGameInfo":{"episodeId":1,"chapterId":1,"areaId":7},"episodes":[]})");
    engine.Prefs().SetFloat("SettingsMusic", 0.2f);
    launcher.Start();
    EXPECT_EQ(Resolve<IPersistantProgressService>().Progress()->lastGameInfo.areaId, -1);
    EXPECT_FALSE(engine.Prefs().HasKey("SettingsMusic"));
    // The flag has to be written after the wipe, or the wipe would remove it and the next start
    // would erase the player's progress again.
    EXPECT_EQ(engine.Prefs().GetInt("IS_FIRST_START_NEW_UPDATE"), 1);
}

TEST_F(Boot, AnUnknownStateNamesItself) {
    launcher.Start();
    try {
        // The error comes straight out of ChangeState, with no frame stepped. FAIL() covers a call
        // that returns normally.
        Resolve<Game>().StateMachine->ChangeState(GameState::None);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "'GameStatesFactory' don't have state: None");
    }
}

// Registers with the progress registry whenever a scene of the given name is built, as scene objects do.
class SceneReader : public IReadPlayerProgress {
public:
    // Runs in the middle of the read, so a test can record what the game looked like at that
    // moment. It may be left empty, and then reads are only counted.
    std::function<void()> onRead;
    int reads = 0;
    void ReadProgress(PlayerProgress&) override {
        ++reads;
        if (onRead) onRead();
    }
};

TEST_F(Boot, ChapterStateInformsReadersBeforeSwitchingViewsAtOnce) {
    launcher.Start();
    Frames(40);  // main menu up, overlay gone
    SceneReader reader;
    // Starts as true, the failing value, so the check below cannot pass unless the reader was
    // really called.
    bool chapterVisibleWhenRead = true;
    reader.onRead = [&] {
        chapterVisibleWhenRead = engine::ViewManager::Find(engine)->IsVisible("Lobby", "Chapter");
    };
    // The chapter state loads the lobby afresh, so the reader joins when that scene is loaded, as
    // the scene's own objects would. Registered before the state change, it would not show that
    // newly built objects are informed.
    auto token = engine.Scenes().SceneLoaded().Add(
        [&](engine::Scene&) { Resolve<IProgressProcessor>().Register(reader); });
    Resolve<Game>().StateMachine->ChangeState(GameState::Chapter);
    auto& screen = dynamic_cast<SimpleLoadingScreen&>(Resolve<ILoadingScreen>());
    EXPECT_TRUE(screen.gameObject().ActiveSelf());
    Frames(2);
    EXPECT_EQ(reader.reads, 1);
    EXPECT_FALSE(chapterVisibleWhenRead);
    auto* views = engine::ViewManager::Find(engine);
    EXPECT_TRUE(views->IsVisible("Lobby", "Chapter"));
    EXPECT_FALSE(views->IsVisible("Lobby", "MainMenu"));
    EXPECT_EQ(views->GetView("Lobby", "Chapter")->CurrentState(), engine::UiView::State::Shown)
        << "shown at once";
    EXPECT_TRUE(screen.gameObject().ActiveSelf()) << "the overlay fades out afterwards";
    // The handler refers to the local reader, while the engine outlives this test body. Left in
    // place, it would point at a dead object on the next scene load.
    engine.Scenes().SceneLoaded().Remove(token);
}

TEST_F(Boot, PrepareTapEmptiesTheRegistryAndInformsBeforeGameplay) {
    launcher.Start();
    Frames(40);
    SceneReader lobbyReader;
    // Registered while the lobby is up. It must be dropped with the old scene, so its read count
    // has to stay at 0.
    Resolve<IProgressProcessor>().Register(lobbyReader);
    SceneReader gameplayReader;
    std::string stateWhenRead;
    gameplayReader.onRead = [&] { stateWhenRead = *launcher.CurrentStateName(); };
    // Filtering by scene name keeps the reader out of the registry until the tap scene itself is
    // loaded.
    auto token = engine.Scenes().SceneLoaded().Add([&](engine::Scene& scene) {
        if (scene.Name() == "Gameplay Tap") Resolve<IProgressProcessor>().Register(gameplayReader);
    });
    // The chapter screen records the chosen area before it prepares the tap game.
    engine.Prefs().SetString("PLAYED_ID_EPISODE", "1,1,1");
    Resolve<IPersistantProgressService>().Progress()->lastGameInfo.areaId = 1;
    Resolve<Game>().StateMachine->ChangeState(GameState::PrepareTap);
    // Checked before any frame runs. The registry is emptied at once on entering the state, so the
    // new scene's readers, which join later, are not swept away with the old ones.
    EXPECT_TRUE(Resolve<IProgressProcessor>().ProgressReaders().empty());
    Frames(2);
    EXPECT_EQ(lobbyReader.reads, 0);
    EXPECT_EQ(gameplayReader.reads, 1);
    // The reader recorded the state during the read: progress is handed out while the game is
    // still preparing, and the gameplay state follows.
    EXPECT_EQ(stateWhenRead, "PrepareTap");
    EXPECT_EQ(launcher.CurrentStateName(), "GameplayState");
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Gameplay Tap");
    Frames(60);
    EXPECT_FALSE(dynamic_cast<SimpleLoadingScreen&>(Resolve<ILoadingScreen>()).gameObject().ActiveSelf())
        << "the gameplay scene's video control hides it";
    engine.Scenes().SceneLoaded().Remove(token);
}

TEST_F(Boot, TheLobbyAndTheTapSceneAskForImmersiveModeOnFocusGain) {
    auto& bridge = dynamic_cast<engine::DesktopOsBridge&>(engine.OsBridge());
    // Clears the record first, so the returned calls belong to this one loss and return of focus
    // and not to start-up or to the previous scene.
    const auto focusRegained = [&] {
        bridge.ClearCalls();
        engine.SetApplicationFocus(false);
        engine.SetApplicationFocus(true);
        return bridge.Calls();
    };
    launcher.Start();
    Frames(40);
    ASSERT_EQ(engine.Scenes().ActiveSceneName(), "Lobby");
    EXPECT_EQ(engine.FindObjectsOfType<StatusBarController>().size(), 1u);
    EXPECT_THAT(focusRegained(), ::testing::Contains("CallVoidMethod view.setSystemUiVisibility 6407"));

    engine.Prefs().SetString("PLAYED_ID_EPISODE", "1,1,1");
    Resolve<IPersistantProgressService>().Progress()->lastGameInfo.areaId = 1;
    Resolve<Game>().StateMachine->ChangeState(GameState::PrepareTap);
    Frames(2);
    ASSERT_EQ(engine.Scenes().ActiveSceneName(), "Gameplay Tap");
    EXPECT_EQ(engine.FindObjectsOfType<StatusBarController>().size(), 1u)
        << "the lobby's went with its scene";
    EXPECT_THAT(focusRegained(), ::testing::Contains("CallVoidMethod view.setSystemUiVisibility 6407"));
    // After both scenes and both focus changes, no object obtained through the bridge is still
    // held.
    EXPECT_EQ(bridge.LiveObjects(), 0u);
}

// Every tap of the tap game is heard, at the effects level: through the audio service's effects source.
TEST_F(Boot, TheTapGameAnswersEveryTapWithItsSound) {
    // Replaces the sound table before Start(). This one has no Default entry, which in the usual
    // table names the same clip, so hearing tap.wav below proves that the Tap key was used.
    WriteFile(content.dir / "audio/sounds.json",
              R"({"sounds":[{"key":"BackMusic","clip":"audio/music/back.wav"},)"
              R"({"key":"Tap","clip":"audio/sfx/tap.wav"}]})");
    launcher.Start();
    Frames(40);
    engine.Prefs().SetString("PLAYED_ID_EPISODE", "1,1,1");
    Resolve<IPersistantProgressService>().Progress()->lastGameInfo.areaId = 1;
    Resolve<Game>().StateMachine->ChangeState(GameState::PrepareTap);
    Frames(5);
    ASSERT_EQ(engine.Scenes().ActiveSceneName(), "Gameplay Tap");
    auto& audio = Resolve<AudioService>();
    const engine::AudioSource* effects =
        audio.gameObject().Find("SfxSource")->GetComponent<engine::AudioSource>();
    // Counts from here, so sounds played on the way into the scene do not matter.
    const std::size_t before = effects->OneShots().size();
    std::vector<SimpleTapGameplay*> games = engine.FindObjectsOfType<SimpleTapGameplay>();
    ASSERT_EQ(games.size(), 1u);
    // Two taps on the same spot with no frame between them: neither may be merged or dropped, so
    // the count must rise by exactly 2.
    games[0]->Click({540, 1100});
    games[0]->Click({540, 1100});
    ASSERT_EQ(effects->OneShots().size(), before + 2);
    EXPECT_EQ(effects->OneShots().back(), "audio/sfx/tap.wav");
}

TEST_F(Boot, OtherUnhandledErrorsAreLoggedButNeverWrittenOnTheOverlay) {
    launcher.Start();
    Frames(40);
    // Done() on a rejected promise that has no handler passes the error to the unhandled-error
    // path, which logs it as an exception.
    engine::Promise<void>::Rejected(std::runtime_error("a lobby button failed")).Done();
    EXPECT_EQ(sink->Find(engine::LogLevel::Exception, "a lobby button failed").size(), 1u);

    auto& screen = dynamic_cast<SimpleLoadingScreen&>(Resolve<ILoadingScreen>());
    auto* error = screen.gameObject().Find("Error")->GetComponent<engine::Text>();
    Resolve<Game>().StateMachine->ChangeState(GameState::Chapter);
    EXPECT_TRUE(screen.gameObject().ActiveSelf());
    EXPECT_EQ(error->text, "") << "the next loading screen is clean";
    Frames(2);
    // Two frames after the state change the overlay is still up, so an error written on it now
    // would be seen by the player. Only a failed start puts its text there.
    engine::Promise<void>::Rejected(std::runtime_error("during a load")).Done();
    EXPECT_EQ(error->text, "");
}

TEST_F(Boot, APortraitOfAnotherShapeCoversItsRoundFrameUnsquashed) {
    // A 3:4 avatar: red bands across its top and bottom eighths, green between. Covering the square
    // frame, it is cropped to its middle; stretched, the red band shows at the top; fitted whole, the
    // frame's sides stay empty.
    engine::SurfacePtr avatar(SDL_CreateRGBSurfaceWithFormat(0, 60, 80, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(avatar);
    SDL_FillRect(avatar.get(), nullptr, SDL_MapRGBA(avatar->format, 255, 0, 0, 255));
    // Rows 0 to 9 and 70 to 79 stay red. Scaled to fill a square, the 60 x 80 picture shows 60 of
    // its 80 rows and loses 10 at each end, which is exactly the red.
    SDL_Rect middle{0, 10, 60, 60};
    SDL_FillRect(avatar.get(), &middle, SDL_MapRGBA(avatar->format, 0, 255, 0, 255));
    // a.png is the avatar that the content folder's gallery file names. It is written before the
    // start, so it is there when the gallery loads it.
    ASSERT_EQ(IMG_SavePNG(avatar.get(), (content.dir / "a.png").string().c_str()), 0);
    // The frame over the portrait, clear here, so that the portrait itself shows.
    engine::SurfacePtr clear(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(clear);
    SDL_FillRect(clear.get(), nullptr, SDL_MapRGBA(clear->format, 0, 0, 0, 0));
    std::filesystem::create_directories(content.dir / "pictures/ui");
    ASSERT_EQ(IMG_SavePNG(clear.get(), (content.dir / "pictures/ui/avatar-frame.png").string().c_str()), 0);

    launcher.Start();
    Frames(40);
    for (engine::Button* button : engine.FindObjectsOfType<engine::Button>())
        if (button->gameObject().Name() == "BtnGallery") button->OnClick().Invoke();
    Frames(60);
    engine::GameObject* portrait = nullptr;
    for (engine::Image* image : engine.FindObjectsOfType<engine::Image>())
        if (image->gameObject().Name() == "Avatar") portrait = &image->gameObject();
    ASSERT_NE(portrait, nullptr);
    ASSERT_TRUE(portrait->ActiveInHierarchy()) << "the gallery is shown";
    // Draws the gallery as it now stands, so the pixels read below come from this frame.
    runtime.Ui().DrawFrame();
    const engine::Rect frame = portrait->Rect().WorldRect();
    // Each point sits 5 percent in from the middle of an edge, where a round frame still shows the
    // picture. Stretched, a red band would fill 10/80 = 12.5 percent at the top and bottom, so the
    // first and last points would be red. Fitted whole, the picture would be 60/80 = 75 percent
    // wide with 12.5 percent empty on either side, so the second point would miss it.
    for (const engine::Vec2 at : {engine::Vec2{frame.x + frame.width / 2, frame.y + frame.height * 0.05f},
                                  engine::Vec2{frame.x + frame.width * 0.05f, frame.y + frame.height / 2},
                                  engine::Vec2{frame.x + frame.width / 2, frame.y + frame.height * 0.95f}}) {
        const engine::Color got = runtime.GetRenderer().ReadCanvasPixel(at);
        EXPECT_GT(got.g, 0.9f) << "at " << at.x << "," << at.y;
        EXPECT_LT(got.r, 0.1f) << "at " << at.x << "," << at.y;
    }
}

TEST_F(Boot, TheBackKeyPressesTheTopMostVisibleViewsBackButton) {
    launcher.Start();
    Frames(40);
    // The return leaves the lambda at the first button with this name, so FAIL() is reached only
    // when there is none. Buttons are searched for on each call, because a scene change replaces
    // them.
    const auto click = [&](const std::string& name) {
        for (engine::Button* button : engine.FindObjectsOfType<engine::Button>())
            if (button->gameObject().Name() == name) return button->OnClick().Invoke();
        FAIL() << "no button " << name;
    };
    const auto visible = [&] {
        // The chapter state loads the lobby afresh, so the manager is looked up each time.
        auto* views = engine::ViewManager::Find(engine);
        std::vector<std::string> shown;
        // The result follows this fixed list, not the order in which views were opened, and the
        // expected lists below are written in the same order.
        for (const char* view : {"MainMenu", "Chapter", "Settings", "Episode"})
            if (views->IsVisible("Lobby", view)) shown.emplace_back(view);
        return shown;
    };
    using Views = std::vector<std::string>;
    // On the main menu the key asks whether to quit; pressed again, it closes the question (Stay).
    const auto expectQuitQuestion = [&] {
        // Looked up inside the lambda, since the lobby may have been loaded again since the last
        // call. It needs the main menu on top, and it leaves the question closed, so it can be run
        // repeatedly.
        engine::Popup* quit = engine::ViewManager::Find(engine)->GetPopup("PopupQuit");
        ASSERT_NE(quit, nullptr);
        EXPECT_TRUE(BackKey::PressIn(engine, runtime.Events()));
        Frames(60);
        EXPECT_TRUE(quit->IsShown()) << "the main menu asks whether to quit";
        EXPECT_TRUE(BackKey::PressIn(engine, runtime.Events()));
        Frames(30);
        EXPECT_FALSE(quit->IsShown());
        EXPECT_FALSE(engine.QuitRequested());
    };

    expectQuitQuestion();
    EXPECT_EQ(visible(), Views{"MainMenu"});

    click("BtnSettings");
    Frames(30);
    ASSERT_EQ(visible(), (Views{"MainMenu", "Settings"}));
    // The main menu stays visible beneath the settings, so this shows that the key goes to the
    // upper view: the settings close and no quit question opens.
    EXPECT_TRUE(BackKey::PressIn(engine, runtime.Events()));
    Frames(30);
    EXPECT_EQ(visible(), Views{"MainMenu"});

    // Over the chapter screen the settings sheet is the top-most view: it closes first.
    Resolve<Game>().StateMachine->ChangeState(GameState::Chapter);
    Frames(40);
    ASSERT_EQ(visible(), Views{"Chapter"});
    click("BtnChapterSettings");
    Frames(30);
    ASSERT_EQ(visible(), (Views{"Chapter", "Settings"}));
    EXPECT_TRUE(BackKey::PressIn(engine, runtime.Events()));
    Frames(30);
    EXPECT_EQ(visible(), Views{"Chapter"});
    // While the loading overlay covers the screen (a scene change under way), the key is a tap on the
    // cover: the chapter's back button stays as it is.
    auto& overlay = dynamic_cast<SimpleLoadingScreen&>(Resolve<ILoadingScreen>());
    overlay.Show(true);
    // False means that no button was pressed. The frames that follow give a wrongly started view
    // change time to show up.
    EXPECT_FALSE(BackKey::PressIn(engine, runtime.Events()));
    Frames(30);
    EXPECT_EQ(visible(), Views{"Chapter"});
    // Hidden at once, without a fade, so the very next key press reaches the chapter's back button
    // with no frame between.
    overlay.Hide(true);
    EXPECT_TRUE(BackKey::PressIn(engine, runtime.Events()));
    Frames(40);
    EXPECT_EQ(visible(), Views{"MainMenu"});
    expectQuitQuestion();

    // The media viewer is no view, but over the views it is what the key closes first.
    auto* viewer = engine.FindObjectOfType<VideoPlayerScreen>();
    ASSERT_NE(viewer, nullptr);
    ImageObject photo;
    photo.Image = {"pictures/card.png"};
    photo.Size = {400, 400};
    viewer->ShowImage(photo);
    Frames(30);
    // The viewer does not appear in the list of visible views, so the alpha of its own group tells
    // whether it is open.
    auto* cover = viewer->gameObject().GetComponent<engine::CanvasGroup>();
    ASSERT_NE(cover, nullptr);
    ASSERT_GT(cover->Alpha(), 0.99f);
    EXPECT_TRUE(BackKey::PressIn(engine, runtime.Events()));
    Frames(30);
    EXPECT_EQ(cover->Alpha(), 0.0f) << "the viewer was not closed";
    // The key closed the viewer alone. The quit question after this starts from its closed state,
    // which would fail if the same press had also reached the main menu.
    EXPECT_EQ(visible(), Views{"MainMenu"});
    expectQuitQuestion();
}

TEST(BootFailure, AnUnloadableFirstSceneLeavesTheOverlayUpWithTheError) {
    // The first scene must be chosen before the application is built, which is why this test does
    // not use the fixture. No scene is called Nowhere, so loading it fails.
    ContentFolder content("Nowhere");
    auto sink = std::make_shared<engine::MemoryLogSink>();
    engine::ApplicationConfig config = engine::test::HeadlessConfig(content.dir);
    // Given with the configuration, the sink hears the application from its construction on, so
    // the count of exceptions at the end covers the whole run.
    config.engine.logSinks.push_back(sink);
    engine::Application app(std::move(config));
    engine::Engine& engine = app.GetEngine();
    GameLauncher launcher(engine, content.dir);
    launcher.Start();
    for (int i = 0; i < 5; ++i) app.Step(1.0f / 60);
    // The failed load stops the game in its first state; it does not go on to load progress or the
    // lobby.
    EXPECT_EQ(launcher.CurrentStateName(), "Bootstrap");
    EXPECT_FALSE(sink->Find(engine::LogLevel::Exception, "'Nowhere'").empty());
    auto& screen = dynamic_cast<SimpleLoadingScreen&>(
        engine::ProjectContext::Of(engine).GetContainer().Resolve<ILoadingScreen>());
    EXPECT_TRUE(screen.gameObject().ActiveSelf());
    auto* error = screen.gameObject().Find("Error")->GetComponent<engine::Text>();
    // The player gets a general sentence together with the name of the scene that failed. This is
    // the same text object that stays empty for other errors.
    EXPECT_THAT(error->text, HasSubstr("The game cannot start"));
    EXPECT_THAT(error->text, HasSubstr("'Nowhere'"));
    // Searching without a text counts every exception entry, so a second report of the same
    // failure, or any other exception, would break this.
    EXPECT_EQ(sink->Find(engine::LogLevel::Exception).size(), 1u) << "logged once, as an exception entry";
}

}  // namespace
}  // namespace game
