/*
 * Decodes one media file on its own worker thread and hands pictures and sound to an owner thread
 * through two queues guarded by `_mutex`. The worker opens the file, then loops over applying
 * requests and taking one step: it moves finished pictures into the queue, decodes, or reads
 * packets, and sleeps on `_wake` when nothing can be done. The owner takes what is due, and waits
 * on `_frameReady` if it wants to. Seeks raise a serial that is stamped on pictures and sound
 * blocks, so results decoded before the latest seek are recognised and thrown away. Looping is
 * handled by the worker, which restarts the file and counts loops, so times are compared together
 * with a loop number.
 */
#include "engine/media/MediaDecoder.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <utility>

#include "engine/media/FfmpegError.h"
#include "engine/media/MediaOpenError.h"

namespace engine {

namespace {

// Video packets read ahead while only the sound track is wanted; past this the worker waits.
constexpr std::size_t MaxPendingVideoPackets = 256;

// A picture of an earlier loop is due whatever its time: at loop 2, time 0.1, one stamped loop 1,
// time 9.9 is still taken.
bool DueAt(const DecodedFrame& frame, std::int64_t loop, double time) {
    // Float clocks drift by far less than this over any run.
    constexpr double Slack = 1e-6;
    return frame.loop < loop || (frame.loop == loop && frame.time <= time + Slack);
}

}  // namespace

int MediaDecoder::ThreadsFor(int playing) {
    // Frame threads for about six in all: three clips use two each, one alone four.
    constexpr int Budget = 6;
    constexpr int Alone = 4;
    if (playing <= 1) return Alone;
    // Adding half the divisor rounds to nearest: 2 playing give 7 / 2 = 3 threads each, 4 give 8 /
    // 4 = 2, 5 give 8 / 5 = 1. From 13 on the division yields 0, hence the lower bound of 1.
    return std::max(1, (Budget + playing / 2) / playing);
}

MediaDecoder::MediaDecoder(Options options)
    : _options(std::move(options)), _queueLimit(_options.frameCapacity), _looping(_options.looping) {
    // The shared count goes up before the worker exists, so thread budgets worked out on the
    // worker include this decoder.
    if (_options.playing) ++*_options.playing;
    _shownArea = _options.shownArea;
    _shownMode = _options.shownMode;
    _scratch = MakeFrame();
    _audioFrame = MakeFrame();
    _packet = MakePacket();
    // Started last: Run uses the frames, the packet and the options at once from the other thread.
    _worker = std::jthread([this](std::stop_token stop) { Run(std::move(stop)); });
}

MediaDecoder::~MediaDecoder() {
    // Set before the join, because Interrupted reads it and makes a blocking FFmpeg read give up;
    // otherwise the join could wait as long as the read does.
    _closing = true;
    _worker.request_stop();
    _wake.notify_all();
    // Joined by hand so that the worker is gone before the count drops and before the members it
    // uses are destroyed.
    if (_worker.joinable()) _worker.join();
    if (_options.playing) --*_options.playing;
}

// ---- owner side -------------------------------------------------------------------------------

MediaDecoder::Status MediaDecoder::GetStatus() const {
    std::lock_guard lock(_mutex);
    return _status;
}

MediaInfo MediaDecoder::Info() const {
    std::lock_guard lock(_mutex);
    return _info;
}

MediaError MediaDecoder::ErrorCode() const {
    std::lock_guard lock(_mutex);
    return _errorCode;
}

std::string MediaDecoder::ErrorText() const {
    std::lock_guard lock(_mutex);
    return _errorText;
}

std::string MediaDecoder::TakeWarning() {
    std::lock_guard lock(_mutex);
    // Leaves the text empty, so a warning is handed out once.
    return std::exchange(_warning, {});
}

int MediaDecoder::VideoThreads() const {
    std::lock_guard lock(_mutex);
    return _videoThreads;
}

double MediaDecoder::BusySeconds() const {
    return static_cast<double>(_busyNanoseconds.load()) * 1e-9;
}

void MediaDecoder::SetLooping(bool looping) {
    {
        std::lock_guard lock(_mutex);
        _looping = looping;
        // The worker wraps round from its end, so the file is not over after all.
        if (looping && !_cannotSeek) _ended = false;
    }
    _wake.notify_all();
}

// Only files the request; the worker carries it out before its next step, and a newer seek
// replaces one not yet picked up. Raising the serial and emptying the queues under one lock means
// the owner cannot take an old picture once this returns.
std::uint64_t MediaDecoder::Seek(double seconds, std::int64_t loop) {
    std::uint64_t serial;
    {
        std::lock_guard lock(_mutex);
        serial = ++_serial;
        _seekRequest = SeekRequest{seconds, loop, serial};
        _frames.clear();
        _audio.clear();
        _audioQueued = 0;
        _ended = false;
    }
    _wake.notify_all();
    return serial;
}

// Does not wake the worker or touch pictures already converted: those keep their size, and the new
// area counts from the next conversion on.
void MediaDecoder::SetShownArea(Vec2 area, VideoScaleMode mode) {
    std::lock_guard lock(_mutex);
    _shownArea = area;
    _shownMode = mode;
}

void MediaDecoder::SetQueueLimit(std::size_t limit) {
    {
        std::lock_guard lock(_mutex);
        // A limit of 0 would leave the queue without room for good, and a wait for a picture could
        // then only time out.
        _queueLimit = std::max<std::size_t>(1, limit);
    }
    _wake.notify_all();
}

std::size_t MediaDecoder::QueueRoomLocked() const {
    const std::size_t capacity = std::min(_queueLimit, _options.frameCapacity);
    // The limit can be lowered below the number already queued; the comparison keeps the unsigned
    // subtraction from wrapping to a huge value.
    return _frames.size() < capacity ? capacity - _frames.size() : 0;
}

// Sound already queued at the old speed stays there until TakeAudio meets it and discards it.
void MediaDecoder::SetAudioSpeed(float speed) {
    {
        std::lock_guard lock(_mutex);
        _speedRequest = speed;
    }
    _wake.notify_all();
}

std::uint64_t MediaDecoder::Serial() const {
    std::lock_guard lock(_mutex);
    return _serial;
}

// Returns true for a failed file too, and for one that ended without a queued picture, so the
// caller must check the status; false means the time ran out.
bool MediaDecoder::WaitForStart(Clock::time_point until) {
    std::unique_lock lock(_mutex);
    return _frameReady.wait_until(lock, until, [this] {
        return _status == Status::Failed || (_status == Status::Ready && (!_frames.empty() || _ended));
    });
}

bool MediaDecoder::Ended() const {
    std::lock_guard lock(_mutex);
    return _ended;
}

// Takes the front picture whatever its time, without looking at the clock.
std::optional<DecodedFrame> MediaDecoder::TakeFirst() {
    std::optional<DecodedFrame> first;
    {
        std::lock_guard lock(_mutex);
        if (_frames.empty()) return first;
        first = std::move(_frames.front());
        _frames.pop_front();
    }
    _wake.notify_all();
    return first;
}

// Takes the latest picture that is due and counts the due ones it passed over. With 0.00, 0.04 and
// 0.08 queued and the time at 0.05, it returns 0.04 with `dropped` at 1 and leaves 0.08. Without
// `until` it never waits for the decoder.
MediaDecoder::Pick MediaDecoder::TakeDue(std::int64_t loop, double time,
                                         std::optional<Clock::time_point> until) {
    Pick pick;
    bool took = false;
    std::unique_lock lock(_mutex);
    for (;;) {
        while (!_frames.empty() && DueAt(_frames.front(), loop, time)) {
            if (pick.frame) ++pick.dropped;
            pick.frame = std::move(_frames.front());
            _frames.pop_front();
            took = true;
        }
        // A picture left in the queue lies in the future, so no better one can still arrive; the
        // end of the file or a failure settles it as well. An empty queue alone does not.
        if (!_frames.empty() || _ended || _status == Status::Failed) {
            pick.settled = true;
            break;
        }
        if (!until) break;
        // The worker may be waiting for the room just made.
        if (took) {
            lock.unlock();
            _wake.notify_all();
            lock.lock();
            took = false;
        }
        pick.waited = true;
        if (!_frameReady.wait_until(
                lock, *until, [this] { return !_frames.empty() || _ended || _status == Status::Failed; }))
            break;
    }
    lock.unlock();
    if (took) _wake.notify_all();
    return pick;
}

bool MediaDecoder::TakeAudio(float speed, AudioBlock& block) {
    {
        std::lock_guard lock(_mutex);
        for (;;) {
            if (_audio.empty()) return false;
            AudioBlock& front = _audio.front();
            _audioQueued -= front.duration;
            // An exact comparison is meant: a block carries the very speed value it was resampled
            // for.
            if (front.speed == speed) {
                block = std::move(front);
                _audio.pop_front();
                break;
            }
            _audio.pop_front();  // resampled for a speed no longer played
        }
        // Adding and subtracting doubles can leave a small remainder; an empty queue must count as
        // exactly zero seconds.
        if (_audio.empty()) _audioQueued = 0;
    }
    _wake.notify_all();
    return true;
}

// ---- worker side ------------------------------------------------------------------------------

int MediaDecoder::Interrupted(void* self) {
    // FFmpeg calls this during blocking input and output; a nonzero result aborts the operation.
    return static_cast<MediaDecoder*>(self)->_closing.load() ? 1 : 0;
}

void MediaDecoder::Run(std::stop_token stop) {
    try {
        Open();
    } catch (const MediaOpenError& e) {
        std::lock_guard lock(_mutex);
        _status = Status::Failed;
        _errorCode = e.Code();
        _errorText = e.what();
    } catch (const std::exception& e) {
        std::lock_guard lock(_mutex);
        _status = Status::Failed;
        _errorCode = MediaError::LoadFailed;
        _errorText = "Video '" + _options.file.string() + "' cannot be played: " + e.what();
    }
    // Both handlers above end here. The file is closed on the worker, and the waiters are woken so
    // that they see the failure instead of timing out.
    if (GetStatus() == Status::Failed) {
        _file.reset();
        _frameReady.notify_all();
        return;
    }
    _frameReady.notify_all();

    while (!stop.stop_requested()) {
        const auto begin = Clock::now();
        Outcome outcome;
        try {
            ApplyRequests();
            outcome = Step();
        } catch (const MediaOpenError& e) {
            {
                std::lock_guard lock(_mutex);
                _status = Status::Failed;
                _errorCode = e.Code();
                _errorText = e.what();
            }
            _file.reset();
            _frameReady.notify_all();
            return;
        } catch (const std::exception& e) {
            // A picture or sound that cannot be converted ends the file; wrapping round would only
            // meet it again.
            Warn(e.what());
            {
                std::lock_guard lock(_mutex);
                // This makes looping count as off in Step and WakeLocked, so the worker sleeps
                // until a request comes. A later seek sets the flag afresh in Restart.
                _cannotSeek = true;
            }
            _held.clear();
            _videoDrained = true;
            _pendingVideo.clear();
            FinishFile();
            outcome = Outcome::Ended;
        }
        // Counts the work only; the sleep below is outside the measured stretch.
        _busyNanoseconds +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin).count();
        if (outcome == Outcome::Progress) continue;
        std::unique_lock lock(_mutex);
        // A stop request ends this wait too, and the loop condition then ends the thread. The
        // predicate runs on the worker, so it may read worker-only fields such as `_held`.
        _wake.wait(lock, stop, [&] { return WakeLocked(outcome); });
    }
}

void MediaDecoder::Open() {
    const AVIOInterruptCB interrupt{&MediaDecoder::Interrupted, this};
    // One thread keeps the decoder's memory to one set of pictures, whatever the machine's cores; a
    // clip that turns out not to keep up takes more (MeasurePicture).
    _file =
        std::make_unique<MediaFile>(_options.file, _options.audio.has_value(), interrupt, [] { return 1; });
    // The resampler exists only when the file has a sound track that is to be decoded; later code
    // tests it for null before passing on a speed or a reset.
    if (_file->Audio()) _resampler.emplace(*_options.audio);
    const MediaInfo& info = _file->Info();
    // A picture within a quarter frame of the target counts as the one shown there.
    _frameSlack = 0.25 / info.frameRate;
    // Info and status change under one lock, so an owner that sees Ready also finds the info
    // filled in.
    std::lock_guard lock(_mutex);
    _info = info;
    _videoThreads = _file->Video().thread_count;
    _status = Status::Ready;
}

// Must mirror what Step can do for each outcome: returning true with nothing to do would spin the
// worker, and returning false with work left would stall it.
bool MediaDecoder::WakeLocked(Outcome outcome) const {
    if (_seekRequest || _speedRequest) return true;
    if (outcome == Outcome::Ended) return _looping && !_cannotSeek;
    if (QueueRoomLocked() > 0 && (!_held.empty() || !_videoDrained)) return true;
    return _audioCanDemux && _audioQueued < _options.audioAhead;
}

void MediaDecoder::ApplyRequests() {
    std::optional<SeekRequest> seek;
    std::optional<float> speed;
    {
        std::lock_guard lock(_mutex);
        // Requests are moved out under the lock and carried out after it, since Restart does file
        // work and locks `_mutex` itself.
        seek = std::exchange(_seekRequest, std::nullopt);
        speed = std::exchange(_speedRequest, std::nullopt);
    }
    if (speed && _resampler) _resampler->SetSpeed(*speed);
    if (seek) {
        // Set before Restart so that whatever is decoded from here on carries the new serial. Held
        // pictures belong to the old position and are dropped.
        _workerSerial = seek->serial;
        _held.clear();
        Restart(seek->time, seek->loop);
    }
}

// One small unit of work, so that requests and a stop are noticed between steps. Ended and Blocked
// send the worker to sleep; Progress calls it again at once.
MediaDecoder::Outcome MediaDecoder::Step() {
    if (_atEnd) {
        bool looping;
        {
            std::lock_guard lock(_mutex);
            looping = _looping && !_cannotSeek;
        }
        if (!looping) return Outcome::Ended;
        // Looping was switched on after the end: the next loop follows.
        Restart(0, _loop + 1);
        std::lock_guard lock(_mutex);
        // Skipped when a newer seek is waiting, or when Restart could not seek and has just marked
        // the file as ended again.
        if (_workerSerial == _serial && !_cannotSeek) _ended = false;
        return Outcome::Progress;
    }
    bool progressed = PushHeld();
    bool room;
    {
        std::lock_guard lock(_mutex);
        // A layer held at one picture decodes nothing ahead of it; a playing one keeps one more
        // converted than its queue holds.
        room = QueueRoomLocked() > 0 || _queueLimit >= _options.frameCapacity;
    }
    if (_held.empty() && !_videoDrained && room) {
        const auto begin = Clock::now();
        const std::int64_t pictures = _passPictures;
        // DecodeVideo stands first in the expression: with `progressed` in front, a successful
        // push would short-circuit it away.
        progressed = DecodeVideo() || progressed;
        MeasurePicture(Clock::now() - begin, _passPictures != pictures);
    }
    // While the picture queue is full, keep reading for the sound track.
    _audioCanDemux = _file->Audio() && !_demuxEnded && _pendingVideo.size() < MaxPendingVideoPackets;
    // Sound is read ahead only when the video side had nothing to do, as decoding video reads the
    // sound packets on its way.
    if (!progressed && AudioWanted()) progressed = Demux();
    // The end counts only once the held pictures are in the queue; otherwise the owner could see
    // it before the last picture.
    if (_videoDrained && _held.empty()) {
        // Wrapping round again would only spin: the whole file was read and nothing in it decodes.
        if (_passFromStart && _passPictures == 0) FailNoPicture();
        bool looping;
        {
            std::lock_guard lock(_mutex);
            looping = _looping && !_cannotSeek;
        }
        // Wrapping round here, before anyone can see the end, keeps the loop seamless.
        if (looping)
            Restart(0, _loop + 1);
        else
            FinishFile();
        return Outcome::Progress;
    }
    return progressed ? Outcome::Progress : Outcome::Blocked;
}

bool MediaDecoder::AudioWanted() const {
    if (!_audioCanDemux) return false;
    std::lock_guard lock(_mutex);
    return _audioQueued < _options.audioAhead;
}

bool MediaDecoder::PushHeld() {
    if (_held.empty()) return false;
    bool pushed = false;
    {
        std::lock_guard lock(_mutex);
        while (!_held.empty()) {
            // Checked under the same lock as the push, so a seek cannot slip in between and let an
            // old picture into the emptied queue.
            if (_held.front().serial != _serial) {
                _held.pop_front();  // decoded before a seek the worker has not seen yet
                continue;
            }
            if (QueueRoomLocked() == 0) break;
            _frames.push_back(std::move(_held.front()));
            _held.pop_front();
            pushed = true;
        }
    }
    if (pushed) _frameReady.notify_all();
    return pushed;
}

// Asks the decoder for a picture first, and feeds it one packet, or reads one from the file, only
// when it wants more input. Any other result ends the pictures, except the end reached by a drain
// for more threads.
bool MediaDecoder::DecodeVideo() {
    const int r = avcodec_receive_frame(&_file->Video(), _scratch.get());
    if (r == 0) {
        OnPicture();
        return true;
    }
    if (r == AVERROR(EAGAIN)) {
        if (!_pendingVideo.empty()) {
            SendVideo();
            return true;
        }
        if (!_demuxEnded) return Demux();
    } else if (r == AVERROR_EOF && _drainForThreads) {
        AddThreads();
        return true;
    } else if (r != AVERROR_EOF) {
        Warn("decoding '" + _file->Name() + "' stopped: " + FfmpegErrorText(r));
    }
    _videoDrained = true;
    FlushCandidate();
    return true;
}

void MediaDecoder::SendVideo() {
    PacketPtr packet = std::move(_pendingVideo.front());
    _pendingVideo.pop_front();
    // A null packet is FFmpeg's signal to drain: the decoder then gives out the pictures it still
    // holds and reports the end.
    const int r = avcodec_send_packet(&_file->Video(), packet.get());
    if (r == AVERROR(EAGAIN)) {
        // The decoder took nothing, so the packet goes back to the front; at the back it would be
        // decoded out of order.
        _pendingVideo.push_front(std::move(packet));
    } else if (r < 0 && r != AVERROR_EOF) {
        // One damaged packet costs a picture or two; decoding goes on with the next.
        Warn("a damaged picture in '" + _file->Name() + "' was skipped: " + FfmpegErrorText(r));
    }
}

bool MediaDecoder::Demux() {
    const int r = av_read_frame(&_file->Format(), _packet.get());
    if (r < 0) {
        // AVERROR_EXIT is the result of Interrupted stopping the read on closing, which is no
        // problem of the file.
        if (r != AVERROR_EOF && r != AVERROR_EXIT)
            Warn("reading '" + _file->Name() + "' stopped: " + FfmpegErrorText(r));
        _demuxEnded = true;
        // The end marker queues behind the packets still waiting, so they are decoded before the
        // drain begins.
        _pendingVideo.push_back(nullptr);
        if (_file->Audio()) DecodeAudio(nullptr);
        return true;
    }
    if (_packet->stream_index == _file->VideoIndex()) {
        // The decoder is drained of what came before the key frame, and opened again with more
        // threads from it on.
        if (_wantThreads && !_drainForThreads && (_packet->flags & AV_PKT_FLAG_KEY) != 0) {
            // The marker goes in ahead of the key frame: the old decoder finishes everything
            // before it, and the reopened one starts at a picture that needs no earlier ones.
            _pendingVideo.push_back(nullptr);
            _drainForThreads = true;
        }
        // The reference moves into a packet of its own, leaving `_packet` blank for the next read.
        PacketPtr kept = MakePacket();
        av_packet_move_ref(kept.get(), _packet.get());
        _pendingVideo.push_back(std::move(kept));
    } else if (_packet->stream_index == _file->AudioIndex()) {
        DecodeAudio(_packet.get());
    }
    av_packet_unref(_packet.get());
    return true;
}

void MediaDecoder::DecodeAudio(const AVPacket* packet) {
    AVCodecContext* audio = _file->Audio();
    if (avcodec_send_packet(audio, packet) < 0) return;  // a damaged sound packet is a moment of silence
    while (avcodec_receive_frame(audio, _audioFrame.get()) == 0) {
        double time = _file->AudioSeconds(_audioFrame->best_effort_timestamp);
        // Sound without a timestamp is taken to follow straight on from the previous frame.
        if (std::isnan(time)) time = _nextAudioTime;
        if (_audioFrame->sample_rate > 0)
            _nextAudioTime = time + static_cast<double>(_audioFrame->nb_samples) / _audioFrame->sample_rate;
        AudioBlock block;
        block.frames = _resampler->Convert(*_audioFrame, block.pcm);
        av_frame_unref(_audioFrame.get());
        if (block.frames <= 0) continue;
        block.speed = _resampler->Speed();
        // Converts output length back to seconds of the file: 4800 frames at 48000 Hz last 0.1 s,
        // but at speed 2 they cover 0.2 s of it.
        block.duration = static_cast<double>(block.frames) * block.speed / _resampler->Target().frequency;
        block.time = time;
        block.loop = _loop;
        block.serial = _workerSerial;
        // Only blocks that end by the target are dropped; one that straddles it is kept whole, so
        // sound may begin slightly early.
        if (block.time + block.duration <= _audioFrom) continue;  // before the seek target
        std::lock_guard lock(_mutex);
        // A seek arrived during decoding and has already emptied the queue; this block must not
        // enter it.
        if (block.serial != _serial) continue;
        _audioQueued += block.duration;
        _audio.push_back(std::move(block));
    }
}

// Averages the cost over KeepUpWindow pictures and compares it with a share of the frame period:
// at 25 pictures a second and a share of 0.5, up to 20 ms each would pass. It only notes the wish
// for threads; the change waits for a key frame or a restart.
void MediaDecoder::MeasurePicture(Clock::duration cost, bool picture) {
    // Reading and sending packets is where a decoder on one thread does its work: all of it counts.
    _windowCost += cost;
    if (!picture || ++_windowPictures < KeepUpWindow) return;
    const double perPicture = std::chrono::duration<double>(_windowCost).count() / _windowPictures;
    _windowCost = {};
    _windowPictures = 0;
    const int most = _options.playing ? ThreadsFor(_options.playing->load()) : ThreadsFor(1);
    const bool keepsUp = perPicture <= _options.keepUpShare / _file->Info().frameRate;
    if (!keepsUp && _file->Video().thread_count < most) _wantThreads = true;
}

// Reopening loses the decoder's state, so this may run only when it is drained or about to be
// flushed by a seek.
void MediaDecoder::AddThreads() {
    _wantThreads = false;
    _drainForThreads = false;
    _windowCost = {};
    _windowPictures = 0;
    const int threads = _options.playing ? ThreadsFor(_options.playing->load()) : ThreadsFor(1);
    // The budget may have shrunk since the wish was noted because more players started; the count
    // is never lowered here.
    _file->ReopenVideo(std::max(threads, _file->Video().thread_count));
    std::lock_guard lock(_mutex);
    _videoThreads = _file->Video().thread_count;
}

void MediaDecoder::OnPicture() {
    ++_passPictures;
    FramePtr picture = MakeFrame();
    av_frame_move_ref(picture.get(), _scratch.get());
    double time = _file->VideoSeconds(picture->best_effort_timestamp);
    // A picture without a timestamp is placed one frame period after the previous one.
    if (std::isnan(time)) time = _lastVideoTime + 1.0 / _file->Info().frameRate;
    _lastVideoTime = time;
    DecodedFrame frame{std::move(picture), time, _loop, _workerSerial};
    if (_skipping) {
        // After a restart, decoding begins before the target, and the last picture at or before it
        // is the one to show. At 25 pictures a second the slack is 0.01 s: for a target of 1.035,
        // 1.00 is replaced by 1.04, and 1.08 ends the skipping. Pictures passed over are never
        // converted.
        if (time <= _skipTarget + _frameSlack) {
            _candidate = std::move(frame);
            return;
        }
        _skipping = false;
        if (_candidate) Hold(std::move(*_candidate));
        _candidate.reset();
    }
    Hold(std::move(frame));
}

// Runs on the worker, with the lock held only to read the shown area, so the owner is not blocked
// while a picture is converted.
void MediaDecoder::Hold(DecodedFrame frame) {
    if (_options.scaleToShown) {
        const MediaInfo& info = _file->Info();
        Vec2 size;
        {
            std::lock_guard lock(_mutex);
            size =
                VideoSurface::FittedSize(_shownMode, _shownArea, info.DisplayWidth(), info.DisplayHeight());
        }
        int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
        // An area not yet known, or too small for a whole pixel, falls back to the picture's own
        // display size.
        if (width <= 0 || height <= 0) width = info.DisplayWidth(), height = info.DisplayHeight();
        frame.picture = _converter.ConvertShown(*frame.picture, width, height, info.rotation);
    } else {
        frame.picture = _converter.Convert(std::move(frame.picture));
    }
    _held.push_back(std::move(frame));
}

// The file ended before a picture past the target came, as after a seek to its very end; the last
// one found is shown instead of nothing.
void MediaDecoder::FlushCandidate() {
    if (!_skipping) return;
    _skipping = false;
    if (_candidate) Hold(std::move(*_candidate));
    _candidate.reset();
}

void MediaDecoder::FinishFile() {
    _atEnd = true;
    {
        std::lock_guard lock(_mutex);
        // With a newer seek waiting, this end belongs to the old position, and reporting it would
        // undo the reset made in Seek.
        if (_workerSerial == _serial && !_seekRequest) _ended = true;
    }
    _frameReady.notify_all();
}

// Moves the worker to a new position, for seeks and for loops alike. `_held` must be empty or
// cleared by the caller. The sound queue is left alone, so on a loop the tail of the previous one
// still plays.
void MediaDecoder::Restart(double time, std::int64_t loop) {
    _pendingVideo.clear();
    // The decoder is flushed for the seek anyway: the wished threads come with it.
    if (_wantThreads) AddThreads();
    _drainForThreads = false;
    _candidate.reset();
    _demuxEnded = false;
    _videoDrained = false;
    _atEnd = false;
    _loop = loop;
    // Set on a loop to 0 as well: the first picture then waits as the candidate until a second one
    // or the end of the file confirms it.
    _skipping = true;
    _skipTarget = time;
    _audioFrom = time;
    _nextAudioTime = time;
    _lastVideoTime = time;
    _passPictures = 0;
    _passFromStart = time <= 0;
    if (_resampler) _resampler->Reset();
    const bool sought = _file->SeekBefore(time);
    {
        std::lock_guard lock(_mutex);
        _cannotSeek = !sought;
    }
    if (!sought) {
        Warn("'" + _file->Name() + "' cannot seek to " + std::to_string(time) + " s");
        _videoDrained = true;
        // Nothing can be read from the new position, so the file counts as ended and owners
        // waiting for a picture are released.
        FinishFile();
    }
}

void MediaDecoder::FailNoPicture() {
    std::string reason = "no picture in it decodes";
    {
        std::lock_guard lock(_mutex);
        // Takes the warning into the error text, which leaves nothing for TakeWarning to report a
        // second time.
        if (!_warning.empty()) reason += " (" + std::exchange(_warning, {}) + ")";
    }
    // Caught in Run, which marks the file as failed, closes it and ends the worker.
    throw MediaOpenError(MediaError::DecodeFailed,
                         "Video '" + _file->Name() + "' cannot be played: " + reason);
}

void MediaDecoder::Warn(const std::string& problem) {
    std::lock_guard lock(_mutex);
    if (_warned) return;  // the first problem says enough; a damaged file would repeat it per packet
    // Stays set after TakeWarning has emptied the text, so one decoder stores at most one warning
    // in its life.
    _warned = true;
    _warning = problem;
}

}  // namespace engine
