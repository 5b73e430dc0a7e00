#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/record/Recorder.h"

namespace engine {

class AudioCapture;
class AudioSystem;
class Engine;
class Renderer;

// A run's recording as the command line asks for it.
struct RecordingConfig {
    std::filesystem::path file;  // empty: no recording
    // The picture size; 0 takes the window's, each side rounded down to even.
    int width = 0;
    int height = 0;
    double framesPerSecond = 60;
    // Pictures that may wait for the encoder before a frame has to.
    std::size_t queueCapacity = 8;
    // A run in a window, held to the clock: a frame that waits for the encoder is a dropped display
    // frame, worth a warning. Headless the run simply waits.
    bool live = true;
};

// Records a run: after each frame is drawn, its picture (read back as a screenshot reads it) goes to
// a Recorder, shown from the frame's start in run time for the frame's length, and the sound the audio
// output mixed for that time goes with it. Headless (AudioCapture's GameTime pace) the sound is mixed
// right up to the frame's end before the next frame runs, so it is in step with game time sample for
// sample; in a window it is what the device played. Without an audio output the sound is silence.
class RunRecording {
public:
    // Opens the file (throws std::runtime_error like Mp4Encoder) and starts recording with the next
    // frame. `audio` may be null or have no output.
    RunRecording(Engine& engine, Renderer& renderer, AudioSystem* audio, RecordingConfig config,
                 int windowWidth, int windowHeight);
    ~RunRecording();
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    // Stops, completes the file and logs what it holds and how often the run waited for the encoder.
    // False (with the error logged) when the file could not be written. Later calls return the same.
    bool Finish();
    // Seconds of run recorded so far.

private:
    void OnFrameEnded();
    void AddSound();

    Engine& _engine;
    Renderer& _renderer;
    RecordingConfig _config;
    std::unique_ptr<AudioCapture> _capture;
    std::unique_ptr<Recorder> _recorder;
    PcmFormat _sound;
    std::vector<std::uint8_t> _pcm;
    std::int64_t _soundFrames = 0;  // sample frames given to the recorder
    double _seconds = 0;
    bool _warnedWait = false;
    bool _reportedError = false;
    bool _warnedMixer = false;
    bool _finished = false;
    bool _ok = true;
};

}  // namespace engine
