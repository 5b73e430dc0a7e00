// Recording a run: the encoder's time per frame (swscale from RGBA to yuv420p, libx264 and the MP4
// writer, with the sound of the frame encoded as AAC) at the game's window size, 540 x 960, and at the
// reference canvas's, 1080 x 1920, against the 16.7 ms of a 60 fps frame, which it must stay under to
// keep up in a window. The pictures are a shipped idle clip of the character (content/, made by
// tools/make-content) shown at that size, 60 frames a second. Counters: `ms_per_frame`, `vs_16ms`
// (time / 16.7 ms; goal under 1) and `MB_per_minute`, the file's size for a minute of run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/record/Mp4Encoder.h"
#include "tests/support/RecordingProbe.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kFrames = 240;  // four seconds
constexpr double kDt = 1.0 / 60;

// The clip's pictures (30 fps) scaled to `width` x `height`, each shown for two frames.
std::vector<std::vector<std::uint8_t>> ClipPictures(int width, int height) {
    const std::filesystem::path clip =
        std::filesystem::path(REELPLAY_SOURCE_DIR) / "content/StreamingAssets/ep1/area-1-idle.mp4";
    if (!std::filesystem::exists(clip))
        throw std::runtime_error("no " + clip.string() + ": run tools/make-content first");
    engine::test::RecordingReader reader(clip);
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const engine::test::DecodedPicture& p : reader.Pictures()) {
        std::vector<std::uint8_t> scaled(static_cast<std::size_t>(width * height * 4) + 64);
        engine::SwsContextPtr sws(sws_getContext(p.width, p.height, AV_PIX_FMT_RGBA, width, height,
                                                 AV_PIX_FMT_RGBA, SWS_BICUBIC, nullptr, nullptr, nullptr));
        const std::uint8_t* in[1] = {p.rgba.data()};
        const int inPitch[1] = {p.pitch};
        std::uint8_t* out[1] = {scaled.data()};
        const int outPitch[1] = {width * 4};
        sws_scale(sws.get(), in, inPitch, 0, p.height, out, outPitch);
        pictures.push_back(std::move(scaled));
    }
    return pictures;
}

void Encode(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 16 / 9;
    const auto pictures = ClipPictures(width, height);
    const std::vector<std::uint8_t> sound(std::size_t{800} * 4, 0);
    engine::test::TempFolder folder("record-bench");
    double seconds = 0;
    std::int64_t frames = 0;
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        const auto file = folder.Path() / "bench.mp4";
        engine::RecordSettings settings;
        settings.file = file;
        settings.width = width;
        settings.height = height;
        settings.sound = {48000, 2, false};
        const auto start = std::chrono::steady_clock::now();
        {
            engine::Mp4Encoder encoder(settings);
            for (int i = 0; i < kFrames; ++i) {
                const auto& picture = pictures[static_cast<std::size_t>(i / 2) % pictures.size()];
                encoder.AddPicture(picture.data(), width, height, width * 4, i * kDt, kDt);
                encoder.AddSound(sound.data(), sound.size());
            }
            encoder.Finish();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += kFrames;
        bytes = std::filesystem::file_size(file);
    }
    const double msPerFrame = seconds * 1000 / static_cast<double>(frames);
    state.counters["ms_per_frame"] = msPerFrame;
    state.counters["vs_16ms"] = msPerFrame / (1000.0 / 60);
    state.counters["MB_per_minute"] = static_cast<double>(bytes) / (kFrames * kDt) * 60 / 1e6;
}
BENCHMARK(Encode)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
