/*
 * Opens a video file through FFmpeg, readies its decoders, and turns container timestamps into
 * seconds and back for seeking. The constructor does the work in a fixed order: check the path,
 * open the container, find the streams, open the video decoder, try the sound track, then read the
 * facts about the clip. Trouble with the picture ends in Fail, which throws; trouble with the
 * sound leaves `_audio` null and `_audioIndex` at -1. ReadInfo sets `_origin`, which VideoSeconds,
 * AudioSeconds and SeekBefore share, so the three agree on where zero is.
 */
#include "engine/media/MediaFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <mutex>
#include <system_error>

#include "engine/media/FfmpegError.h"
#include "engine/media/MediaOpenError.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/log.h>
}

namespace engine {

namespace {

// 45000 in a time base of 1/90000 gives 0.5. AV_NOPTS_VALUE would come out as a huge negative
// time, so callers test for it first.
double Seconds(std::int64_t value, AVRational timeBase) {
    return static_cast<double>(value) * av_q2d(timeBase);
}

// The words complete the sentence "it is ..., not a regular file" in RefuseUnlessRegular.
std::string KindOf(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::fifo:
            return "a named pipe";
        case std::filesystem::file_type::character:
            return "a character device";
        case std::filesystem::file_type::block:
            return "a block device";
        case std::filesystem::file_type::socket:
            return "a socket";
        default:
            return "of an unknown kind";
    }
}

// The clockwise turn that shows the stream upright, to the nearest quarter; 0 without a display matrix.
int ReadRotation(const AVStream& stream) {
    std::size_t size = 0;
    const std::uint8_t* matrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // The matrix is nine 32-bit integers; a shorter block would be read past its end.
    if (!matrix || size < 9 * sizeof(std::int32_t)) return 0;
    // The matrix turns anticlockwise; showing the picture upright undoes it.
    const double angle = av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
    // FFmpeg gives NaN for a matrix that has no rotation to extract, and lround has no defined
    // result for it.
    if (std::isnan(angle)) return 0;
    // An angle of -90 gives 1 quarter and 90 degrees. An angle of 90 gives -1, which the next line
    // brings to 3 and 270, since % keeps the sign in C++.
    const long quarters = std::lround(-angle / 90.0);
    return static_cast<int>(((quarters % 4) + 4) % 4) * 90;
}

}  // namespace

MediaFile::MediaFile(const std::filesystem::path& file, bool withAudio, const AVIOInterruptCB& interrupt,
                     const std::function<int()>& videoThreads)
    : _name(file.string()) {
    // FFmpeg would print its own view of every bad file to stderr; the error logged names the file
    // and the reason already.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    RefuseUnlessRegular(file);
    // Allocated by hand so that the interrupt callback is in place before avformat_open_input,
    // which already reads from the file.
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) throw std::bad_alloc();
    raw->interrupt_callback = interrupt;
    // The file protocol, so that a name such as "pipe:0" is never read as another kind of input.
    const std::string url = "file:" + _name;
    // On failure avformat_open_input frees the context itself.
    if (int r = avformat_open_input(&raw, url.c_str(), nullptr, nullptr); r < 0)
        Fail(MediaError::LoadFailed, "", r);
    // Ownership is taken after success; held earlier, the context would be freed twice when
    // opening fails.
    _format.reset(raw);
    if (int r = avformat_find_stream_info(_format.get(), nullptr); r < 0)
        Fail(MediaError::DecodeFailed, "its streams cannot be read", r);

    const AVCodec* codec = nullptr;
    _videoIndex = av_find_best_stream(_format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (_videoIndex == AVERROR_STREAM_NOT_FOUND)
        Fail(MediaError::DecodeFailed, "it holds no video stream", 0);
    if (_videoIndex < 0) Fail(MediaError::DecodeFailed, "no decoder reads its video", _videoIndex);
    OpenVideo(codec, videoThreads ? videoThreads() : 0);
    if (withAudio) OpenAudio();
    // Runs after OpenAudio because it needs the final `_audioIndex`: a sound track that failed to
    // open is still -1 there and is discarded too.
    for (unsigned i = 0; i < _format->nb_streams; ++i)
        if (static_cast<int>(i) != _videoIndex && static_cast<int>(i) != _audioIndex)
            _format->streams[i]->discard = AVDISCARD_ALL;
    ReadInfo();
}

void MediaFile::RefuseUnlessRegular(const std::filesystem::path& file) const {
    // Opening a FIFO blocks until a writer comes, beyond the reach of the interrupt callback, and a
    // device can be read for ever: only a regular file is opened.
    std::error_code error;
    // Follows symbolic links, so a link to a regular file passes. The missing file is tested
    // before `error`, to be reported with FFmpeg's text for ENOENT.
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::regular) return;
    if (status.type() == std::filesystem::file_type::not_found)
        Fail(MediaError::LoadFailed, "", AVERROR(ENOENT));
    if (error) Fail(MediaError::LoadFailed, error.message(), 0);
    Fail(MediaError::LoadFailed, "it is " + KindOf(status.type()) + ", not a regular file", 0);
}

// With both parts the reason reads "what: FFmpeg's text"; an empty `what` leaves FFmpeg's text
// alone, and a code of 0 leaves `what` alone.
void MediaFile::Fail(MediaError code, const std::string& what, int ffmpegError) const {
    std::string reason = what;
    if (ffmpegError != 0) reason += (reason.empty() ? "" : ": ") + FfmpegErrorText(ffmpegError);
    throw MediaOpenError(code, "Video '" + _name + "' cannot be played: " + reason);
}

// The reset destroys any previous decoder before the new one is set up, which ReopenVideo relies
// on.
void MediaFile::OpenVideo(const AVCodec* codec, int threads) {
    AVStream* stream = _format->streams[_videoIndex];
    _video.reset(avcodec_alloc_context3(codec));
    if (!_video) throw std::bad_alloc();
    if (int r = avcodec_parameters_to_context(_video.get(), stream->codecpar); r < 0)
        Fail(MediaError::DecodeFailed, "its video decoder cannot be set up", r);
    _video->pkt_timebase = stream->time_base;
    // Frame threads add a few frames of latency, which the frame queue absorbs.
    _video->thread_count = std::max(0, threads);
    // Both settings must be in place before avcodec_open2, which starts the threads.
    _video->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (int r = avcodec_open2(_video.get(), codec, nullptr); r < 0)
        Fail(MediaError::DecodeFailed, std::string("its ") + codec->name + " video cannot be decoded", r);
}

// Frames still inside the old decoder are lost with it, so a caller that wants them drains it
// first. References obtained from Video() before the call dangle afterwards.
void MediaFile::ReopenVideo(int threads) {
    const AVCodec* codec = _video->codec;
    OpenVideo(codec, threads);
}

void MediaFile::OpenAudio() {
    const AVCodec* codec = nullptr;
    // Passing the video stream as the related one prefers sound from the same program.
    const int index = av_find_best_stream(_format.get(), AVMEDIA_TYPE_AUDIO, -1, _videoIndex, &codec, 0);
    if (index < 0) return;
    CodecContextPtr audio(avcodec_alloc_context3(codec));
    if (!audio) throw std::bad_alloc();
    AVStream* stream = _format->streams[index];
    // A sound track that cannot be decoded leaves the picture playing without sound.
    if (avcodec_parameters_to_context(audio.get(), stream->codecpar) < 0) return;
    audio->pkt_timebase = stream->time_base;
    if (avcodec_open2(audio.get(), codec, nullptr) < 0) return;
    // Both members are set together, after the last step that can fail, so a valid index implies
    // an open decoder.
    _audio = std::move(audio);
    _audioIndex = index;
}

void MediaFile::ReadInfo() {
    AVStream* stream = _format->streams[_videoIndex];
    _origin = stream->start_time != AV_NOPTS_VALUE ? Seconds(stream->start_time, stream->time_base) : 0;
    AVRational rate = av_guess_frame_rate(_format.get(), stream, nullptr);
    _info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
    // The stream's own length comes first, then the container's, counted in AV_TIME_BASE units,
    // then frames divided by rate, which is why the rate is settled above.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        _info.duration = Seconds(stream->duration, stream->time_base);
    else if (_format->duration != AV_NOPTS_VALUE && _format->duration > 0)
        _info.duration = static_cast<double>(_format->duration) / AV_TIME_BASE;
    else if (stream->nb_frames > 0)
        _info.duration = static_cast<double>(stream->nb_frames) / _info.frameRate;
    // Without a stored count it is an estimate: 10 s at 29.97 gives 299.7, rounded to 300.
    _info.frameCount = stream->nb_frames > 0
                           ? stream->nb_frames
                           : static_cast<std::int64_t>(std::llround(_info.duration * _info.frameRate));
    // The size is the one before turning; at a rotation of 90 or 270 the upright picture has width
    // and height swapped.
    _info.width = stream->codecpar->width;
    _info.height = stream->codecpar->height;
    _info.hasAudio = _audio != nullptr;
    _info.planarYuv = stream->codecpar->format == AV_PIX_FMT_YUV420P;
    _info.rotation = ReadRotation(*stream);
}

double MediaFile::VideoSeconds(std::int64_t pts) const {
    // NaN compares false with everything, itself included, so callers need std::isnan.
    if (pts == AV_NOPTS_VALUE) return std::numeric_limits<double>::quiet_NaN();
    return Seconds(pts, _format->streams[_videoIndex]->time_base) - _origin;
}

// Subtracts the video's origin, not the sound's own start, which keeps the two in step: with video
// starting at 1.0 and sound at 0.9, the first sound is at -0.1.
double MediaFile::AudioSeconds(std::int64_t pts) const {
    if (pts == AV_NOPTS_VALUE || _audioIndex < 0) return std::numeric_limits<double>::quiet_NaN();
    return Seconds(pts, _format->streams[_audioIndex]->time_base) - _origin;
}

bool MediaFile::SeekBefore(double seconds) {
    const AVRational timeBase = _format->streams[_videoIndex]->time_base;
    // Back to container time, rounded down so as not to pass the asked time: 2.0005 s with an
    // origin of 0.5 and a time base of 1/1000 is 2500.5, so 2500.
    const auto ts = static_cast<std::int64_t>(std::floor((seconds + _origin) / av_q2d(timeBase)));
    int r = av_seek_frame(_format.get(), _videoIndex, ts, AVSEEK_FLAG_BACKWARD);
    // A second attempt through the other seek call, with `ts` as the upper limit so that it too
    // may not land later.
    if (r < 0)
        r = avformat_seek_file(_format.get(), _videoIndex, std::numeric_limits<std::int64_t>::min(), ts, ts,
                               0);
    // Flushing drops frames from the old position and lets a drained decoder accept packets again.
    // It happens even when the seek failed.
    avcodec_flush_buffers(_video.get());
    if (_audio) avcodec_flush_buffers(_audio.get());
    return r >= 0;
}

}  // namespace engine
