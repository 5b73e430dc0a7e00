/*
 * Keeps one clock on the main thread and makes decoded pictures and sound follow it. Open builds
 * the decoder; after that each Step either waits out the opening or moves the clock, takes the
 * picture due at it and tops up the sound. Two states run side by side: the phase tells how far
 * the file has come, the mode what was asked for, so Play is accepted before a picture exists.
 * Loop and position together name a moment, and the sound joins them into one rising time, loop x
 * duration + position.
 */
#include "engine/media/MediaPlayback.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/PcmStream.h"
#include "engine/core/Engine.h"
#include "engine/log/FrameWork.h"
#include "engine/media/MediaDecoder.h"
#include "engine/media/MediaSystem.h"
#include "engine/media/VideoTexture.h"
#include "engine/ui/VideoSurface.h"

namespace engine {

namespace {

// Sound queued ahead of the clock: enough to ride out a long frame, short enough to follow a seek.
constexpr double AudioLead = 0.1;
// Past this the sound is dropped and started again where the picture is.
constexpr double MaxAudioDrift = 0.1;
// A gap between sound blocks longer than this is filled with silence.
constexpr double AudioGap = 0.005;

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

MediaPlayback::MediaPlayback(Engine& engine, MediaSystem& media, AudioSystem* audio, std::string owner)
    : _engine(engine),
      _media(&media),
      _mediaAlive(media.Lifetime()),
      _audio(audio),
      _audioAlive(audio ? audio->Lifetime() : std::weak_ptr<const void>{}),
      _owner(std::move(owner)) {}

// Callers ask anew at each use and go on without the system: Open falls back to default settings,
// and Show makes no new texture.
MediaSystem* MediaPlayback::Media() const {
    return _mediaAlive.expired() ? nullptr : _media;
}

AudioSystem* MediaPlayback::Audio() const {
    return _audioAlive.expired() ? nullptr : _audio;
}

MediaPlayback::~MediaPlayback() {
    Close();
}

void MediaPlayback::Open(std::filesystem::path file) {
    // Both requests are taken out before Close, which would clear them. At most one is set, since
    // Seek and SetFrame each drop the other's.
    const std::optional<double> pendingSeek = std::exchange(_pendingSeek, std::nullopt);
    const std::optional<std::int64_t> pendingFrame = std::exchange(_pendingFrame, std::nullopt);
    Close();
    MediaSystem* system = Media();
    _config = system ? system->Config() : MediaConfig{};
    _file = std::move(file);
    _info = {};
    _error = MediaError::None;
    _errorText.clear();
    _stats = {};
    _metaReported = false;
    _loop = 0;
    _position = 0;
    _hasShown = false;
    _waitWarned = false;

    MediaDecoder::Options options;
    options.file = _file;
    // At least two pictures, whatever the settings say: a configured 0 or 1 becomes 2.
    options.frameCapacity = _frameCapacity = std::max<std::size_t>(2, _config.frameQueueCapacity);
    options.looping = _looping;
    _scaleOnDecoder = system && system->ScalesOnDecoder();
    options.scaleToShown = _scaleOnDecoder;
    if (system) options.playing = system->PlayingDecoders();
    // Remembers what the decoder was told, so that UpdateShownSize sends only changes. Without a
    // surface it stays at the default, and the first differing area is sent later.
    _shownArea = {};
    if (VideoSurface* surface = Surface(); surface && system && _scaleOnDecoder) {
        _shownArea = options.shownArea = surface->ShownArea(system->OutputScale());
        _shownMode = options.shownMode = surface->scaleMode;
    }
    // Headless sound would be mixed in real time while the game clock races ahead: leave it unread,
    // unless a recording holds the mixing to game time.
    if (AudioSystem* audio = Audio();
        audio && audio->Device() && (!audio->Config().headless || audio->Config().mixInGameTime)) {
        const AudioDevice& device = *audio->Device();
        options.audio =
            PcmFormat{device.Frequency(), device.OutputChannels(), device.Format() == AUDIO_F32SYS};
    }
    _decoder = std::make_unique<MediaDecoder>(std::move(options));
    _queueLimit = _frameCapacity;
    // The speed outlives the file, but the new decoder has not heard of it.
    if (_speed != 1) _decoder->SetAudioSpeed(_speed);
    _phase = Phase::Opening;
    // A frame number has to wait for the frame rate, so StepOpening applies it; a time in seconds
    // can go to the decoder at once.
    _pendingFrame = pendingFrame;
    if (pendingSeek) Seek(*pendingSeek);
}

// Info, error, position and stats stay readable until the next Open resets them. The notices are
// emptied, so do not call this, or Open, while going through the list that Step returned.
void MediaPlayback::Close() {
    if (_texture) _texture->Release();
    _texture.reset();
    _decoder.reset();
    _stream.reset();
    _streamTried = false;
    _nextAudio.reset();
    _audioWritten.reset();
    _phase = Phase::Closed;
    _mode = Mode::Idle;
    _startedPending = false;
    _pendingSeek.reset();
    _pendingFrame.reset();
    _notices.clear();
}

// The phase is checked too because Fail leaves the mode as it was. True during opening once Play
// was called, although the clock does not move yet.
bool MediaPlayback::IsPlaying() const {
    return _mode == Mode::Playing && (_phase == Phase::Opening || _phase == Phase::Ready);
}
bool MediaPlayback::IsPaused() const {
    return _mode == Mode::Paused;
}
bool MediaPlayback::IsFinished() const {
    return _mode == Mode::Finished;
}

void MediaPlayback::Play() {
    if (_phase == Phase::Closed || _phase == Phase::Failed || _mode == Mode::Playing) return;
    if (_mode == Mode::Finished) {
        // The loop count goes back first, as Seek hands it to the decoder along with the time.
        _loop = 0;
        Seek(0);
    }
    _mode = Mode::Playing;
    // Only a ready file leaves the notice to the next Step; during opening, StepOpening reports
    // the start itself.
    _startedPending = _phase == Phase::Ready;
}

// Does nothing unless playing. A Play and Pause between two steps leave no Started notice behind.
void MediaPlayback::Pause() {
    if (_mode == Mode::Playing) _mode = Mode::Paused;
    _startedPending = false;
}

// The position stays, so a later Play goes on from there; a finished clip stays finished.
void MediaPlayback::Stop() {
    if (_mode == Mode::Playing || _mode == Mode::Paused || _mode == Mode::Idle) _mode = Mode::Stopped;
    _startedPending = false;
}

// While the file opens its duration is still 0, so only the lower bound applies. After a failure
// there is no decoder and the request is dropped.
void MediaPlayback::Seek(double seconds) {
    if (std::isnan(seconds)) return;
    _pendingFrame.reset();
    if (_phase == Phase::Closed) _pendingSeek = seconds;
    if (!_decoder) return;
    seconds = std::max(0.0, seconds);
    if (_info.duration > 0) seconds = std::min(seconds, _info.duration);
    // Only a target before the end undoes Finished: in a 10 s clip, seeking to 4 gives Stopped,
    // which needs a Play, while seeking to 10 changes nothing.
    if (_mode == Mode::Finished && (_info.duration <= 0 || seconds < _info.duration)) _mode = Mode::Stopped;
    _position = seconds;
    _decoder->Seek(seconds, _loop);
    RestartAudio();
}

void MediaPlayback::SetLooping(bool looping) {
    _looping = looping;
    if (_decoder) _decoder->SetLooping(looping);
}

void MediaPlayback::SetSpeed(float speed) {
    // Written as a negated comparison so that NaN is refused as well. Zero is allowed: the clock
    // then stands still while the mode stays Playing.
    if (!(speed >= 0) || std::isinf(speed))
        throw std::invalid_argument(_owner + ": playback speed must be 0 or more, not " +
                                    std::to_string(speed));
    if (speed == _speed) return;
    _speed = speed;
    if (_decoder) _decoder->SetAudioSpeed(speed);
    // Queued sound is converted to file time with the current speed, so sound pushed at the old
    // one would be misplaced.
    RestartAudio();
}

std::int64_t MediaPlayback::Frame() const {
    // The small addition makes up for rounding: frame 29 stored as 29/30 s may multiply back to
    // just under 29, which floor would turn into 28.
    const auto frame = static_cast<std::int64_t>(std::floor(_position * _info.frameRate + 1e-6));
    // At the very end of a 300-frame clip the product is 300 and the result 299. With an unknown
    // frame count the result is 0.
    return std::clamp<std::int64_t>(frame, 0, std::max<std::int64_t>(0, _info.frameCount - 1));
}

void MediaPlayback::SetFrame(std::int64_t frame) {
    if (!_metaReported) {
        _pendingSeek.reset();
        if (_phase == Phase::Closed || _phase == Phase::Opening) _pendingFrame = frame;
        return;
    }
    // Frame 500 of 300 becomes 299; without a known count only negative numbers are corrected. At
    // 30 frames a second, frame 45 seeks to 1.5 s.
    if (_info.frameCount > 0) frame = std::min(frame, _info.frameCount - 1);
    Seek(static_cast<double>(std::max<std::int64_t>(0, frame)) / _info.frameRate);
}

std::int64_t MediaPlayback::ShownFrame() const {
    // Rounded to the nearest, as a timestamp such as 0.0333 at 30 frames a second stands for frame
    // 1, not 0.
    return _hasShown ? static_cast<std::int64_t>(std::llround(_shownTime * _info.frameRate)) : -1;
}

VideoSurface* MediaPlayback::Surface() const {
    return _surfaceAlive.expired() ? nullptr : _surface;
}

void MediaPlayback::SetSurface(VideoSurface* surface) {
    _surface = surface;
    _surfaceAlive = surface ? surface->Lifetime() : std::weak_ptr<const void>{};
    // The current picture moves over at once; a paused clip might otherwise bring no new picture
    // to trigger it.
    if (_texture && _hasShown) _texture->ShowOn(surface);
}

void MediaPlayback::SetAudioOutput(std::shared_ptr<AudioMixer> mixer, std::string_view group) {
    const AudioMixerGroup* found = nullptr;
    if (mixer) {
        found = mixer->FindGroup(group);
        if (!found)
            throw std::invalid_argument(_owner + ": mixer '" + mixer->Name() + "' has no group '" +
                                        std::string(group) + "'");
    }
    // Stored only after the group was found, so a call that throws leaves the earlier routing in
    // place.
    _mixer = std::move(mixer);
    _group = found;
}

void MediaPlayback::SetVolume(float volume) {
    // Clamping would let NaN through, as it compares false with both bounds.
    if (std::isnan(volume)) throw std::invalid_argument(_owner + ": volume must be a number");
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

float MediaPlayback::Gain() const {
    if (_mute) return 0;
    // Volume 0.5 in a group with gain 0.8 gives 0.4. FeedAudio asks again at each step, so a
    // changed group gain needs no call here.
    return _volume * (_mixer && _group ? _mixer->GainOf(*_group) : 1.0f);
}

void MediaPlayback::SetActive(bool active) {
    _active = active;
    // Paused here because no step may follow to do it; going active again leaves the resuming to
    // FeedAudio.
    if (_stream && !active) _stream->SetPaused(true);
}

const std::vector<MediaPlayback::Notice>& MediaPlayback::Step(float deltaTime) {
    _notices.clear();
    if (!_decoder) return _notices;
    UpdateShownSize();
    UpdateQueueLimit();
    // The clock does not move in the step that finishes the opening, so the first picture is not
    // skipped by a long frame.
    if (_phase == Phase::Opening) {
        StepOpening();
        return _notices;
    }
    if (_decoder->GetStatus() == MediaDecoder::Status::Failed) {
        Fail(_decoder->ErrorCode(), _decoder->ErrorText());
        // Fail has destroyed the decoder, so nothing below may run.
        return _notices;
    }
    ReportWarning();
    if (_mode == Mode::Playing) {
        if (_startedPending) _notices.push_back(Notice::Started);
        _startedPending = false;
        Advance(deltaTime);
    }
    // Runs in every mode, so that a seek while paused or stopped still brings up its picture. It
    // comes after Advance, so picture and sound follow the same new clock value.
    ShowDue();
    FeedAudio();
    _stats.decodeSeconds = _decoder->BusySeconds();
    return _notices;
}

void MediaPlayback::UpdateQueueLimit() {
    // A layer prepared but not playing holds its shown picture and the next one, no more.
    const std::size_t limit = _mode == Mode::Playing ? _frameCapacity : 1;
    if (limit == _queueLimit) return;
    _queueLimit = limit;
    _decoder->SetQueueLimit(limit);
}

void MediaPlayback::StepOpening() {
    if (WaitForFrames()) {
        const FrameWork work("clip opening", _file.string());
        _decoder->WaitForStart(std::chrono::steady_clock::now() + _config.frameWaitLimit);
    }
    const MediaDecoder::Status status = _decoder->GetStatus();
    if (status == MediaDecoder::Status::Failed) {
        Fail(_decoder->ErrorCode(), _decoder->ErrorText());
        return;
    }
    if (status == MediaDecoder::Status::Opening) return;
    if (!_metaReported) {
        _info = _decoder->Info();
        // Set before the waiting frame goes to SetFrame, which would otherwise store it again
        // instead of seeking. It also keeps the notice to one per file, as the first picture may
        // take more steps.
        _metaReported = true;
        _notices.push_back(Notice::MetaDataReady);
        // A frame asked for before the frame rate was known; its picture comes at a later step.
        if (_pendingFrame) SetFrame(*std::exchange(_pendingFrame, std::nullopt));
    }
    // Nothing yet means trying again at the next step, unless the decoder has ended as well: then
    // the file counts as unplayable.
    std::optional<DecodedFrame> first = _decoder->TakeFirst();
    if (!first) {
        if (_decoder->Ended())
            Fail(MediaError::DecodeFailed,
                 "Video '" + _file.string() + "' cannot be played: no picture in it decodes");
        return;
    }
    Show(*first);
    _phase = Phase::Ready;
    _notices.push_back(Notice::ReadyToPlay);
    if (_mode == Mode::Playing) _notices.push_back(Notice::Started);
    _startedPending = false;
    _notices.push_back(Notice::FirstFrameReady);
}

void MediaPlayback::Advance(float deltaTime) {
    _position += static_cast<double>(deltaTime) * _speed;
    const double duration = _info.duration;
    if (duration > 0) {
        // A loop, as one step can pass the end several times: a 2 s clip at 1.9 advanced by 5
        // reaches 6.9, wraps three times to 0.9 and reports three loop points.
        while (_position >= duration) {
            if (!_looping) {
                _position = duration;
                _mode = Mode::Finished;
                _notices.push_back(Notice::Finished);
                break;
            }
            _position -= duration;
            ++_loop;
            _notices.push_back(Notice::LoopPointReached);
        }
    } else if (_decoder->Ended() && _hasShown && _position >= _shownTime + 1.0 / _info.frameRate) {
        // A file that does not say how long it is ends with its last picture.
        _mode = Mode::Finished;
        _notices.push_back(Notice::Finished);
    }
}

void MediaPlayback::ShowDue() {
    std::optional<MediaDecoder::Clock::time_point> until;
    if (WaitForFrames()) until = MediaDecoder::Clock::now() + _config.frameWaitLimit;
    MediaDecoder::Pick pick;
    {
        // The inner scope ends this before Show, so the label covers the wait and not the upload.
        const FrameWork work("picture wait", _file.string());
        pick = _decoder->TakeDue(_loop, _position, until);
    }
    _stats.framesDropped += pick.dropped;
    if (pick.frame) Show(*pick.frame);
    bool late;
    if (WaitForFrames()) {
        late = pick.waited;
        if (!pick.settled) {
            // Each wait that runs out is counted, but the warning is logged once per opened file.
            ++_stats.waitTimeouts;
            if (!_waitWarned)
                _engine.GetLog().Warning(_owner + ": the picture due at " + std::to_string(_position) +
                                         " s of '" + _file.string() + "' was not decoded within " +
                                         std::to_string(_config.frameWaitLimit.count()) + " ms");
            _waitWarned = true;
        }
    } else {
        // Frames are evenly spaced: the shown one is right until a frame length has passed.
        const bool current =
            _hasShown && _shownLoop == _loop && _shownTime + 1.0 / _info.frameRate > _position;
        // At 30 frames a second a picture from 1.000 s stays current until about 1.033 s; one from
        // the previous loop never does.
        late = !pick.settled && !current;
    }
    if (late && _mode == Mode::Playing) ++_stats.framesLate;
}

void MediaPlayback::UpdateShownSize() {
    if (!_scaleOnDecoder || !_decoder) return;
    VideoSurface* surface = Surface();
    MediaSystem* system = Media();
    // Without a surface the decoder keeps the last size it was given.
    if (!surface || !system) return;
    const Vec2 area = surface->ShownArea(system->OutputScale());
    if (area == _shownArea && surface->scaleMode == _shownMode) return;
    _shownArea = area;
    _shownMode = surface->scaleMode;
    _decoder->SetShownArea(area, surface->scaleMode);
}

void MediaPlayback::Show(const DecodedFrame& frame) {
    const auto start = std::chrono::steady_clock::now();
    const int format = frame.picture->format;
    MediaSystem* system = Media();
    SDL_Renderer* renderer = system ? system->SdlRenderer() : nullptr;
    // Pictures scaled on the decoder change size with the surface, and a renderer can be replaced
    // or gone, so the texture is checked for each picture.
    if (_texture && (!_texture->Fits(frame.picture->width, frame.picture->height, format) ||
                     _texture->Owner() != renderer)) {
        _texture->Release();
        _texture.reset();
    }
    if (!_texture && renderer)
        _texture = system->MakeTexture(frame.picture->width, frame.picture->height, format);
    if (_texture) {
        // Pictures scaled on the decoder come upright; planes as decoded are turned as they are drawn.
        _texture->SetRotation(_scaleOnDecoder ? 0 : _info.rotation);
        _texture->Upload(*frame.picture);
        _texture->ShowOn(Surface());
    }
    _stats.uploadSeconds += Since(start);
    // Noted even when no texture could be made, so lateness and the end of a clip of unknown
    // length work without a renderer.
    _hasShown = true;
    _shownTime = frame.time;
    _shownLoop = frame.loop;
    ++_stats.framesShown;
}

void MediaPlayback::RestartAudio() {
    _nextAudio.reset();
    // No value means a fresh start: the next write begins at the clock.
    _audioWritten.reset();
    if (_stream) _stream->Clear();
}

// Holds one block back from the decoder until it is pushed or dropped; the pointer is valid until
// then. The speed is clamped so that a standing clock does not ask for sound at speed 0.
AudioBlock* MediaPlayback::PeekAudio() {
    if (!_nextAudio) {
        AudioBlock block;
        if (!_decoder->TakeAudio(std::clamp(_speed, 0.1f, 10.0f), block)) return nullptr;
        _nextAudio = std::move(block);
    }
    return &*_nextAudio;
}

void MediaPlayback::FeedAudio() {
    if (!_info.hasAudio) return;
    if (!_stream && !_streamTried) OpenAudioStream();
    const double duration = _info.duration;
    const double clock = static_cast<double>(_loop) * duration + _position;
    // Sound the clock has passed is never played; this also keeps the decoder's queue moving.
    while (AudioBlock* b = PeekAudio()) {
        // A block goes only when its end has passed. In a 10 s clip at loop 2, position 3, the
        // clock reads 23, so a block ending at 9.5 of loop 1 (19.5) is dropped. One that straddles
        // the clock stays, and WriteAudioAhead cuts its front.
        if (static_cast<double>(b->loop) * duration + b->time + b->duration > clock) break;
        _nextAudio.reset();
    }
    // Below a tenth of normal speed the sound pauses, since PeekAudio does not ask for anything
    // slower.
    const bool audible = _stream && _stream->IsLive() && _mode == Mode::Playing && _active && _speed >= 0.1f;
    if (!_stream) return;
    _stream->SetPaused(!audible);
    _stream->SetGain(Gain());
    if (audible) WriteAudioAhead(clock);
}

void MediaPlayback::OpenAudioStream() {
    // Set before trying, so that a failure is not repeated and logged at every step; Close allows
    // another try.
    _streamTried = true;
    AudioSystem* audio = Audio();
    if (!audio || !audio->Device()) return;
    try {
        _stream = std::make_unique<PcmStream>(*audio);
    } catch (const std::exception& e) {
        _engine.GetLog().Warning(_owner + ": the sound of '" + _file.string() +
                                 "' stays silent: " + e.what());
    }
}

void MediaPlayback::WriteAudioAhead(double clock) {
    const double duration = _info.duration;
    auto startOf = [duration](const AudioBlock& b) {
        return static_cast<double>(b.loop) * duration + b.time;
    };
    const PcmFormat& format = _stream->Format();
    const double rate = format.frequency;
    if (_audioWritten) {
        // File time now being heard: with sound written up to 12.0 and 4800 frames queued at 48000
        // Hz and speed 2, the queue covers 0.2 s of the file, so the head is at 11.8. A clock at
        // 11.65 is then 0.15 off and forces a restart.
        const double head = *_audioWritten - static_cast<double>(_stream->QueuedFrames()) * _speed / rate;
        if (std::abs(head - clock) > MaxAudioDrift) {
            _stream->Clear();
            _audioWritten.reset();
            ++_stats.audioResyncs;
        }
    }
    const auto bytesPerFrame = static_cast<std::size_t>(format.BytesPerFrame());
    auto pushSilence = [&](double seconds) {
        // File seconds shrink with speed: a gap of 0.5 s at speed 2 and 48000 Hz takes 12000
        // frames. FeedAudio calls this only at speed 0.1 or more, so the division holds.
        const auto frames = static_cast<std::size_t>(seconds * rate / _speed);
        const std::vector<std::uint8_t> silence(frames * bytesPerFrame, 0);
        _stream->Push(silence.data(), silence.size());
    };
    while (!_audioWritten || *_audioWritten < clock + AudioLead) {
        AudioBlock* block = PeekAudio();
        if (!block) break;
        const double start = startOf(*block);
        const double written = _audioWritten.value_or(clock);
        std::size_t skip = 0;
        if (start > written + AudioGap) {
            pushSilence(start - written);
        } else if (!_audioWritten && start < clock) {
            // Cut to whole frames before multiplying by the frame size, so channels stay aligned.
            // A block starting at 4.9 with the clock at 5.0 loses 4800 frames at 48000 Hz and
            // speed 1.
            skip = static_cast<std::size_t>((clock - start) * rate / _speed) * bytesPerFrame;
        }
        if (skip < block->pcm.size()) _stream->Push(block->pcm.data() + skip, block->pcm.size() - skip);
        // Taken from the block's own times rather than summed up, so rounding and tiny ignored
        // gaps do not pile up here.
        _audioWritten = start + block->duration;
        _nextAudio.reset();
    }
}

std::optional<double> MediaPlayback::AudioPosition() const {
    if (!_stream || !_audioWritten) return std::nullopt;
    const double queued = static_cast<double>(_stream->QueuedFrames()) * _speed / _stream->Format().frequency;
    // Can be slightly negative just after a wrap, while the previous loop's end still sounds: a
    // head at 9.95 in loop 1 of a 10 s clip gives -0.05.
    return *_audioWritten - queued - static_cast<double>(_loop) * _info.duration;
}

void MediaPlayback::Fail(MediaError code, const std::string& message) {
    _engine.GetLog().Error(message);
    _errorText = message;
    _phase = Phase::Failed;
    _error = code;
    _notices.push_back(Notice::Failed);
    // Last, since the message may belong to the decoder. Later steps then return no notices, so
    // Failed is reported once; the texture stays until Close or the next Open.
    _decoder.reset();
}

void MediaPlayback::ReportWarning() {
    // Not called during opening, so a warning from that time is logged at the first step after it.
    if (std::string warning = _decoder->TakeWarning(); !warning.empty())
        _engine.GetLog().Warning(_owner + ": " + warning);
}

}  // namespace engine
