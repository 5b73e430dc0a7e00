// Start-up to the main menu, headless, on the repository's content: the application (engine, runtime,
// audio, video), the launcher (settings, scenes, project context, Bootstrap, LoadProgress), then frames
// until the lobby is loaded and its main-menu view is shown.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/runtime/Application.h"
#include "engine/views/ViewManager.h"
#include "game/Content/ClipAdvice.h"
#include "game/Content/ContentChecker.h"
#include "game/Content/MediaStamps.h"
#include "game/Scenes/GameLauncher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace {

std::filesystem::path Content() {
    const char* override = std::getenv("REELPLAY_CONTENT");
    return override ? std::filesystem::path(override)
                    : std::filesystem::path(REELPLAY_SOURCE_DIR) / "content";
}

// Frames until the lobby's main menu shows; false when it never does.
bool RunToMainMenu(engine::Application& app, int& frames) {
    for (frames = 1; frames <= 600; ++frames) {
        app.Step(1.0f / 60);
        engine::ViewManager* views = engine::ViewManager::Find(app.GetEngine());
        if (views && views->IsVisible("Lobby", "MainMenu")) return true;
    }
    return false;
}

void NoteMediaPaths(const nlohmann::json& value, std::set<std::filesystem::path>& media) {
    if (value.is_string()) {
        const std::filesystem::path path(value.get<std::string>());
        const std::filesystem::path extension = path.extension();
        if (extension == ".mp4") media.insert(std::filesystem::path("StreamingAssets") / path);
        if (extension == ".png" || extension == ".ogg" || extension == ".wav") media.insert(path);
    }
    if (value.is_structured())
        for (const auto& item : value) NoteMediaPaths(item, media);
}

// The least a start can do with the content: every JSON file read and parsed, each media path it names
// looked at once.
std::size_t ParseAndLookOnce(const std::filesystem::path& content) {
    std::set<std::filesystem::path> media;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             content, std::filesystem::directory_options::follow_directory_symlink)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        NoteMediaPaths(nlohmann::json::parse(text, nullptr, false), media);
    }
    std::size_t found = 0;
    std::error_code error;
    for (const auto& path : media) found += std::filesystem::is_regular_file(content / path, error) ? 1 : 0;
    return found;
}

void NlohmannFloor(benchmark::State& state) {
    const std::filesystem::path content = Content();
    std::size_t media = 0;
    for (auto _ : state) media = ParseAndLookOnce(content);
    state.counters["media"] = static_cast<double>(media);
}
BENCHMARK(NlohmannFloor)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The game's start as a player has it, on a second start (the media unchanged since the first): the
// content check, the launcher and frames to the main menu. "x_floor" is its time over NlohmannFloor's,
// measured alongside in the same iteration.
void StartWithContentCheck(benchmark::State& state) {
    const std::filesystem::path content = Content();
    const engine::test::TempFolder data("startup-check-bench");
    game::MediaStamps stamps;
    if (!game::DescribedStartProblems(content, stamps).empty()) {
        state.SkipWithError("the content has problems");
        return;
    }
    int frames = 0;
    double floor = 0;
    double start = 0;
    for (auto _ : state) {
        auto began = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ParseAndLookOnce(content));
        floor += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

        const engine::test::TempFolder store("startup-check-store");
        began = std::chrono::steady_clock::now();
        game::MediaStamps known = stamps;
        if (!game::DescribedStartProblems(content, known).empty()) {
            state.SkipWithError("the content has problems");
            break;
        }
        engine::ApplicationConfig config = engine::test::HeadlessConfig(content);
        config.engine.dataDir = store.Path();
        engine::Application app(std::move(config));
        game::GameLauncher launcher(app.GetEngine(), content);
        launcher.Start();
        if (!RunToMainMenu(app, frames)) {
            state.SkipWithError("the main menu never showed");
            break;
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        start += took;
        state.SetIterationTime(took);
    }
    state.counters["frames"] = frames;
    state.counters["floor_ms"] = 1000 * floor / static_cast<double>(state.iterations());
    state.counters["x_floor"] = floor > 0 ? start / floor : 0;
}
BENCHMARK(StartWithContentCheck)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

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
