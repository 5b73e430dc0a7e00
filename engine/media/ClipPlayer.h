#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/media/MediaPlayback.h"
#include "engine/media/MediaStats.h"

namespace engine {

class AudioMixer;
class Engine;
class VideoSurface;

// Where a clip player's video comes from.
enum class VideoSource { VideoClip, Url };

// Plays one video clip into a VideoSurface: an authored clip (a content path under the content
// folder) or a file given by URL. Prepare opens and decodes up to the first picture on a worker
// thread; IsPrepared turns true in a later media step, never inside the call. Play before the clip
// is prepared prepares it and starts as soon as it is. Stop ends playback and puts the position
// back at the start; Pause keeps it. Looping wraps round without a gap and raises
// LoopPointReached, which a clip that does not loop raises once at its end. A file that cannot be
// played logs one error naming it and the reason, and the player never becomes prepared. A sound
// track plays on the audio output (through a mixer group given with SetAudioOutput) in step with
// the picture; with headless audio it is not decoded at all.
class ClipPlayer final : public Component {
public:
    ClipPlayer() = default;
    ~ClipPlayer() override;

    // The surface the picture is drawn into; null for none.
    VideoSurface* TargetSurface() const;
    void SetTargetSurface(VideoSurface* surface);

    VideoSource Source() const { return _source; }
    void SetSource(VideoSource source);
    const std::string& Clip() const { return _clip; }
    // A content path ("video/intro.mp4"); makes the clip the source.
    void SetClip(std::string contentPath);
    const std::string& Url() const { return _url; }
    // A file path, absolute or relative to the working folder; a "file://" prefix is dropped.
    void SetUrl(std::string url);
    // The file the current source names; empty when it names none.
    std::filesystem::path SourceFile() const;

    // Opens the source when it is not open (or being opened) already.
    void Prepare();
    bool IsPrepared() const;

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const;

    bool IsLooping() const;
    void SetLooping(bool looping);
    float PlaybackSpeed() const;
    // Throws std::invalid_argument naming the player for a negative speed or NaN.
    void SetPlaybackSpeed(float speed);

    // Frame index of the playback position: time x frame rate.
    std::int64_t Frame() const;
    // Moves playback to the frame (clamped to the clip); its picture is decoded exactly.
    void SetFrame(std::int64_t frame);
    std::int64_t FrameCount() const;
    double FrameRate() const;
    // Seconds into the clip.
    double Time() const;
    void SetTime(double seconds);
    double Length() const;
    // Frame index of the picture on show; -1 before the first.
    std::int64_t ShownFrame() const;

    void SetAudioOutput(std::shared_ptr<AudioMixer> mixer, std::string_view group);
    void SetVolume(float volume);
    void SetMute(bool mute);

    Event<ClipPlayer&>& LoopPointReached() { return _loopPointReached; }
    Event<ClipPlayer&>& PrepareCompleted() { return _prepareCompleted; }
    // The message names the file and the reason.
    Event<ClipPlayer&, const std::string&>& ErrorReceived() { return _errorReceived; }

    const MediaStats& Stats() const;
    // The playback underneath, for what the player does not forward (sound position, phase).
    MediaPlayback& Playback();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnMediaStep();
    void Unsubscribe();
    // Made on first use, so that settings given before anything is opened are kept.
    const MediaPlayback& Playback() const;

    VideoSource _source = VideoSource::VideoClip;
    std::string _clip;
    std::string _url;
    std::unique_ptr<MediaPlayback> _playback;
    std::uint64_t _generation = 0;  // moves on whenever the file is closed or opened
    Engine* _subscribedTo = nullptr;
    Event<ClipPlayer&> _loopPointReached;
    Event<ClipPlayer&> _prepareCompleted;
    Event<ClipPlayer&, const std::string&> _errorReceived;
};

}  // namespace engine
