/*
 * Wraps one MediaPlayback, made on first need, and turns what it reports into events. Opening and
 * closing act on the playback at once but only queue their Closing event; the media step then
 * raises the queued events, advances the playback by the frame's delta time and raises an event
 * for its notices. Handlers may open, close or destroy the player in the middle of that, so the
 * step works on local copies and checks _generation and IsDestroyed between calls.
 */
#include "engine/media/StreamingPlayer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/media/MediaSystem.h"

namespace engine {

StreamingPlayer::~StreamingPlayer() {
    Unsubscribe();
}

// Settings such as the surface, looping or volume also come through here, so they can be made
// before a file is opened and reach the same playback that later opens it.
MediaPlayback& StreamingPlayer::Playback() {
    if (!_playback)
        _playback = std::make_unique<MediaPlayback>(engine(), MediaSystem::Of(engine()),
                                                    engine().Services().Find<AudioSystem>(),
                                                    "StreamingPlayer on '" + gameObject().Name() + "'");
    return *_playback;
}

void StreamingPlayer::Awake() {
    // The engine is remembered so that Unsubscribe knows whether, and where, there is a
    // subscription to remove: the destructor may run without Awake, or after OnDestroy has already
    // unsubscribed.
    _subscribedTo = &engine();
    _subscribedTo->MediaStep().Add(this, &StreamingPlayer::OnMediaStep);
}

void StreamingPlayer::OnEnable() {
    Playback().SetActive(true);
}
void StreamingPlayer::OnDisable() {
    Playback().SetActive(false);
}

void StreamingPlayer::OnDestroy() {
    Unsubscribe();
    // A Closing still waiting here is dropped, not raised.
    _queued.clear();
    _playback.reset();  // joins the decoder and clears the surface
}

void StreamingPlayer::Unsubscribe() {
    if (_subscribedTo) _subscribedTo->MediaStep().Remove(this, &StreamingPlayer::OnMediaStep);
    _subscribedTo = nullptr;
}

VideoSurface* StreamingPlayer::TargetSurface() const {
    return _playback ? _playback->Surface() : nullptr;
}
void StreamingPlayer::SetTargetSurface(VideoSurface* surface) {
    Playback().SetSurface(surface);
}

std::filesystem::path StreamingPlayer::ResolvePath(const std::string& path) const {
    // Looked up with Find, not MediaSystem::Of, so asking for a path does not create the service.
    // Without one the default content folder is used.
    const auto* system = engine().Services().Find<MediaSystem>();
    const std::filesystem::path folder =
        system ? system->StreamingAssetsDir() : MediaConfig{}.contentDir / "StreamingAssets";
    return folder / path;  // an absolute path replaces the folder
}

void StreamingPlayer::OpenMedia(const std::string& path, bool autoplay) {
    // Asked before Open changes the playback's state. A file that failed or was closed earlier
    // counts as not open and gets no Closing.
    if (IsOpen()) _queued.push_back(MediaEventKind::Closing);
    // Tells a media step in progress that its remaining notices are about the previous file.
    ++_generation;
    _path = path;
    _everOpened = true;
    MediaPlayback& playback = Playback();
    playback.Open(ResolvePath(path));
    if (autoplay) playback.Play();
}

void StreamingPlayer::CloseMedia() {
    if (IsOpen()) _queued.push_back(MediaEventKind::Closing);
    ++_generation;
    _path.clear();
    if (_playback) _playback->Close();
}

bool StreamingPlayer::IsOpen() const {
    return _playback && (_playback->IsOpening() || _playback->IsPrepared());
}
bool StreamingPlayer::IsOpening() const {
    return _playback && _playback->IsOpening();
}
bool StreamingPlayer::IsLooping() const {
    return _playback && _playback->IsLooping();
}
void StreamingPlayer::SetLooping(bool looping) {
    Playback().SetLooping(looping);
}

void StreamingPlayer::SetAudioOutput(std::shared_ptr<AudioMixer> mixer, std::string_view group) {
    Playback().SetAudioOutput(std::move(mixer), group);
}
void StreamingPlayer::SetVolume(float volume) {
    Playback().SetVolume(volume);
}
void StreamingPlayer::SetMute(bool mute) {
    Playback().SetMute(mute);
}

const MediaStats& StreamingPlayer::Stats() const {
    // Gives the returned reference something lasting to point at, with all counts zero, while
    // there is no playback.
    static const MediaStats none;
    return _playback ? _playback->Stats() : none;
}

void StreamingPlayer::Raise(MediaEventKind kind, MediaError error) {
    _events.Invoke(*this, kind, error);
}

void StreamingPlayer::OnMediaStep() {
    // While disabled, nothing is stepped and queued Closing events wait until the player is
    // enabled again.
    if (!IsActiveAndEnabled()) return;
    engine().Guarded(*this, "Media step", [this] {
        // Copied: a handler may open another file or close this one.
        const std::vector<MediaEventKind> queued = std::exchange(_queued, {});
        // A handler that opens or closes a file here adds to the emptied _queued, so that Closing
        // is raised at the next step and this loop stays finite.
        for (MediaEventKind kind : queued) {
            if (IsDestroyed()) return;
            Raise(kind);
        }
        if (!_playback || IsDestroyed()) return;
        // Read after the queued events, so a file opened by one of their handlers is stepped now.
        // If the notices are ReadyToPlay and Started and the ReadyToPlay handler calls CloseMedia,
        // the generation goes from, say, 4 to 5 and Started is not raised.
        const std::uint64_t generation = _generation;
        const std::vector<MediaPlayback::Notice> notices = _playback->Step(engine().GetTime().deltaTime);
        for (MediaPlayback::Notice notice : notices) {
            // What is left belongs to a file a handler has closed.
            if (IsDestroyed() || generation != _generation) return;
            switch (notice) {
                case MediaPlayback::Notice::MetaDataReady:
                    Raise(MediaEventKind::MetaDataReady);
                    break;
                case MediaPlayback::Notice::ReadyToPlay:
                    Raise(MediaEventKind::ReadyToPlay);
                    break;
                case MediaPlayback::Notice::Started:
                    Raise(MediaEventKind::Started);
                    break;
                case MediaPlayback::Notice::FirstFrameReady:
                    Raise(MediaEventKind::FirstFrameReady);
                    break;
                case MediaPlayback::Notice::Finished:
                    Raise(MediaEventKind::FinishedPlaying);
                    break;
                case MediaPlayback::Notice::Failed:
                    Raise(MediaEventKind::Error, _playback ? _playback->Error() : MediaError::LoadFailed);
                    break;
                // Loops are deliberately silent: the player has no event for them.
                case MediaPlayback::Notice::LoopPointReached:
                    break;
            }
        }
    });
}

}  // namespace engine
