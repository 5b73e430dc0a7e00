// Start-up to the main menu, headless, on the repository's content: the application (engine, runtime,
// audio, video), the launcher (settings, scenes, project context, Bootstrap, LoadProgress), then frames
// until the lobby is loaded and its main-menu view is shown.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/runtime/Application.h"
#include "engine/views/ViewManager.h"
#include "game/Content/ClipAdvice.h"
#include "game/Content/ContentChecker.h"
#include "game/Scenes/GameLauncher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace {

std::filesystem::path Content() {
    const char* override = std::getenv("REELPLAY_CONTENT");
    return override ? std::filesystem::path(override)
                    : std::filesystem::path(REELPLAY_SOURCE_DIR) / "content";
}

// `reelplay check-content` on the content: every file read, every video, picture and sound decoded.
void FullContentCheck(benchmark::State& state) {
    const std::filesystem::path content = Content();
    std::size_t problems = 0;
    for (auto _ : state) problems = game::CheckContent(content).size();
    state.counters["problems"] = static_cast<double>(problems);
}
BENCHMARK(FullContentCheck)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// What `reelplay check-content` runs: the check and the clip warnings, each clip opened once.
void FullContentCheckWithAdvice(benchmark::State& state) {
    const std::filesystem::path content = Content();
    std::size_t warnings = 0;
    for (auto _ : state) warnings = game::CheckContentWithAdvice(content).warnings.size();
    state.counters["warnings"] = static_cast<double>(warnings);
}
BENCHMARK(FullContentCheckWithAdvice)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The same, the warnings read after the check, opening each clip again: what the above saves.
void FullContentCheckThenAdvice(benchmark::State& state) {
    const std::filesystem::path content = Content();
    std::size_t warnings = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::CheckContent(content));
        warnings = game::ClipWarnings(content).size();
    }
    state.counters["warnings"] = static_cast<double>(warnings);
}
BENCHMARK(FullContentCheckThenAdvice)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void StartupToMainMenu(benchmark::State& state) {
    const std::filesystem::path content = Content();
    int frames = 0;
    for (auto _ : state) {
        // A first start every time: no store, no saved progress.
        const engine::test::TempFolder data("startup-bench");
        const auto started = std::chrono::steady_clock::now();
        engine::ApplicationConfig config = engine::test::HeadlessConfig(content);
        config.engine.dataDir = data.Path();
        engine::Application app(std::move(config));
        engine::Engine& engine = app.GetEngine();
        game::GameLauncher launcher(engine, content);
        launcher.Start();
        frames = 0;
        for (;;) {
            app.Step(1.0f / 60);
            ++frames;
            engine::ViewManager* views = engine::ViewManager::Find(engine);
            if (views && views->IsVisible("Lobby", "MainMenu")) break;
            if (frames > 600) {
                state.SkipWithError("the main menu never showed");
                break;
            }
        }
        // Tearing down is not start-up.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    state.counters["frames"] = frames;
}
BENCHMARK(StartupToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

}  // namespace
