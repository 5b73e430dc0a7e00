#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/media/IMediaControl.h"
#include "engine/media/MediaEvent.h"
#include "engine/media/MediaPlayback.h"
#include "engine/media/MediaStats.h"

namespace engine {

class AudioMixer;
class Engine;
class VideoSurface;

// Plays files from the streaming-assets folder (content/StreamingAssets) into a VideoSurface, and
// reports what happens through Events(), always on the main thread in the engine's media step:
// MetaDataReady, ReadyToPlay, Started (at autoplay and at each Play after a pause or stop),
// FirstFrameReady, FinishedPlaying, Closing and Error. A file that loops wraps round without a gap
// and never finishes, so FinishedPlaying is not raised per loop; one that does not loop raises it
// each time it reaches its end (again after a Rewind and Play). A file that cannot be played logs
// one error naming it and FFmpeg's reason, and raises Error instead of ReadyToPlay. A sound track
// plays as the clip player's does.
class StreamingPlayer final : public Component {
public:
    StreamingPlayer() = default;
    ~StreamingPlayer() override;

    VideoSurface* TargetSurface() const;
    void SetTargetSurface(VideoSurface* surface);

    // `path` is relative to the streaming-assets folder, or absolute. Closes the file that was open
    // (raising Closing for it). With `autoplay` playback starts once the file is ready.
    void OpenMedia(const std::string& path, bool autoplay = true);
    // Raises Closing when a file was open.
    void CloseMedia();

    bool IsLooping() const;
    void SetLooping(bool looping);

    // The path given to OpenMedia; empty once closed.
    const std::string& MediaPath() const { return _path; }
    // The file it names.
    std::filesystem::path ResolvePath(const std::string& path) const;
    // Opening or ready; a file that failed is not open.
    bool IsOpen() const;
    // Between OpenMedia and the first picture (or the error).
    bool IsOpening() const;

    // Playback control of the file; null until a file has been opened.
    IMediaControl* Control() { return _everOpened ? &Playback() : nullptr; }
    const IMediaControl* Control() const { return _everOpened ? _playback.get() : nullptr; }

    Event<StreamingPlayer&, MediaEventKind, MediaError>& Events() { return _events; }

    void SetAudioOutput(std::shared_ptr<AudioMixer> mixer, std::string_view group);
    void SetVolume(float volume);
    void SetMute(bool mute);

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
    void Raise(MediaEventKind kind, MediaError error = MediaError::None);

    std::string _path;
    std::unique_ptr<MediaPlayback> _playback;
    bool _everOpened = false;
    std::uint64_t _generation = 0;        // moves on with each open and close
    std::vector<MediaEventKind> _queued;  // raised at the next media step
    Engine* _subscribedTo = nullptr;
    Event<StreamingPlayer&, MediaEventKind, MediaError> _events;
};

}  // namespace engine
