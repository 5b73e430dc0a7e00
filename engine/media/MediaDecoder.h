#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "engine/audio/PcmFormat.h"
#include "engine/media/AudioBlock.h"
#include "engine/media/AudioResampler.h"
#include "engine/media/DecodedFrame.h"
#include "engine/media/FrameConverter.h"
#include "engine/media/MediaEvent.h"
#include "engine/media/MediaFile.h"
#include "engine/media/MediaInfo.h"
#include "engine/ui/VideoSurface.h"

namespace engine {

// Reads and decodes one file on a worker thread of its own, into a small bounded queue of pictures
// and a queue of sound a little ahead of them. The owner (on the main thread) takes the pictures as
// its playback clock makes them due. Looping wraps round inside the worker, so the first pictures of
// the next loop are decoded before the clock gets there. Seeking goes to the key frame before the
// asked time and decodes forward, keeping only the picture shown at that time and those after it.
// Destroying the decoder stops and joins the worker, and every FFmpeg handle goes with it.
class MediaDecoder {
public:
    using Clock = std::chrono::steady_clock;

    struct Options {
        std::filesystem::path file;
        // The sound track is decoded into this format; without one it is not even read.
        std::optional<PcmFormat> audio;
        std::size_t frameCapacity = 2;
        // Seconds of sound kept decoded ahead while the picture queue is full.
        double audioAhead = 0.5;
        bool looping = false;
        // Decoders playing at once count themselves here. Each decodes on one thread of its own, and
        // only a clip that cannot keep its frame rate takes more: its share of a few (ThreadsFor).
        std::shared_ptr<std::atomic<int>> playing;
        // A clip keeps its frame rate while a picture costs at most this share of a frame's time to
        // decode and convert.
        double keepUpShare = 0.75;
        // Pictures are converted and scaled on the worker to BGRA at the size they are shown at
        // (SetShownSize), turned upright; otherwise yuv420p passes through as decoded.
        bool scaleToShown = false;
        // Where they are shown from the start (SetShownArea).
        Vec2 shownArea;
        VideoScaleMode shownMode = VideoScaleMode::Fit;
    };

    // How many threads a decoder that cannot keep up on one takes when `playing` decoders share the
    // machine: a budget of a few threads, at least one each, whatever the number of cores.
    static int ThreadsFor(int playing);
    // Pictures measured together before deciding whether a clip keeps up.
    static constexpr int KeepUpWindow = 24;

    // Failed also comes after Ready when a whole pass through the file gives no picture.
    enum class Status { Opening, Ready, Failed };

    // What TakeDue found.
    struct Pick {
        // The newest due picture, when one was queued.
        std::optional<DecodedFrame> frame;
        // Due pictures passed over for a newer one.
        std::int64_t dropped = 0;
        // No other picture can be due now: a later one is queued, or the file has no more.
        bool settled = false;
        // The call had to wait for the worker.
        bool waited = false;
    };

    explicit MediaDecoder(Options options);
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    const std::filesystem::path& File() const { return _options.file; }
    Status GetStatus() const;
    // What the file holds; meaningful once Ready.
    MediaInfo Info() const;
    // Why it failed: the message names the file and FFmpeg's reason.
    MediaError ErrorCode() const;
    std::string ErrorText() const;
    // A problem met while decoding (a damaged stream, a failed seek), handed out once.
    std::string TakeWarning();
    // Wall time the worker spent reading, decoding and converting.
    double BusySeconds() const;
    // Threads decoding the pictures, once Ready.
    int VideoThreads() const;

    void SetLooping(bool looping);
    // Decoding starts again at `seconds`; the pictures after it carry `loop` as their loop count and
    // the returned serial. Everything queued before is dropped.
    std::uint64_t Seek(double seconds, std::int64_t loop);
    void SetAudioSpeed(float speed);
    // Where the pictures are shown, in output pixels, for scaleToShown: each picture decoded from then
    // on is scaled to the size `mode` fits it to there (VideoSurface::FittedSize); with no area yet
    // they keep the clip's own upright size.
    void SetShownArea(Vec2 area, VideoScaleMode mode);
    // Pictures queued at most, up to the capacity: a layer prepared but not playing needs only the
    // next one, and nothing is decoded beyond it.
    void SetQueueLimit(std::size_t limit);
    std::uint64_t Serial() const;

    // Waits until the file is open and a picture of the current serial is queued, the file ended or
    // opening failed. False when `until` came first.
    bool WaitForStart(Clock::time_point until);
    // Whether the worker has queued everything the current serial will ever get.
    bool Ended() const;
    // Takes the first queued picture, due or not.
    std::optional<DecodedFrame> TakeFirst();
    // Takes every queued picture due at `time` of loop `loop`. With `until`, waits up to then for
    // the worker when it is not yet settled which picture is due.
    Pick TakeDue(std::int64_t loop, double time, std::optional<Clock::time_point> until);
    // Takes the oldest queued block of sound resampled for `speed`; false when there is none.
    bool TakeAudio(float speed, AudioBlock& block);

private:
    enum class Outcome { Progress, Blocked, Ended };
    struct SeekRequest {
        double time;
        std::int64_t loop;
        std::uint64_t serial;
    };

    static int Interrupted(void* self);
    void Run(std::stop_token stop);
    void Open();
    void ApplyRequests();
    Outcome Step();
    bool PushHeld();
    bool DecodeVideo();
    void SendVideo();
    bool Demux();
    void DecodeAudio(const AVPacket* packet);
    void OnPicture();
    void Hold(DecodedFrame frame);
    void FlushCandidate();
    void FinishFile();
    void Restart(double time, std::int64_t loop);
    // Throws MediaOpenError: a pass through the whole file gave no picture.
    [[noreturn]] void FailNoPicture();
    bool AudioWanted() const;
    std::size_t QueueRoomLocked() const;
    void MeasurePicture(Clock::duration cost, bool picture);
    void AddThreads();
    bool WakeLocked(Outcome outcome) const;
    void Warn(const std::string& problem);

    const Options _options;

    // Shared between the worker and the owner, under _mutex.
    mutable std::mutex _mutex;
    std::condition_variable_any _wake;    // the worker waits here
    std::condition_variable _frameReady;  // the owner waits here
    Status _status = Status::Opening;
    MediaInfo _info;
    int _videoThreads = 0;
    MediaError _errorCode = MediaError::None;
    std::string _errorText;
    std::string _warning;
    bool _warned = false;
    std::deque<DecodedFrame> _frames;
    std::size_t _queueLimit;
    std::deque<AudioBlock> _audio;
    double _audioQueued = 0;
    bool _ended = false;
    bool _looping = false;
    bool _cannotSeek = false;  // the file cannot wrap round (no seeking, or broken), so it stays at its end
    std::uint64_t _serial = 0;
    std::optional<SeekRequest> _seekRequest;
    std::optional<float> _speedRequest;
    std::atomic<bool> _closing{false};
    std::atomic<std::int64_t> _busyNanoseconds{0};
    Vec2 _shownArea;
    VideoScaleMode _shownMode = VideoScaleMode::Fit;

    // The worker's own.
    std::unique_ptr<MediaFile> _file;
    std::optional<AudioResampler> _resampler;
    FrameConverter _converter;
    FramePtr _scratch;
    FramePtr _audioFrame;
    PacketPtr _packet;
    std::deque<PacketPtr> _pendingVideo;  // a null packet drains the decoder
    std::deque<DecodedFrame> _held;       // decoded, waiting for room in the queue
    std::optional<DecodedFrame> _candidate;
    std::uint64_t _workerSerial = 0;
    std::int64_t _loop = 0;
    bool _skipping = true;
    double _skipTarget = 0;
    double _frameSlack = 0;
    double _audioFrom = 0;
    double _lastVideoTime = 0;
    double _nextAudioTime = 0;
    std::int64_t _passPictures = 0;  // decoded since the last restart
    bool _passFromStart = true;      // the pass began at the start of the file
    bool _demuxEnded = false;
    bool _videoDrained = false;
    bool _atEnd = false;
    bool _audioCanDemux = false;
    // Keeping up: the cost of the pictures of the current window, and a wish for more threads, met at
    // the next key frame (after draining the decoder) or the next seek.
    Clock::duration _windowCost{0};
    int _windowPictures = 0;
    bool _wantThreads = false;
    bool _drainForThreads = false;

    std::jthread _worker;  // last: it starts once everything above exists
};

}  // namespace engine
