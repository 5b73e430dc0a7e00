// Music start: loading a track and starting it on a source, on the dummy output, until its first
// sound is mixed. REELPLAY_CONTENT names the content folder and REELPLAY_MUSIC the track in it (a
// 3-minute and a 6-second one should cost the same: bench/compare runs both and reads start_ms and
// the process's peak memory); without them a 6-second tone is made for the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestEngine.h"

namespace {

struct Track {
    std::filesystem::path content;
    std::string path;
    bool made = false;
};

Track FindTrack() {
    Track track;
    const char* content = std::getenv("REELPLAY_CONTENT");
    const char* music = std::getenv("REELPLAY_MUSIC");
    if (content && music) {
        track.content = content;
        track.path = music;
        return track;
    }
    track.content =
        std::filesystem::temp_directory_path() / ("reelplay-audio-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(track.content);
    track.path = "tone.ogg";
    track.made = true;
    const std::string command =
        "ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:duration=6 -ac 2 -c:a libvorbis '" +
        (track.content / track.path).string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot make the track: " + command);
    return track;
}

void MusicStart(benchmark::State& state) {
    const Track track = FindTrack();
    double startSeconds = 0;
    for (auto _ : state) {
        engine::Engine engine(engine::test::QuietConfig());
        engine::AudioConfig config;
        config.contentDir = track.content;
        config.headless = true;  // the dummy driver mixes in real time
        engine::AudioSystem& audio = engine::AudioSystem::Open(engine, config);
        if (!audio.Device()) {
            state.SkipWithError("no audio output");
            break;
        }
        engine::Scene& scene = engine::test::LoadEmptyScene(engine);
        auto& source = scene.CreateObject("Music").AddComponent<engine::AudioSource>();
        const auto started = std::chrono::steady_clock::now();
        source.SetClip(audio.LoadClip(track.path));
        source.SetLoop(true);
        source.Play();
        while (source.IsPlaying() && source.PlaybackTime() <= 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(seconds);
        startSeconds += seconds;
        if (!source.IsPlaying()) state.SkipWithError(("'" + track.path + "' does not play").c_str());
        // Some playing, so that what it holds while it plays counts in the peak.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    state.counters["start_ms"] = startSeconds * 1000 / static_cast<double>(state.iterations());
    if (track.made) std::filesystem::remove_all(track.content);
}
BENCHMARK(MusicStart)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace
