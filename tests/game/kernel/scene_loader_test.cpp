/*
 * Checks the loader that turns scene loading into promises. The fixture registers two small
 * scenes, starts in the first and adds the loader's Tick to the engine's container tick, so
 * stepping a frame also advances the loader. Tests then ask for a scene by name or build number
 * and watch when the promise reports progress, resolves or rejects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/Kernel/SceneManagment/SceneLoaderWithPromises.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

class Loader : public ::testing::Test {
protected:
    Loader() {
        engine.Scenes().Register("Initial", [](engine::Scene&) {});
        // Counts how often the scene is built, which tells a real reload from a promise that
        // merely resolves.
        engine.Scenes().Register("Lobby", [this](engine::Scene&) { ++lobbyBuilds; });
        // The position in this list is the build number, counted from 0: Initial is 0 and Lobby is
        // 1.
        engine.Scenes().SetBuildList({"Initial", "Lobby"});
        engine.Scenes().LoadScene("Initial");
        engine.ContainerTick().Add(&loader, &SceneLoaderWithPromises::Tick);
        // Initialize is left to the tests, since one of them needs a loader that is ticked without
        // it.
        loader.Construct(engine);
    }
    // The loader is declared after the engine and so is destroyed first; its Tick has to come off
    // the engine's list while both still exist.
    ~Loader() override { engine.ContainerTick().Remove(&loader, &SceneLoaderWithPromises::Tick); }

    engine::Engine engine{engine::test::QuietConfig()};
    SceneLoaderWithPromises loader;
    int lobbyBuilds = 0;
};

TEST_F(Loader, TickBeforeInitializeDoesNothing) {
    auto sink = std::make_shared<engine::MemoryLogSink>();
    engine.GetLog().AddSink(sink);
    // Ticked once directly and once through the frame, so both ways in are covered.
    loader.Tick();
    engine.Frame(0.016f);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Initial");
    EXPECT_EQ(engine.Scenes().LoadedScenes().size(), 1u);
    EXPECT_FALSE(engine.Scenes().IsLoading());
    EXPECT_EQ(lobbyBuilds, 0);
    EXPECT_TRUE(sink->Entries().empty());
}

TEST_F(Loader, DoubleLoadCheckResolvesAtOnceWithoutProgressForLateHandlers) {
    loader.Initialize();
    auto promise = loader.LoadAsync("Initial", true);
    EXPECT_EQ(promise.CurState(), engine::PromiseState::Resolved);
    std::vector<float> progress;
    bool resolved = false;
    // The handlers are attached after the promise has resolved: Then runs at once, and no earlier
    // progress is replayed.
    promise.Progress([&](float p) { progress.push_back(p); }).Then([&] { resolved = true; }).Done();
    EXPECT_TRUE(resolved) << "the continuation ran inside the caller's own call";
    EXPECT_TRUE(progress.empty());
    engine.Frame(0.016f);
    EXPECT_EQ(engine.Scenes().LoadedScenes().size(), 1u);
}

TEST_F(Loader, LoadReportsProgressEachFrameAndResolvesWhenDone) {
    loader.Initialize();
    std::vector<float> progress;
    int resolvedAtFrame = -1;
    loader.LoadAsync("Lobby", false)
        .Progress([&](float p) { progress.push_back(p); })
        .Then([&] { resolvedAtFrame = static_cast<int>(engine.GetTime().frameCount); })
        .Done();
    // The load resolves in frame 2; the extra frames would expose a progress report sent after
    // completion as a third element.
    for (int i = 0; i < 4; ++i) engine.Frame(0.016f);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Lobby");
    EXPECT_EQ(resolvedAtFrame, 2);
    EXPECT_THAT(progress, ::testing::ElementsAre(0.9f, 1.0f));
}

TEST_F(Loader, ActiveSceneWithoutTheCheckIsLoadedAgain) {
    loader.Initialize();
    engine.Scenes().LoadScene("Lobby");
    // Reset because the direct load above has already built the lobby once; only the build made
    // through the loader should count.
    lobbyBuilds = 0;
    bool resolved = false;
    loader.LoadAsync("Lobby", false).Then([&] { resolved = true; }).Done();
    EXPECT_FALSE(resolved);
    for (int i = 0; i < 3; ++i) engine.Frame(0.016f);
    EXPECT_TRUE(resolved);
    EXPECT_EQ(lobbyBuilds, 1);
}

TEST_F(Loader, UnknownSceneRejectsThePromise) {
    loader.Initialize();
    std::string error;
    loader.LoadAsync("Nowhere", false).Catch([&](std::exception_ptr e) {
        error = engine::DescribeException(e);
    });
    engine.Frame(0.016f);
    EXPECT_THAT(error, ::testing::HasSubstr("'Nowhere'"));
    std::string byNumber;
    loader.LoadAsync(9, false).Catch([&](std::exception_ptr e) { byNumber = engine::DescribeException(e); });
    // Checked without stepping a frame, so a number outside the two-entry list must already be
    // rejected when Catch returns.
    EXPECT_THAT(byNumber, ::testing::HasSubstr("build index 9"));
}

TEST_F(Loader, LoadByBuildNumber) {
    loader.Initialize();
    bool resolved = false;
    loader.LoadAsync(1, false).Then([&] { resolved = true; }).Done();
    for (int i = 0; i < 3; ++i) engine.Frame(0.016f);
    EXPECT_TRUE(resolved);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Lobby");
}

}  // namespace
}  // namespace game
