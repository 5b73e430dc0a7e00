/*
 * Each time the engine signals the end of a frame, the picture is read back from the renderer and
 * queued, followed by the sound due up to that moment. Both are placed by one running sum of
 * unscaled frame times, so a picture's end is the next one's start and the sound target comes from
 * the same clock. Finish unhooks the frame event, releases the capture and completes the file, and
 * the destructor calls it too.
 */
#include "engine/record/RunRecording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

}  // namespace

RunRecording::RunRecording(Engine& engine, Renderer& renderer, AudioSystem* audio, RecordingConfig config,
                           int windowWidth, int windowHeight)
    : _engine(engine), _renderer(renderer), _config(std::move(config)) {
    RecordSettings settings;
    settings.file = _config.file;
    // A configured size is passed on as it is, and the encoder refuses odd sides; only the
    // window's size is rounded, so 541 becomes 540.
    settings.width = _config.width > 0 ? _config.width : windowWidth - windowWidth % 2;
    settings.height = _config.height > 0 ? _config.height : windowHeight - windowHeight % 2;
    settings.framesPerSecond = _config.framesPerSecond;
    AudioDevice* device = audio ? audio->Device() : nullptr;
    if (device) {
        const auto pace = audio->Config().headless ? AudioCapture::Pace::GameTime : AudioCapture::Pace::Live;
        _capture = std::make_unique<AudioCapture>(*device, pace);
        _sound = _capture->Format();
    } else {
        _engine.GetLog().Warning("The recording's sound is silence: the audio output is off");
    }
    settings.sound = _sound;
    const std::string size = std::to_string(settings.width) + "x" + std::to_string(settings.height);
    // The settings are moved away here, which is why the size text is built before. The frame
    // event is hooked up only after the recorder exists, since the handler uses it at once.
    _recorder = std::make_unique<Recorder>(std::move(settings), _config.queueCapacity);
    _engine.FrameEnded().Add(this, &RunRecording::OnFrameEnded);
    _engine.GetLog().Info("recording to '" + _config.file.string() + "' at " + size);
}

RunRecording::~RunRecording() {
    Finish();
}

void RunRecording::OnFrameEnded() {
    const double start = _seconds;
    // The clock moves on before the sound is added, so AddSound aims at this frame's end. Unscaled
    // time keeps the recording at real speed when the game's time is slowed or stopped.
    _seconds += _engine.GetTime().unscaledDeltaTime;
    const Vec2 size = _renderer.OutputSize();
    Recorder::Picture picture;
    picture.width = static_cast<int>(size.x);
    picture.height = static_cast<int>(size.y);
    picture.pitch = picture.width * 4;
    picture.seconds = start;
    picture.duration = _seconds - start;
    picture.rgba = _recorder->TakeBuffer();
    // A reused buffer may come from a picture of another size. At 540 x 960 the pitch is 2160
    // bytes and the buffer 2073600.
    picture.rgba.resize(static_cast<std::size_t>(picture.pitch) * static_cast<std::size_t>(picture.height));
    try {
        _renderer.ReadPixels(picture.rgba.data(), picture.pitch);
    } catch (const std::exception& e) {
        // The frame is kept, black, so that the pictures stay in step with the sound.
        _engine.GetLog().Error(std::string("A recorded frame is black: ") + e.what());
        std::fill(picture.rgba.begin(), picture.rgba.end(), std::uint8_t{0});
    }
    if (_recorder->AddPicture(std::move(picture)) && _config.live && !_warnedWait) {
        _warnedWait = true;
        _engine.GetLog().Warning(
            "The recording's encoder falls behind: frames wait for it, and the run slows "
            "down (the total is logged at the end)");
    }
    AddSound();
    // The recorder keeps its error for good, so the flag limits this to one log line while later
    // frames go on being offered and dropped.
    if (const auto error = _recorder->Error(); error && !_reportedError) {
        _reportedError = true;
        _engine.GetLog().Error("The recording stopped: " + *error);
    }
}

void RunRecording::AddSound() {
    // Rounding the total rather than each frame's share keeps errors from adding up. At 44100 Hz
    // and 60 frames a second the target is 735 after the first frame and 1470 after the second.
    const std::int64_t due = std::llround(_seconds * _sound.frequency);
    _pcm.clear();
    if (_capture) {
        if (!_capture->MixUntil(due) && !_warnedMixer) {
            _warnedMixer = true;
            _engine.GetLog().Error("The audio mixer stopped mixing for the recording: its sound has gaps");
        }
        _capture->Take(_pcm);
    }
    const auto bytesPerFrame = static_cast<std::size_t>(_sound.BytesPerFrame());
    std::int64_t frames = static_cast<std::int64_t>(_pcm.size() / bytesPerFrame);
    // Held to game time, every frame has its sound; missing sound is filled with silence to keep step.
    if (!_capture || _capture->GetPace() == AudioCapture::Pace::GameTime) {
        // With 735 frames already given, 1470 due and 700 mixed, the buffer grows to 735 frames,
        // the last 35 silent. A surplus is kept and counted, which makes the next frame's need
        // smaller. Without a capture the whole buffer is silence.
        if (_soundFrames + frames < due)
            _pcm.resize(static_cast<std::size_t>(due - _soundFrames) * bytesPerFrame, std::uint8_t{0});
        frames = static_cast<std::int64_t>(_pcm.size() / bytesPerFrame);
    }
    _soundFrames += frames;
    _recorder->AddSound(std::move(_pcm));
    // The buffer was moved into the queue, so the member starts again as a known empty vector.
    _pcm = {};
}

bool RunRecording::Finish() {
    if (_finished) return _ok;
    // Set before the work, so that the destructor's call after an explicit one only returns the
    // stored result.
    _finished = true;
    _engine.FrameEnded().Remove(this, &RunRecording::OnFrameEnded);
    // The capture goes first: it holds the audio device, which cannot close while it does.
    _capture.reset();
    try {
        const Recorder::Stats stats = _recorder->Finish();
        _engine.GetLog().Info("recorded " + std::to_string(stats.pictures) + " frames (" +
                              SecondsText(_seconds) + ") to '" + _config.file.string() + "'");
        if (stats.waits > 0 && _config.live)
            _engine.GetLog().Warning(std::to_string(stats.waits) + " frames waited " +
                                     SecondsText(stats.waitedSeconds) +
                                     " in total for the recording's encoder");
    } catch (const std::exception& e) {
        _ok = false;
        _engine.GetLog().Error(std::string("The recording '") + _config.file.string() +
                               "' failed: " + e.what());
    }
    return _ok;
}

}  // namespace engine
