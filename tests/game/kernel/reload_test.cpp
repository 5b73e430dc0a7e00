/*
 * Runs the whole game headless on a temporary mirror of its content and checks what a content
 * reload keeps, rebuilds and refuses. The fixture starts the launcher, puts a ContentReloader in
 * the project scene and moves time on by stepping frames. A test can then edit the mirror, reload
 * by hand or let the watcher notice, step further, and look at views, progress, log and reload
 * count. The reloader gets its launcher and its media stamps before a test body runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/context/Context.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/media/MediaSystem.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/runtime/Application.h"
#include "engine/views/ViewManager.h"
#include "engine/widgets/Button.h"
#include "game/Content/ContentChecker.h"
#include "game/DataStorage/PlayerProgress.h"
#include "game/Kernel/Game.h"
#include "game/Kernel/Services/PersistantProgress/IPersistantProgressService.h"
#include "game/Scenes/ContentReloader.h"
#include "game/Scenes/GameLauncher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts direct children without descending. Listing /proc/self/fd opens a descriptor of its own,
// but each measurement does the same, so two counts can still be compared.
std::size_t Entries(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

// The shipped content with its JSON copied (so a test may edit it) and its media linked.
class MirroredContent {
public:
    // The recursive walk gives a folder before what it holds, so the target folder exists when its
    // files arrive. Files that do not end in .json stay links into the source tree, so writing
    // through one would change the shipped file.
    MirroredContent() {
        const fs::path source = fs::path(REELPLAY_SOURCE_DIR) / "content";
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            const fs::path target = dir / fs::relative(entry.path(), source);
            if (entry.is_directory()) {
                fs::create_directories(target);
            } else if (entry.path().extension() == ".json") {
                fs::copy_file(entry.path(), target);
            } else {
                fs::create_symlink(entry.path(), target);
            }
        }
    }
    // The temporary stream truncates the file and closes it at the end of the statement, so a
    // reload on the next line reads the whole text.
    void Write(const std::string& path, const std::string& text) const { std::ofstream(dir / path) << text; }
    std::string Read(const std::string& path) const { return ReadText(dir / path); }

    const engine::test::TempFolder folder{"reload"};
    const fs::path dir = folder.Path() / "content";
};

// Member order matters: content comes first because app and launcher are built from its folder,
// and engine and runtime are references into app. Destruction runs the other way, so the mirrored
// files go last.
class Reload : public ::testing::Test {
protected:
    void SetUp() override {
        engine.GetLog().AddSink(sink);
        launcher.Start();
        reloader = &engine.ProjectScene().CreateObject("ContentReloader").AddComponent<ContentReloader>();
        reloader->SetLauncher(launcher);
        reloader->forgetMedia = [this] { runtime.GetRenderer().ClearPictureCache(); };
        // As the game's start does: what it found playable is not decoded again by a reload.
        MediaStamps stamps;
        ASSERT_THAT(DescribedStartProblems(content.dir, stamps), testing::IsEmpty());
        reloader->SetMediaStamps(std::move(stamps));
        Frames(40);
    }
    void Frames(int n) {
        // The fixed step makes time countable in frames: 30 frames are half a simulated second, 90
        // are one and a half.
        for (int i = 0; i < n; ++i) runtime.Step(1.0f / 60);
    }
    StateMachine<GameState>& Machine() { return *launcher.GetGame()->StateMachine; }
    engine::ViewManager& Views() { return *engine::ViewManager::Find(engine); }
    PlayerProgress& Progress() {
        return *engine::ProjectContext::Of(engine)
                    .GetContainer()
                    .Resolve<IPersistantProgressService>()
                    .Progress();
    }
    // As a player does: Play on the carousel's centred episode.
    void OpenChapter() {
        Frames(30);
        for (engine::Button* button : engine.FindObjectsOfType<engine::Button>())
            if (button->gameObject().Name() == "BtnEpisode") button->OnClick().Invoke();
        Frames(90);
        // A failed ASSERT ends this helper but not the test that called it, which goes on with the
        // failure recorded.
        ASSERT_TRUE(Views().IsVisible("Lobby", "Chapter"));
    }

    MirroredContent content;
    std::shared_ptr<engine::MemoryLogSink> sink = std::make_shared<engine::MemoryLogSink>();
    engine::Application app{engine::test::HeadlessConfig(content.dir)};
    engine::Engine& engine = app.GetEngine();
    engine::Runtime& runtime = app.GetRuntime();
    GameLauncher launcher{engine, content.dir};
    ContentReloader* reloader = nullptr;
};

TEST_F(Reload, TheSceneComesBackInItsStateWithItsViewsAndTheStoreUntouched) {
    OpenChapter();
    Views().Show("Lobby", "Settings", false);
    Frames(2);
    const auto stored = engine.Prefs().Entries();
    auto* oldManager = &Views();
    // Comparing raw pointers could not prove the rebuild, since a new manager may land at the old
    // address. The weak pointer expires once the old lifetime token is gone.
    const std::weak_ptr<const void> oldScene = oldManager->Lifetime();

    ASSERT_TRUE(reloader->Reload());
    Frames(40);
    EXPECT_TRUE(oldScene.expired()) << "the lobby was not rebuilt";
    // The state is MainMenu although the chapter view was open, so the state alone does not say
    // which views to bring back.
    EXPECT_EQ(Machine().CurrentState(), GameState::MainMenu);
    EXPECT_TRUE(Views().IsVisible("Lobby", "Chapter"));
    EXPECT_TRUE(Views().IsVisible("Lobby", "Settings"));
    EXPECT_FALSE(Views().IsVisible("Lobby", "MainMenu"));
    const auto after = engine.Prefs().Entries();
    // The lobby's own start may add its keys; what was stored stays as it was.
    for (const engine::PreferenceEntry& entry : stored) {
        const auto kept =
            std::find_if(after.begin(), after.end(), [&](const auto& e) { return e.key == entry.key; });
        ASSERT_NE(kept, after.end()) << entry.key;
        EXPECT_EQ(*kept, entry);
    }
    EXPECT_EQ(reloader->ReloadCount(), 1);

    // A mini-game starts its area again.
    Machine().ChangeState(GameState::GameplayState);
    // The lobby came back in the state it was in, but GameplayState is left for PrepareTap.
    ASSERT_TRUE(reloader->Reload());
    EXPECT_EQ(Machine().CurrentState(), GameState::PrepareTap);
}

// Does not use the Reload fixture, because the override is set before Start and that fixture's
// SetUp has already started its launcher.
TEST(ReloadWithAGameSceneOverride, TheRunKeepsPlayingTheSceneItWasGiven) {
    MirroredContent content;
    engine::Application app{engine::test::HeadlessConfig(content.dir)};
    GameLauncher launcher{app.GetEngine(), content.dir};
    launcher.SetGameSceneOverride("Gameplay Gesture");
    launcher.Start();
    for (int i = 0; i < 40; ++i) app.GetRuntime().Step(1.0f / 60);
    launcher.ReloadContent();
    launcher.GetGame()->StateMachine->ChangeState(GameState::PrepareTap);
    for (int i = 0; i < 90; ++i) app.GetRuntime().Step(1.0f / 60);
    std::vector<std::string> loaded;
    for (const auto& scene : app.GetEngine().Scenes().LoadedScenes()) loaded.push_back(scene->Name());
    EXPECT_EQ(loaded, std::vector<std::string>{"Gameplay Gesture"});
}

TEST_F(Reload, AnAuthoredChangeReachesTheLiveProgressKeepingWhatWasWon) {
    OpenChapter();
    // Point 1 is won here and point 0 is edited below, so the two checks at the end show won and
    // authored data side by side in one chapter.
    Progress().GetEpisodeById(1).chapters[0].points[1].completed = true;
    std::string episode = content.Read("episodes/ep1/episode.json");
    const std::string before = R"("screenPos": {"x": 0.25, "y": 0.8047})";
    ASSERT_NE(episode.find(before), std::string::npos) << "the shipped first point moved; update the test";
    episode.replace(episode.find(before), before.size(), R"("screenPos": {"x": 0.5, "y": 0.8047})");
    content.Write("episodes/ep1/episode.json", episode);

    ASSERT_TRUE(reloader->Reload());
    Frames(40);
    const ChapterData& chapter = Progress().GetEpisodeById(1).chapters[0];
    EXPECT_FLOAT_EQ(chapter.points[0].screenPos.x, 0.5f);
    EXPECT_TRUE(chapter.points[1].completed) << "the won area was lost";
}

TEST_F(Reload, ContentThatFailsTheCheckIsNotTakenUntilItIsFixed) {
    OpenChapter();
    const std::string good = content.Read("episodes/ep1/episode.json");
    content.Write("episodes/ep1/episode.json", "{\"episodeData\": ");
    const std::weak_ptr<const void> scene = Views().Lifetime();

    EXPECT_FALSE(reloader->Reload());
    Frames(10);
    EXPECT_TRUE(reloader->IsShowingProblems());
    EXPECT_FALSE(
        sink->Find(engine::LogLevel::Error, "Content not reloaded: episodes/ep1/episode.json").empty());
    EXPECT_FALSE(scene.expired()) << "the scene was rebuilt on content that failed";
    EXPECT_EQ(reloader->ReloadCount(), 0);

    content.Write("episodes/ep1/episode.json", good);
    EXPECT_TRUE(reloader->Reload());
    EXPECT_FALSE(reloader->IsShowingProblems());
}

// Heard from the file notifications, and again by walking the folder as where they cannot be had.
class Watching : public Reload, public ::testing::WithParamInterface<bool> {};

// A clip replaced by a file that is no clip is decoded by the reload and refused, naming it.
TEST_F(Reload, AChangedClipThatCannotPlayIsRefused) {
    OpenChapter();
    const fs::path clip = content.dir / "StreamingAssets/ep1/chapter-2.mp4";
    const fs::path real = fs::read_symlink(clip);
    fs::remove(clip);  // the link, not the shipped clip
    // With the link gone this creates a plain file in the mirror. Had the link remained, the
    // stream would follow it and overwrite the shipped clip.
    content.Write("StreamingAssets/ep1/chapter-2.mp4", "not a clip\n");

    EXPECT_FALSE(reloader->Reload());
    // The path in the message counts from zero: chapters/1 is the second chapter, whose clip is
    // chapter-2.mp4.
    EXPECT_FALSE(
        sink->Find(engine::LogLevel::Error,
                   "Content not reloaded: episodes/ep1/episode.json: /episodeData/chapters/1/backVideoPath: "
                   "video cannot be played: StreamingAssets/ep1/chapter-2.mp4: ")
            .empty());
    EXPECT_EQ(reloader->ReloadCount(), 0);

    fs::remove(clip);
    fs::create_symlink(real, clip);
    EXPECT_TRUE(reloader->Reload());
}

// The parameter chooses between polling (true) and notifications (false). The frame counts bracket
// the settling time: no reload half a second after the write, one after a second and a half, and
// still one two seconds later.
TEST_P(Watching, ReloadsOnceAChangeHasSettled) {
    reloader->pollOnly = GetParam();
    reloader->watch = true;
    Frames(40);  // the first look at the folder
    EXPECT_EQ(reloader->HearsNotifications(), !GetParam());
    const std::string settings = content.Read("gameplay/tap.json");
    content.Write("gameplay/tap.json", settings + "\n");
    Frames(30);
    EXPECT_EQ(reloader->ReloadCount(), 0) << "reloaded before the change settled";
    Frames(60);
    EXPECT_EQ(reloader->ReloadCount(), 1);
    Frames(120);
    EXPECT_EQ(reloader->ReloadCount(), 1) << "one change, one reload";

    // An edit that keeps the file's size (a digit changed) is seen too, by its time alone.
    std::string edited = content.Read("gameplay/tap.json");
    const std::size_t digit = edited.find("0.05");
    ASSERT_NE(digit, std::string::npos);
    // Offset 3 from the match is the 5 of 0.05, so the value becomes 0.06 while the length stays
    // the same.
    edited[digit + 3] = '6';
    content.Write("gameplay/tap.json", edited);
    Frames(90);
    EXPECT_EQ(reloader->ReloadCount(), 2) << "a same-size edit was not seen";
}

std::string WatchName(const ::testing::TestParamInfo<bool>& param) {
    return param.param ? "Polling" : "Notified";
}
INSTANTIATE_TEST_SUITE_P(Reload, Watching, ::testing::Values(false, true), WatchName);

TEST_F(Reload, NothingPilesUpOverAHundredReloads) {
    OpenChapter();
    auto& media = engine::MediaSystem::Of(engine);
    const auto counts = [&] {
        // The decoder count sits at index 2, which the check on settled[2] relies on, so a new
        // count belongs at the end. The /proc folders hold one entry per thread and per open
        // descriptor.
        return std::vector<std::size_t>{runtime.GetRenderer().CachedPictureCount(), media.LiveTextureCount(),
                                        static_cast<std::size_t>(media.PlayingDecoders()->load()),
                                        Entries("/proc/self/task"), Entries("/proc/self/fd")};
    };
    // One reload comes before the baseline, so whatever the first one creates and keeps is not
    // taken for growth.
    ASSERT_TRUE(reloader->Reload());
    Frames(60);
    const std::vector<std::size_t> settled = counts();
    ASSERT_EQ(settled[2], 1u) << "the chapter's background video should be playing";
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(reloader->Reload()) << i;
        Frames(12);
    }
    // The same wait as before the baseline, so both samples are taken equally long after a reload.
    Frames(60);
    EXPECT_EQ(counts(), settled) << "pictures, video textures, playing decoders, threads, open files";
    EXPECT_TRUE(Views().IsVisible("Lobby", "Chapter"));
}

// The same running game, for what the lobby scene itself must do.
class RealLobby : public Reload {};

TEST_F(RealLobby, TheChapterBackgroundLoops) {
    OpenChapter();
    engine::StreamingPlayer* player = nullptr;
    for (engine::StreamingPlayer* candidate : engine.FindObjectsOfType<engine::StreamingPlayer>())
        if (candidate->gameObject().Name() == "LobbyVideo") player = candidate;
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->MediaPath(), "ep1/chapter-1.mp4");
    Frames(60 * 6);  // past the 4-second clip's end
    ASSERT_NE(player->Control(), nullptr);
    EXPECT_TRUE(player->Control()->IsPlaying()) << "the background stopped at its end";
}

}  // namespace
}  // namespace game
