// One frame of the tap gameplay scene with its three clips (idle, smile and the face close-up) decoding
// and drawn, headless at 540 x 960 on the software renderer and the repository's content. CPU time is
// the whole process's, decoder threads included, so bench/compare can set it against decoding the same
// three files alone; the label names them.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/TapScene.h"
#include "engine/runtime/Application.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace {

constexpr float kFrame = 1.0f / 60;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::filesystem::path Content() {
    const char* override = std::getenv("REELPLAY_CONTENT");
    return override ? std::filesystem::path(override)
                    : std::filesystem::path(REELPLAY_SOURCE_DIR) / "content";
}

void TapSceneThreeVideos(benchmark::State& state) {
    const engine::test::TempFolder data("gameplay-bench");
    engine::ApplicationConfig config = engine::test::HeadlessConfig(Content(), 540, 960);
    config.engine.dataDir = data.Path();
    engine::Application app(config);
    bench::TapScene scene(app, Content());
    if (const std::string problem = scene.Problem(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    // The fades end and the clips' first pictures are queued before measuring.
    for (int i = 0; i < 60; ++i) app.Step(kFrame);
    const double mainBefore = ThreadCpuSeconds();
    for (auto _ : state) app.Step(kFrame);
    // The main thread's share (scene, drawing, uploads); the rest is the decoders'.
    state.counters["main_cpu_ms"] = benchmark::Counter((ThreadCpuSeconds() - mainBefore) * 1000 /
                                                       static_cast<double>(state.iterations()));
    if (const std::string problem = scene.Problem(); !problem.empty()) {
        state.SkipWithError(("while measuring: " + problem).c_str());
        return;
    }
    std::string label;
    for (const std::string& video : scene.Videos()) label += (label.empty() ? "" : " ") + video;
    state.SetLabel(label);
}
BENCHMARK(TapSceneThreeVideos)->Unit(benchmark::kMillisecond)->Iterations(600)->MeasureProcessCPUTime();

}  // namespace
