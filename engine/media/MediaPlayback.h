#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/AudioBlock.h"
#include "engine/media/IMediaControl.h"
#include "engine/media/MediaConfig.h"
#include "engine/media/MediaEvent.h"
#include "engine/media/MediaInfo.h"
#include "engine/media/MediaStats.h"
#include "engine/ui/VideoSurface.h"

namespace engine {

class AudioMixer;
class AudioMixerGroup;
class AudioSystem;
struct DecodedFrame;
class Engine;
class MediaDecoder;
class MediaSystem;
class PcmStream;
class VideoSurface;
class VideoTexture;

// One file's playback, driven from the main thread by the player that owns it: the decoder, the
// playback clock, the texture on the player's surface and the sound track. The clock runs on game
// time (so the game's time scale applies) times the playback speed, and only moves in Step, which
// the owner calls from the engine's media step. Position is the time within the file; Loop counts
// how often a looping file wrapped round. The sound is fed to the audio output a little ahead of
// the clock and dropped and restarted when it drifts from it.
class MediaPlayback final : public IMediaControl {
public:
    enum class Phase { Closed, Opening, Ready, Failed };
    // What a step brought about, in the order it happened.
    enum class Notice {
        MetaDataReady,
        ReadyToPlay,
        Started,
        FirstFrameReady,
        LoopPointReached,
        Finished,
        Failed
    };

    // `owner` names the player in messages ("ClipPlayer on 'Intro'"). The media system gives the
    // settings and the renderer; without an audio system (null) the sound stays silent.
    MediaPlayback(Engine& engine, MediaSystem& media, AudioSystem* audio, std::string owner);
    ~MediaPlayback() override;
    MediaPlayback(const MediaPlayback&) = delete;
    MediaPlayback& operator=(const MediaPlayback&) = delete;

    // Starts opening `file` on a decoder thread, closing what was open. Playback waits for Play; the
    // position is the start or what Seek or SetFrame asked for while closed; looping, speed, surface
    // and sound settings carry over.
    void Open(std::filesystem::path file);
    // Stops decoding (joining the worker) and releases the texture, clearing the surface first.
    void Close();
    const std::filesystem::path& File() const { return _file; }

    Phase GetPhase() const { return _phase; }
    bool IsOpening() const { return _phase == Phase::Opening; }
    // The first picture is decoded and playback can start.
    bool IsPrepared() const { return _phase == Phase::Ready; }
    const MediaInfo& Info() const { return _info; }
    MediaError Error() const { return _error; }
    // The error logged when the file failed, naming it and the reason.
    const std::string& ErrorText() const { return _errorText; }

    bool IsPlaying() const override;
    bool IsPaused() const override;
    bool IsFinished() const override;
    // Before the file is ready, Play asks for playback to start as soon as it is.
    void Play() override;
    void Pause() override;
    void Stop() override;
    void Rewind() override { Seek(0); }
    // To a time in seconds, clamped to the file. While closed, it applies to the next file opened.
    void Seek(double seconds) override;
    double CurrentTime() const override { return _position; }
    double Duration() const override { return _info.duration; }

    bool IsLooping() const { return _looping; }
    void SetLooping(bool looping);
    float Speed() const { return _speed; }
    // Throws std::invalid_argument naming the player for a speed that is negative or not a number.
    void SetSpeed(float speed);
    std::int64_t Loop() const { return _loop; }

    double FrameRate() const { return _info.frameRate; }
    std::int64_t FrameCount() const { return _info.frameCount; }
    // The frame the clock is at: position x frame rate.
    std::int64_t Frame() const;
    // Before the frame rate is known (opening, closed) the frame is sought once it is.
    void SetFrame(std::int64_t frame);
    // The frame index of the picture on the texture (from its own timestamp); -1 before the first.
    std::int64_t ShownFrame() const;

    VideoSurface* Surface() const;
    void SetSurface(VideoSurface* surface);

    // Routes the sound to a group of `mixer` (null: straight to the output). Throws
    // std::invalid_argument naming the player when the mixer has no such group.
    void SetAudioOutput(std::shared_ptr<AudioMixer> mixer, std::string_view group);
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    // What the sound plays at: 0 muted, else volume x the group's gain.
    float Gain() const;
    // An inactive player's sound pauses and its clock is not stepped.
    void SetActive(bool active);

    // The media step: advances the clock by `deltaTime` game seconds while playing, shows the due
    // picture (waiting for it when the settings say so) and feeds the sound.
    const std::vector<Notice>& Step(float deltaTime);

    const MediaStats& Stats() const { return _stats; }
    // The sound's stream, once the file turned out to have a sound track and an output is open.
    PcmStream* Sound() const { return _stream.get(); }
    // Seconds within the file of the sound at the stream's play head; nullopt without one.
    std::optional<double> AudioPosition() const;

private:
    enum class Mode { Idle, Playing, Paused, Stopped, Finished };

    void StepOpening();
    void UpdateQueueLimit();
    void UpdateShownSize();
    void Advance(float deltaTime);
    void ShowDue();
    void Show(const DecodedFrame& frame);
    void FeedAudio();
    // Makes the sound stream on first need; a clip whose stream cannot open stays silent.
    void OpenAudioStream();
    // Pushes the sound from the stream's head up to a little past `clock`, restarting the stream when
    // its head has drifted away from the clock.
    void WriteAudioAhead(double clock);
    AudioBlock* PeekAudio();
    void RestartAudio();
    void Fail(MediaError code, const std::string& message);
    void ReportWarning();
    bool WaitForFrames() const { return _config.waitForFrames; }
    // Null once the system has been destroyed (the engine is going away).
    MediaSystem* Media() const;
    AudioSystem* Audio() const;

    Engine& _engine;
    MediaSystem* _media;
    std::weak_ptr<const void> _mediaAlive;
    AudioSystem* _audio;
    std::weak_ptr<const void> _audioAlive;
    std::string _owner;
    MediaConfig _config;
    std::filesystem::path _file;
    std::unique_ptr<MediaDecoder> _decoder;
    Phase _phase = Phase::Closed;
    Mode _mode = Mode::Idle;
    MediaInfo _info;
    MediaError _error = MediaError::None;
    std::string _errorText;
    std::optional<double> _pendingSeek;
    std::optional<std::int64_t> _pendingFrame;
    bool _metaReported = false;
    bool _startedPending = false;
    bool _looping = false;
    float _speed = 1;
    std::int64_t _loop = 0;
    double _position = 0;
    bool _hasShown = false;
    double _shownTime = 0;
    std::int64_t _shownLoop = 0;
    bool _waitWarned = false;
    bool _scaleOnDecoder = false;
    std::size_t _frameCapacity = 2;
    std::size_t _queueLimit = 0;
    Vec2 _shownArea;
    VideoScaleMode _shownMode = VideoScaleMode::Fit;

    std::shared_ptr<VideoTexture> _texture;
    VideoSurface* _surface = nullptr;
    std::weak_ptr<const void> _surfaceAlive;

    std::unique_ptr<PcmStream> _stream;
    bool _streamTried = false;
    std::optional<AudioBlock> _nextAudio;
    std::optional<double> _audioWritten;  // file time (loops counted in) at the end of what was pushed
    std::shared_ptr<AudioMixer> _mixer;
    const AudioMixerGroup* _group = nullptr;
    float _volume = 1;
    bool _mute = false;
    bool _active = true;

    MediaStats _stats;
    std::vector<Notice> _notices;
};

}  // namespace engine
