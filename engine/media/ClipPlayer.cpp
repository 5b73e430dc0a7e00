/*
 * Runs one MediaPlayback for a component and turns its notices into events. The setters change
 * which file is named and close the open one; Prepare opens the named file, and Play calls Prepare
 * when playback is closed. From Awake to OnDestroy the component is subscribed to the engine's
 * media step, where playback advances and the events are raised. A generation counter moves on
 * when the source changes or a file is opened, so notices left over from an earlier file are
 * dropped.
 */
#include "engine/media/ClipPlayer.h"

#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/media/MediaSystem.h"

namespace engine {

// OnDestroy may have unsubscribed already; the second call then finds a null pointer and does
// nothing.
ClipPlayer::~ClipPlayer() {
    Unsubscribe();
}

MediaPlayback& ClipPlayer::Playback() {
    if (!_playback)
        _playback = std::make_unique<MediaPlayback>(engine(), MediaSystem::Of(engine()),
                                                    engine().Services().Find<AudioSystem>(),
                                                    "ClipPlayer on '" + gameObject().Name() + "'");
    return *_playback;
}

// Players are never const objects themselves; making the playback on a query is not a change a
// caller can see.
const MediaPlayback& ClipPlayer::Playback() const {
    return const_cast<ClipPlayer*>(this)->Playback();
}

void ClipPlayer::Awake() {
    // The engine is remembered so that Unsubscribe, which the destructor also runs, works from
    // this pointer instead of calling engine().
    _subscribedTo = &engine();
    _subscribedTo->MediaStep().Add(this, &ClipPlayer::OnMediaStep);
}

void ClipPlayer::OnEnable() {
    Playback().SetActive(true);
}
void ClipPlayer::OnDisable() {
    Playback().SetActive(false);
}

// Unsubscribing comes first, so that no media step is delivered once the playback is gone.
void ClipPlayer::OnDestroy() {
    Unsubscribe();
    _playback.reset();  // joins the decoder and clears the surface
}

void ClipPlayer::Unsubscribe() {
    if (_subscribedTo) _subscribedTo->MediaStep().Remove(this, &ClipPlayer::OnMediaStep);
    _subscribedTo = nullptr;
}

VideoSurface* ClipPlayer::TargetSurface() const {
    return Playback().Surface();
}
void ClipPlayer::SetTargetSurface(VideoSurface* surface) {
    Playback().SetSurface(surface);
}

// Naming the source already in use leaves the open file alone. A real change closes it, and the
// new one is opened by the next Prepare or Play.
void ClipPlayer::SetSource(VideoSource source) {
    if (source == _source) return;
    _source = source;
    ++_generation;
    Playback().Close();
}

void ClipPlayer::SetClip(std::string contentPath) {
    // The same path counts as a change while the URL is the source, since the call also switches
    // back to the clip.
    if (_source == VideoSource::VideoClip && contentPath == _clip) return;
    _clip = std::move(contentPath);
    _source = VideoSource::VideoClip;
    ++_generation;
    Playback().Close();
}

void ClipPlayer::SetUrl(std::string url) {
    if (url.starts_with("file://")) url.erase(0, 7);
    if (url == _url) return;
    _url = std::move(url);
    // While a clip is the source, the URL is only stored for a later SetSource; the open clip
    // plays on.
    if (_source != VideoSource::Url) return;
    ++_generation;
    Playback().Close();
}

// A clip "video/intro.mp4" under the default folder gives "content/video/intro.mp4". Without a
// media system the default MediaConfig supplies the folder.
std::filesystem::path ClipPlayer::SourceFile() const {
    if (_source == VideoSource::Url) return _url;
    if (_clip.empty()) return {};
    const auto* system = engine().Services().Find<MediaSystem>();
    return (system ? system->Config().contentDir : MediaConfig{}.contentDir) / _clip;
}

void ClipPlayer::Prepare() {
    const std::filesystem::path file = SourceFile();
    MediaPlayback& playback = Playback();
    if (file.empty()) {
        engine().GetLog().Error("ClipPlayer on '" + gameObject().Name() + "' has no " +
                                (_source == VideoSource::Url ? "URL" : "clip") + " to prepare");
        return;
    }
    const auto phase = playback.GetPhase();
    // Preparing the same file twice is harmless while it is opening or ready. Any other phase, or
    // another file, opens it anew.
    if ((phase == MediaPlayback::Phase::Opening || phase == MediaPlayback::Phase::Ready) &&
        playback.File() == file)
        return;
    ++_generation;
    playback.Open(file);
}

bool ClipPlayer::IsPrepared() const {
    return Playback().IsPrepared();
}

void ClipPlayer::Play() {
    // Only the Closed phase opens the file here; in other phases the call goes straight to the
    // playback.
    if (Playback().GetPhase() == MediaPlayback::Phase::Closed) Prepare();
    Playback().Play();
}

void ClipPlayer::Pause() {
    Playback().Pause();
}

// The seek is what sets this apart from Pause: stopping alone would leave the position where it
// was.
void ClipPlayer::Stop() {
    MediaPlayback& playback = Playback();
    playback.Stop();
    playback.Seek(0);
}

bool ClipPlayer::IsPlaying() const {
    return Playback().IsPlaying();
}
bool ClipPlayer::IsPaused() const {
    return Playback().IsPaused();
}
bool ClipPlayer::IsLooping() const {
    return Playback().IsLooping();
}
void ClipPlayer::SetLooping(bool looping) {
    Playback().SetLooping(looping);
}
float ClipPlayer::PlaybackSpeed() const {
    return Playback().Speed();
}
void ClipPlayer::SetPlaybackSpeed(float speed) {
    Playback().SetSpeed(speed);
}
std::int64_t ClipPlayer::Frame() const {
    return Playback().Frame();
}
void ClipPlayer::SetFrame(std::int64_t frame) {
    Playback().SetFrame(frame);
}
std::int64_t ClipPlayer::FrameCount() const {
    return Playback().FrameCount();
}
double ClipPlayer::FrameRate() const {
    return Playback().FrameRate();
}
double ClipPlayer::Time() const {
    return Playback().CurrentTime();
}
void ClipPlayer::SetTime(double seconds) {
    Playback().Seek(seconds);
}
double ClipPlayer::Length() const {
    return Playback().Duration();
}
std::int64_t ClipPlayer::ShownFrame() const {
    return Playback().ShownFrame();
}
const MediaStats& ClipPlayer::Stats() const {
    return Playback().Stats();
}

void ClipPlayer::SetAudioOutput(std::shared_ptr<AudioMixer> mixer, std::string_view group) {
    Playback().SetAudioOutput(std::move(mixer), group);
}
void ClipPlayer::SetVolume(float volume) {
    Playback().SetVolume(volume);
}
void ClipPlayer::SetMute(bool mute) {
    Playback().SetMute(mute);
}

// Steps the playback and raises one event per notice, in order. Nothing advances while the
// component is inactive or disabled.
void ClipPlayer::OnMediaStep() {
    if (!_playback || !IsActiveAndEnabled()) return;
    engine().Guarded(*this, "Media step", [this] {
        // Copied: a handler may close or reopen the player.
        const std::uint64_t generation = _generation;
        const std::vector<MediaPlayback::Notice> notices = _playback->Step(engine().GetTime().deltaTime);
        for (MediaPlayback::Notice notice : notices) {
            // What is left belongs to a file a handler has closed.
            if (IsDestroyed() || generation != _generation) return;
            switch (notice) {
                case MediaPlayback::Notice::ReadyToPlay:
                    _prepareCompleted.Invoke(*this);
                    break;
                case MediaPlayback::Notice::LoopPointReached:
                case MediaPlayback::Notice::Finished:
                    _loopPointReached.Invoke(*this);
                    break;
                case MediaPlayback::Notice::Failed:
                    if (_playback) {
                        // Kept in a local, so the text handed to the handlers does not depend on
                        // the playback, which a handler may close or reopen.
                        const std::string message = _playback->ErrorText();
                        _errorReceived.Invoke(*this, message);
                    }
                    break;
                default:
                    break;
            }
        }
    });
}

}  // namespace engine
