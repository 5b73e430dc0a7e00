// The tap gameplay scene with its three clips decoding, in a real window on the display's frame loop
// (vsync, or paced sleeps without it), timed frame by frame: frames a second, the longest frame and
// how many took longer than one refresh. bench/compare runs it under Xvfb.
//
//   gameplay_window [--content DIR] [--window WxH] [--seconds S]
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/TapScene.h"
#include "engine/platform/FrameRunner.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FrameTimer.h"
#include "tests/support/TempFolder.h"

namespace {

// The defaults stand for options left out: "--seconds 20" alone keeps the 540 x 960 window and the
// repository's content.
struct Arguments {
    std::filesystem::path content = std::filesystem::path(REELPLAY_SOURCE_DIR) / "content";
    int width = 540;
    int height = 960;
    double seconds = 8;
};

// Takes the words two at a time, name then value. The loop leaves a lone last word unread and the
// parity test at the end turns it down: with three words the first pair is applied, then the
// answer is false. No words at all is valid.
bool Parse(const std::vector<std::string>& words, Arguments& arguments) {
    for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
        const std::string& name = words[i];
        const std::string& value = words[i + 1];
        if (name == "--content") {
            arguments.content = value;
        } else if (name == "--window") {
            // Both numbers must be read: "540x960" gives 2, while "540" gives 1 and is refused.
            if (std::sscanf(value.c_str(), "%dx%d", &arguments.width, &arguments.height) != 2 ||
                arguments.width <= 0 || arguments.height <= 0)
                return false;
        } else if (name == "--seconds") {
            arguments.seconds = std::atof(value.c_str());
            // atof gives 0 for text that is not a number, so this refuses it too; written as a
            // negation, the test also catches NaN.
            if (!(arguments.seconds > 0)) return false;
        } else {
            return false;
        }
    }
    return words.size() % 2 == 0;
}

// CPU time summed over the process's threads, decoders included. Only the difference between two
// readings is used.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The temp folder is declared before the application that writes to it, so it is destroyed after
// it. The result is the process's exit code.
int Measure(const Arguments& arguments) {
    const engine::test::TempFolder data("gameplay-window");
    engine::ApplicationConfig config = engine::ApplicationConfig::For(arguments.content, false);
    config.engine.dataDir = data.Path();
    config.runtime.platform.windowWidth = arguments.width;
    config.runtime.platform.windowHeight = arguments.height;
    engine::Application app(config);
    bench::TapScene scene(app, arguments.content);
    if (const std::string problem = scene.Problem(); !problem.empty()) {
        std::fprintf(stderr, "gameplay_window: %s\n", problem.c_str());
        return 1;
    }
    engine::Runtime& runtime = app.GetRuntime();
    engine::RunOptions run;
    // The fades end and the clips settle before the timing starts.
    run.frames = 30;
    runtime.Run(run);

    // Read after the warm-up run, so those 30 frames stay out of the CPU figure.
    const double cpuBefore = ProcessCpuSeconds();
    engine::FrameTimer timer(app.GetEngine());
    // The length is a frame count, not a deadline: 8 s on a 60 Hz display is 480 frames, and
    // slower frames make the run last longer.
    run.frames = static_cast<std::int64_t>(arguments.seconds * runtime.GetPlatform().DisplayRefreshRate());
    runtime.Run(run);
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    // Asked a second time because a problem can appear during the run; its figures are then not
    // printed.
    if (const std::string problem = scene.Problem(); !problem.empty()) {
        std::fprintf(stderr, "gameplay_window: while measuring: %s\n", problem.c_str());
        return 1;
    }

    // Zeroed first, so a failed query leaves the name null and "unknown" is printed.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(runtime.GetPlatform().Renderer(), &info);
    std::string videos;
    for (const std::string& video : scene.Videos()) videos += " " + video;
    std::printf("renderer %s%s, window %d x %d, videos%s\n", info.name ? info.name : "unknown",
                runtime.GetPlatform().VSync() ? " (vsync)" : "", arguments.width, arguments.height,
                videos.c_str());
    const engine::FrameStats& stats = timer.Stats();
    std::printf("%s\n", stats.Describe().c_str());
    // 2.4 s of CPU over 480 frames prints 5.00 ms. With several threads at work this can exceed
    // the time a frame lasts.
    std::printf("CPU %.2f ms a frame\n",
                stats.Frames() > 0 ? cpu * 1000 / static_cast<double>(stats.Frames()) : 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    // Exit code 2 means a bad command line, 1 a run that failed.
    if (!Parse(std::vector<std::string>(argv + 1, argv + argc), arguments)) {
        std::fprintf(stderr, "usage: gameplay_window [--content DIR] [--window WxH] [--seconds S]\n");
        return 2;
    }
    try {
        return Measure(arguments);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gameplay_window: %s\n", e.what());
        return 1;
    }
}
