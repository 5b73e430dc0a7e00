// Video playback against the ffmpeg tool on the same 720 x 1280, 30 fps, 4 s H.264 clip, in the same
// run: the tool's own decode (`ffmpeg -benchmark -i FILE -f null -`), the engine's decoder alone, the
// preview command decoding and showing the clip (one engine frame per picture; the argument is the
// width of the headless output, 540 as the game's window or 108 to leave out most of the software
// compositing), and three clips at once laid out as in the gameplay scene on two cores (main and
// smile loops full screen, the face in a corner) at 60 frames a second of game time. Counters: `vs_ffmpeg` is
// time / the tool's time (goal: at most 1.2); `fps` is frames a second of wall time and `vs_60fps` is fps /
// 60 (goal: 1 or more).
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>

#include "app/Play.h"
#include "engine/core/Engine.h"
#include "engine/media/MediaDecoder.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/runtime/Application.h"
#include "engine/ui/VideoSurface.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int ClipFrames = 120;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A temp content folder with the clip in its StreamingAssets, made on first use, removed at exit.
class ClipFolderOwner {
public:
    ClipFolderOwner() {
        std::filesystem::create_directories(Dir() / "StreamingAssets");
        const std::string command =
            "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=720x1280:rate=30:d=4 -c:v libx264 "
            "-pix_fmt yuv420p '" +
            (Dir() / "StreamingAssets" / "clip.mp4").string() + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot make the clip: " + command);
    }
    const std::filesystem::path& Dir() const { return _folder.Path(); }

private:
    engine::test::TempFolder _folder{"media-bench"};
};

const std::filesystem::path& ClipFolder() {
    static const ClipFolderOwner folder;
    return folder.Dir();
}
std::filesystem::path Clip() {
    return ClipFolder() / "StreamingAssets" / "clip.mp4";
}

// The tool's wall time ("rtime") for decoding the clip to nowhere.
double FfmpegRun() {
    const std::string command = "ffmpeg -nostdin -benchmark -i '" + Clip().string() + "' -f null - 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    if (::pclose(pipe) != 0) throw std::runtime_error("ffmpeg failed:\n" + output);
    const auto at = output.find("rtime=");
    if (at == std::string::npos) throw std::runtime_error("no rtime in ffmpeg's output:\n" + output);
    return std::stod(output.substr(at + 6));
}

// The best of five runs of the tool, measured once per program (and so in the same run as the rest).
double FfmpegReference() {
    static const double best = [] {
        double seconds = 1e9;
        for (int i = 0; i < 5; ++i) seconds = std::min(seconds, FfmpegRun());
        return seconds;
    }();
    return best;
}

// Keeps this thread, and the threads it starts, on the first `count` processors while it lives.
class CpuLimit {
public:
    explicit CpuLimit(int count) {
        sched_getaffinity(0, sizeof _previous, &_previous);
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
            if (CPU_ISSET(cpu, &_previous)) {
                CPU_SET(cpu, &set);
                ++taken;
            }
        sched_setaffinity(0, sizeof set, &set);
    }
    ~CpuLimit() { sched_setaffinity(0, sizeof _previous, &_previous); }

private:
    cpu_set_t _previous;
};

void FfmpegToolDecode(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(FfmpegRun());
    state.counters["best_s"] = FfmpegReference();
}
BENCHMARK(FfmpegToolDecode)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The decoder thread alone, its pictures taken as fast as it makes them.
void DecoderAlone(benchmark::State& state) {
    // Made (on first use) before any timing starts: the encode takes far longer than the decode.
    engine::MediaDecoder::Options options;
    options.file = Clip();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine::MediaDecoder decoder(options);
        int taken = 0;
        for (int frame = 0; frame < ClipFrames; ++frame) {
            auto pick = decoder.TakeDue(0, frame / 30.0, Clock::now() + std::chrono::seconds(2));
            if (pick.frame) ++taken;
        }
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        total += seconds;
        if (taken != ClipFrames) state.SkipWithError("pictures missing");
    }
    state.counters["vs_ffmpeg"] = total / static_cast<double>(state.iterations()) / FfmpegReference();
}

void DecodeAndShowOneClip(benchmark::State& state) {
    reelplay::Options options;
    options.command = "play";
    options.arguments = {"clip.mp4"};
    options.contentDir = ClipFolder();
    options.headless = true;
    options.frames = ClipFrames;
    options.fixedDeltaTime = 1.0f / 30;
    options.windowWidth = static_cast<int>(state.range(0));
    options.windowHeight = options.windowWidth * 16 / 9;
    reelplay::PlayReport report;
    double total = 0;
    for (auto _ : state) {
        report = reelplay::PlayFiles(options);
        state.SetIterationTime(report.wallSeconds);
        total += report.wallSeconds;
        if (!report.files[0].error.empty()) state.SkipWithError(report.files[0].error.c_str());
    }
    state.counters["vs_ffmpeg"] = total / static_cast<double>(state.iterations()) / FfmpegReference();
    state.counters["shown"] = static_cast<double>(report.files[0].framesShown);
    state.counters["late"] = static_cast<double>(report.files[0].framesLate);
    state.counters["decode_s"] = report.files[0].decodeSeconds;
    state.counters["upload_s"] = report.files[0].uploadSeconds;
}

// Main and smile loops over the whole canvas, the face loop in a corner, all playing, 60 frames a
// second of game time for the clip's 4 s.
void ThreeClipsAsInGameplay(benchmark::State& state) {
    CpuLimit cores(2);
    double fps = 0;
    engine::MediaStats stats[3];
    for (auto _ : state) {
        engine::Application app(engine::test::HeadlessConfig(ClipFolder()));
        engine::Scene& scene = engine::test::LoadEmptyScene(app.GetEngine(), "Gameplay");
        engine::StreamingPlayer* players[3];
        const char* names[] = {"Main", "Secondary", "Face"};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& object = scene.CreateObject(names[i]);
            if (i < 2) {
                object.Rect().StretchToParent();
            } else {
                object.Rect().SetAnchor({1, 0});
                object.Rect().SetSize({360, 640});
            }
            auto& surface = object.AddComponent<engine::VideoSurface>();
            players[i] = &object.AddComponent<engine::StreamingPlayer>();
            players[i]->SetTargetSurface(&surface);
            players[i]->SetLooping(true);
            players[i]->OpenMedia("clip.mp4", true);
        }
        const int frames = 4 * 60;
        const auto start = Clock::now();
        for (int frame = 0; frame < frames; ++frame) app.Step(1.0f / 60);
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        fps = frames / seconds;
        for (int i = 0; i < 3; ++i) stats[i] = players[i]->Stats();
    }
    state.counters["fps"] = fps;
    state.counters["vs_60fps"] = fps / 60;
    for (int i = 0; i < 3; ++i) {
        state.counters[std::string(1, "msf"[i]) + "_late"] = static_cast<double>(stats[i].framesLate);
        state.counters[std::string(1, "msf"[i]) + "_decode_s"] = stats[i].decodeSeconds;
    }
}

}  // namespace

BENCHMARK(DecoderAlone)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(DecodeAndShowOneClip)
    ->Arg(540)
    ->Arg(108)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();
BENCHMARK(ThreeClipsAsInGameplay)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
