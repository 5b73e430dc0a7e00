// engine/runtime: a whole run put together. Application owns the engine, the Runtime (platform,
// renderer, UI drawing and event system, with pointers mapped to the canvas and F12 screenshots), the
// engine's audio output and its video playback attached to the renderer, made in that order by its
// members and destroyed in the reverse one. The app, the preview command, tests and benchmarks all
// start their runs with it. FrameTimer times an engine's frames on the wall clock into FrameStats
// (frames a second, the longest frame, those over a 60 Hz refresh).
// Configured by ApplicationConfig (ApplicationConfig::For gives a consistent one for a content
// folder, windowed or headless). Depends on platform, render, ui, text, audio and media.

#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/AudioConfig.h"
#include "engine/core/Engine.h"
#include "engine/media/MediaConfig.h"
#include "engine/record/RunRecording.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class AudioSystem;
class MediaSystem;

struct ApplicationConfig {
    EngineConfig engine;
    RuntimeConfig runtime;
    AudioConfig audio;
    MediaConfig media;
    RecordingConfig record;

    // A run on `contentDir`, in a window or headless, every part reading that folder. Headless runs draw
    // offscreen, open no audio output and wait for each due picture; windowed ones drop late pictures.
    static ApplicationConfig For(const std::filesystem::path& contentDir, bool headless);
    // Records the run to `recording.file`. Headless, the sound output is then opened after all (on SDL's
    // disk driver, writing nowhere and never sleeping) with its mixing held to game time (see
    // AudioCapture): a recording run still goes as fast as the work allows.
    void RecordTo(RecordingConfig recording);
};

// One run of the engine with everything around it: the engine, the runtime (window or offscreen
// target, renderer, UI drawing, input), the engine's audio output and its video playback drawing with
// the runtime's renderer. The members are made in that order and go in the reverse one: the engine
// outlives everything that belongs to it, and as the runtime goes its renderer's Closing event has
// the text and video textures released before SDL frees them.
class Application {
public:
    // Throws std::runtime_error with SDL's reason when video cannot start, or naming the file when the
    // recording cannot be made.
    explicit Application(ApplicationConfig config);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    Engine& GetEngine() { return _engine; }
    Runtime& GetRuntime() { return _runtime; }
    AudioSystem& Audio() { return _audio; }
    MediaSystem& Media() { return _media; }

    // One frame of the given length (see Runtime::Step).
    void Step(float deltaTime) { _runtime.Step(deltaTime); }

    // Completes the recording's file (see RunRecording::Finish); true without one.
    bool FinishRecording() { return !_recording || _recording->Finish(); }

private:
    Engine _engine;
    Runtime _runtime;
    AudioSystem& _audio;
    MediaSystem& _media;
    // Last, so that it is finished before anything it records goes.
    std::unique_ptr<RunRecording> _recording;
};

}  // namespace engine
