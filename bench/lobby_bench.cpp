// One frame of the lobby's chapter screen against one frame of its background video alone, headless at
// 540 x 960 on the software renderer and the repository's content: the lobby's own cost per frame (views,
// area points and their pulse, strip, buttons, text) is the difference. Both play episode 1's first
// chapter video, looping, filling the canvas; an iteration is one frame: input, update, tweens, video and
// drawing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/context/Context.h"
#include "engine/core/Engine.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/runtime/Application.h"
#include "engine/ui/VideoSurface.h"
#include "engine/views/UiView.h"
#include "engine/views/ViewManager.h"
#include "game/Kernel/Game.h"
#include "game/Scenes/GameLauncher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr const char* kChapterVideo = "ep1/chapter-1.mp4";

std::filesystem::path Content() {
    const char* override = std::getenv("REELPLAY_CONTENT");
    return override ? std::filesystem::path(override)
                    : std::filesystem::path(REELPLAY_SOURCE_DIR) / "content";
}

engine::ApplicationConfig Config(const std::filesystem::path& data) {
    engine::ApplicationConfig config = engine::test::HeadlessConfig(Content(), 540, 960);
    config.engine.dataDir = data;
    return config;
}

// Steps until `ready` holds; false (and the benchmark skipped) when it never does.
template <typename Ready>
bool StepUntil(benchmark::State& state, engine::Application& app, Ready ready, const char* what) {
    for (int frames = 0; frames < 1200; ++frames) {
        if (ready()) return true;
        app.Step(kFrame);
    }
    state.SkipWithError(what);
    return false;
}

void LobbyChapterScreen(benchmark::State& state) {
    const engine::test::TempFolder data("lobby-bench");
    engine::Application app(Config(data.Path()));
    engine::Engine& engine = app.GetEngine();
    game::GameLauncher launcher(engine, Content());
    launcher.Start();
    const auto shown = [&engine](const char* view) {
        engine::ViewManager* views = engine::ViewManager::Find(engine);
        const engine::UiView* found = views ? views->GetView("Lobby", view) : nullptr;
        return found && found->CurrentState() == engine::UiView::State::Shown;
    };
    if (!StepUntil(
            state, app, [&] { return shown("MainMenu"); }, "the main menu never showed"))
        return;
    engine::ProjectContext::Of(engine).GetContainer().Resolve<game::Game>().StateMachine->ChangeState(
        game::GameState::Chapter);
    if (!StepUntil(
            state, app, [&] { return shown("Chapter"); }, "the chapter screen never showed"))
        return;
    // The loading overlay fades out and the first pictures arrive before measuring.
    for (int i = 0; i < 120; ++i) app.Step(kFrame);
    for (auto _ : state) app.Step(kFrame);
}
BENCHMARK(LobbyChapterScreen)->Unit(benchmark::kMillisecond)->Iterations(600);

void ChapterVideoAlone(benchmark::State& state) {
    const engine::test::TempFolder data("lobby-bench-video");
    engine::Application app(Config(data.Path()));
    engine::Engine& engine = app.GetEngine();
    engine.Scenes().Register("Video", [](engine::Scene&) {});
    engine::Scene& scene = engine.Scenes().LoadScene("Video");
    engine::GameObject& object = scene.CreateObject("Background");
    object.Rect().StretchToParent();
    auto& surface = object.AddComponent<engine::VideoSurface>();
    surface.scaleMode = engine::VideoScaleMode::Fill;
    auto& player = object.AddComponent<engine::StreamingPlayer>();
    player.SetTargetSurface(&surface);
    player.SetLooping(true);
    player.OpenMedia(kChapterVideo, true);
    for (int i = 0; i < 120; ++i) app.Step(kFrame);
    if (!player.Playback().IsPrepared()) {
        state.SkipWithError("the chapter video never started");
        return;
    }
    for (auto _ : state) app.Step(kFrame);
}
BENCHMARK(ChapterVideoAlone)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
