// engine/record: recording a run to an MP4 file. Mp4Encoder writes pictures (RGBA, scaled with
// swscale to yuv420p) as H.264 through libx264 and PCM as AAC, with libavformat and libavcodec; the
// Recorder runs one on its own thread behind a bounded queue; RunRecording hooks it to a run's frames,
// its renderer's picture and its audio capture.
// Configured by RecordSettings. Depends on media (FFmpeg handles), audio (capture), render and core.

#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "engine/media/FfmpegHandles.h"
#include "engine/record/RecordSettings.h"

struct AVAudioFifo;

namespace engine {

// Writes one MP4 file. Every call but the destructor throws std::runtime_error naming the file on
// failure. Not thread-safe: one thread uses it.
class Mp4Encoder {
public:
    // Checks the settings, finds the encoders and opens the file; throws when a side is odd or out of
    // bounds, an encoder is missing or the file cannot be written (nothing is left on disk then).
    explicit Mp4Encoder(RecordSettings settings);
    ~Mp4Encoder();
    Mp4Encoder(const Mp4Encoder&) = delete;
    Mp4Encoder& operator=(const Mp4Encoder&) = delete;

    // Largest side a recording takes (its largest area is RecordSettings::MaxPixels).
    static constexpr int MaxSide = 8192;

    // One picture of `width` x `height` RGBA pixels (rows `pitch` bytes apart), scaled to the recording's
    // size, shown from `seconds` for `duration` seconds (both from the recording's start).
    void AddPicture(const std::uint8_t* rgba, int width, int height, int pitch, double seconds,
                    double duration);
    // Interleaved PCM in the settings' format, following what came before (a trailing partial frame of
    // samples is dropped).
    void AddSound(const std::uint8_t* pcm, std::size_t bytes);
    // Drains the encoders and completes the file; later calls do nothing.
    void Finish();

    std::int64_t PicturesWritten() const { return _pictures; }
    std::int64_t SoundFramesWritten() const { return _soundFrames; }

private:
    struct FifoDeleter {
        void operator()(AVAudioFifo* fifo) const;
    };

    void OpenVideo();
    void OpenSound();
    void OpenFile();
    void OpenJournalStreams();
    std::filesystem::path PartFile() const;
    void EncodeSound(bool flush);
    // Sends `frame` (null drains) and writes every packet the encoder gives back.
    void Encode(AVCodecContext& codec, AVStream& stream, const AVFrame* frame);
    [[noreturn]] void Fail(const std::string& what, int code) const;

    RecordSettings _settings;
    FormatContextPtr _format;   // the file as meant, written to PartFile()
    FormatContextPtr _journal;  // in fragments, at the recording's own name until a clean finish
    AVStream* _journalVideo = nullptr;
    AVStream* _journalSound = nullptr;
    PacketPtr _journalPacket;
    CodecContextPtr _video;
    CodecContextPtr _sound;
    AVStream* _videoStream = nullptr;
    AVStream* _soundStream = nullptr;
    SwsContextPtr _scaler;
    int _scalerWidth = 0;
    int _scalerHeight = 0;
    SwrContextPtr _resampler;
    std::unique_ptr<AVAudioFifo, FifoDeleter> _fifo;
    FramePtr _picture;
    FramePtr _soundFrame;
    PacketPtr _packet;
    // Packet durations by pts: B-frames come out of the encoder in another order than they went in.
    std::map<std::int64_t, std::int64_t> _durations;
    std::int64_t _lastPts = -1;
    std::int64_t _pictures = 0;
    std::int64_t _soundFrames = 0;
    std::int64_t _soundPts = 0;
    bool _headerWritten = false;
    bool _finished = false;
};

}  // namespace engine
