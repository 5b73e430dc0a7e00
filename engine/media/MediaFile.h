#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/media/FfmpegHandles.h"
#include "engine/media/MediaEvent.h"
#include "engine/media/MediaInfo.h"

namespace engine {

// An open video file: its container, the decoder of its video stream and, when asked for, of its
// sound track. Streams it does not play are discarded while reading. Times are seconds from the
// start of the video stream. Used by one thread at a time.
class MediaFile {
public:
    // Throws MediaOpenError naming the file and FFmpeg's reason, or naming what the path is when
    // it is not a regular file (a FIFO, a folder, a device). `interrupt` lets a closing player abort
    // a slow read.
    // `videoThreads`, asked once the streams are known (0: FFmpeg chooses), says how many threads decode
    // the pictures.
    MediaFile(const std::filesystem::path& file, bool withAudio, const AVIOInterruptCB& interrupt,
              const std::function<int()>& videoThreads = {});
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    const std::string& Name() const { return _name; }
    const MediaInfo& Info() const { return _info; }

    AVFormatContext& Format() const { return *_format; }
    int VideoIndex() const { return _videoIndex; }
    AVCodecContext& Video() const { return *_video; }
    // -1 and null without a sound track to play.
    int AudioIndex() const { return _audioIndex; }
    AVCodecContext* Audio() const { return _audio.get(); }

    // NaN for a frame without a timestamp.
    double VideoSeconds(std::int64_t pts) const;
    double AudioSeconds(std::int64_t pts) const;

    // Moves reading to the key frame at or before `seconds` and flushes the decoders. False when the
    // file cannot seek.
    bool SeekBefore(double seconds);
    // A fresh video decoder on `threads` threads, fed from the next key frame on.
    void ReopenVideo(int threads);

private:
    void OpenVideo(const AVCodec* codec, int threads);

    void OpenAudio();
    void ReadInfo();
    void RefuseUnlessRegular(const std::filesystem::path& file) const;
    [[noreturn]] void Fail(MediaError code, const std::string& what, int ffmpegError) const;

    std::string _name;
    FormatContextPtr _format;
    CodecContextPtr _video;
    CodecContextPtr _audio;
    int _videoIndex = -1;
    int _audioIndex = -1;
    double _origin = 0;  // start of the video stream in seconds of the container
    MediaInfo _info;
};

}  // namespace engine
