/*
 * Re-encodes a footage file as an H.264 MP4 at the game's steady picture rate. ImportClip builds
 * an Importer for one request and calls Run, whose steps must keep their order because later ones
 * read members that earlier ones fill in. Decoded pictures go through OnPicture, which repeats or
 * drops them to fit the output times, then through Convert and Encode. Sound goes through a
 * resampler into a FIFO, from which it is cut into encoder frames. The output is written to a part
 * file that takes the requested name only at the end.
 */
#include "engine/footage/ClipImport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include "engine/media/FfmpegError.h"
#include "engine/media/MediaFile.h"
#include "engine/media/MediaOpenError.h"

namespace engine {

namespace {

constexpr std::int64_t kSoundBitRate = 160000;
// Slack in seconds when times are compared. It is far below the 1/30 s between output pictures, so
// a rounding error in a timestamp neither adds nor drops a picture.
constexpr double kEpsilon = 1e-6;

struct FifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
using FifoPtr = std::unique_ptr<AVAudioFifo, FifoDeleter>;

std::string Quoted(const std::filesystem::path& file) {
    return "'" + file.string() + "'";
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// Fixed decimals for the messages, where std::to_string would give six: Number(29.97, 2) is
// "29.97".
std::string Number(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

int BitDepth(int pixelFormat) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(pixelFormat));
    // The depth of the first component; a format without a descriptor counts as 8-bit.
    return descriptor ? descriptor->comp[0].depth : 8;
}

std::string PixelFormatName(int pixelFormat) {
    const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(pixelFormat));
    return name ? name : "unknown";
}

// Turns one plane `rotation` degrees clockwise: `in` is stored `width` x `height`.
void TurnPlane(const std::uint8_t* in, int inPitch, int width, int height, std::uint8_t* out, int outPitch,
               int rotation) {
    // For 90 and 270 the output is `height` wide and `width` high, so `out` must be laid out with
    // the sides swapped. The planes must not overlap, since pixels are written while others are
    // still to be read.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = in + static_cast<std::ptrdiff_t>(y) * inPitch;
        for (int x = 0; x < width; ++x) {
            int ux = x;
            int uy = y;
            // In a plane 4 wide and 2 high, the top left pixel (0, 0) goes to (1, 0), the top
            // right of the 2 wide, 4 high result, and the bottom left (0, 1) goes to (0, 0).
            if (rotation == 90) {
                ux = height - 1 - y;
                uy = x;
            } else if (rotation == 180) {
                ux = width - 1 - x;
                uy = height - 1 - y;
            } else if (rotation == 270) {
                ux = y;
                uy = width - 1 - x;
            }
            out[static_cast<std::ptrdiff_t>(uy) * outPitch + ux] = row[x];
        }
    }
}

// One import, run once: the counters, the FIFO and the output are not reset, so a second clip
// needs a new Importer.
class Importer {
public:
    // The request is kept by reference, so it must outlive the importer.
    explicit Importer(const ImportRequest& request)
        : _request(request),
          _media(request.in, KeepsSound(request.role), AVIOInterruptCB{nullptr, nullptr}) {}

    ImportReport Run() {
        // Lowers FFmpeg's log level, a setting of the whole process, so that its own messages stay
        // out of the way; failures are reported through Fail. A level that is quieter already is
        // kept.
        if (av_log_get_level() > AV_LOG_FATAL) av_log_set_level(AV_LOG_FATAL);
        Describe();
        Plan();
        OpenOutput();
        Transcode();
        Finish();
        return Report();
    }

    // The part file is closed before it is removed, since some systems refuse to delete an open
    // file. The removal error is ignored because a destructor must not throw, and often no part
    // file exists yet.
    ~Importer() {
        av_channel_layout_uninit(&_inLayout);
        if (_format && _format->pb) avio_closep(&_format->pb);
        if (!_done) {
            std::error_code ignored;
            std::filesystem::remove(PartFile(), ignored);
        }
    }

    Importer(const Importer&) = delete;
    Importer& operator=(const Importer&) = delete;

private:
    // FFmpeg's error text is added only for a negative code, so callers without one leave the
    // default 0.
    [[noreturn]] void Fail(const std::string& what, int code = 0) const {
        std::string text =
            "cannot make " + Quoted(_request.out) + " from " + Quoted(_request.in) + ": " + what;
        if (code < 0) text += ": " + FfmpegErrorText(code);
        throw std::runtime_error(text);
    }

    // The suffix goes after the whole name: "clip.mp4" is written as "clip.mp4.part". It sits in
    // the same folder as the result, so the rename in Finish stays on one file system.
    std::filesystem::path PartFile() const {
        std::filesystem::path part = _request.out;
        part += ".part";
        return part;
    }

    // Collects the facts of the source as its file states them. Report later replaces the picture
    // rate with the measured one. Width and height are those of the upright picture, while the
    // decoder delivers pictures as stored.
    void Describe() {
        const MediaInfo& info = _media.Info();
        const AVCodecParameters& video = *_media.Format().streams[_media.VideoIndex()]->codecpar;
        _in.width = info.DisplayWidth();
        _in.height = info.DisplayHeight();
        _in.rotation = info.rotation;
        _in.codec = avcodec_get_name(video.codec_id);
        _in.pixelFormat = PixelFormatName(video.format);
        _in.bitDepth = BitDepth(video.format);
        _in.framesPerSecond = info.frameRate;
        _in.seconds = info.duration;
        // The transfer curves of HLG and PQ. This only adds a note to the report; the conversion
        // does not depend on it.
        _hdr = video.color_trc == AVCOL_TRC_ARIB_STD_B67 || video.color_trc == AVCOL_TRC_SMPTE2084;
        // Searched in the file rather than taken from _media.Audio(), so that the source's sound
        // is described even when the role does not keep it and Changes can say it was dropped.
        const int sound = av_find_best_stream(&_media.Format(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (sound >= 0) {
            const AVCodecParameters& audio = *_media.Format().streams[sound]->codecpar;
            const int channels = audio.ch_layout.nb_channels;
            _in.sound = std::string(avcodec_get_name(audio.codec_id)) + ", " +
                        std::to_string(audio.sample_rate) + " Hz, " + std::to_string(channels) + " channel" +
                        (channels == 1 ? "" : "s");
        }
    }

    // Works out the stretch and the geometry before any output is opened, so an empty stretch
    // fails without a file being created.
    void Plan() {
        _from = std::max(0.0, _request.from.value_or(0));
        if (_request.to && *_request.to <= _from + kEpsilon)
            Fail("the stretch to keep, " + Number(_from, 3) + " s to " + Number(*_request.to, 3) +
                 " s, is empty");
        _picture = PlanPicture(_in.width, _in.height, _request.role);
        // The crop is planned on the upright picture but applied to decoded ones, so it is mapped
        // back to stored coordinates here.
        _stored = StoredRect(_picture.crop, _media.Info().width, _media.Info().height, _in.rotation);
        // Scaling comes before turning, so the scaled size is the stored one: an upright 720 x
        // 1280 result from footage turned by 90 is first scaled to 1280 x 720.
        const bool turned = _in.rotation == 90 || _in.rotation == 270;
        _storedWidth = turned ? _picture.height : _picture.width;
        _storedHeight = turned ? _picture.width : _picture.height;
        // Without an end the count keeps its maximum, meaning "not known yet", until Finish has
        // seen the last picture.
        if (_request.to) _lastPicture = FrameCountTo(*_request.to);
    }

    // Rounds to whole output pictures, at least one: at 30 a second, 1.0 s to 2.5 s gives 45. An
    // end before the start also gives one, which happens when `from` lies past the end of the
    // footage.
    std::int64_t FrameCountTo(double to) const {
        return std::max<std::int64_t>(1, std::llround((to - _from) * GameClipFormat::FramesPerSecond));
    }

    // The order matters: both streams have to exist before the header is written, and the header
    // before the first packet.
    void OpenOutput() {
        AVFormatContext* format = nullptr;
        // The format is named outright, because the ".part" ending would not tell FFmpeg that this
        // is an MP4.
        const int made = avformat_alloc_output_context2(&format, nullptr, "mp4", PartFile().string().c_str());
        if (made < 0 || !format) Fail("the MP4 writer cannot start", made);
        _format.reset(format);
        OpenVideo();
        if (_media.Audio() && KeepsSound(_request.role)) OpenSound();
        // The "file:" prefix keeps a path with a colon in it from being read as a protocol name.
        const std::string name = "file:" + PartFile().string();
        if (const int opened = avio_open(&_format->pb, name.c_str(), AVIO_FLAG_WRITE); opened < 0)
            Fail("the file cannot be written", opened);
        AVDictionary* options = nullptr;
        // Moves the index to the front of the file when the trailer is written, so a player finds
        // it without seeking to the end.
        av_dict_set(&options, "movflags", "+faststart", 0);
        const int written = avformat_write_header(_format.get(), &options);
        // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether or
        // not the header was written.
        av_dict_free(&options);
        if (written < 0) Fail("the file cannot be written", written);
        _packet = MakePacket();
    }

    void OpenVideo() {
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec) Fail("the FFmpeg libraries have no libx264 H.264 encoder");
        _video.reset(avcodec_alloc_context3(codec));
        if (!_video) throw std::bad_alloc();
        _video->width = _picture.width;
        _video->height = _picture.height;
        _video->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one output picture, so a timestamp is simply the picture's number.
        _video->time_base = {1, GameClipFormat::FramesPerSecond};
        _video->framerate = {GameClipFormat::FramesPerSecond, 1};
        _video->gop_size = GameClipFormat::KeyInterval;
        // No picture refers across a key picture, so decoding can start at one without the group
        // before it.
        _video->flags |= AV_CODEC_FLAG_CLOSED_GOP;
        // These four only label the stream. Convert has to produce what they say: BT.709 matrix,
        // limited range.
        _video->colorspace = AVCOL_SPC_BT709;
        _video->color_primaries = AVCOL_PRI_BT709;
        _video->color_trc = AVCOL_TRC_BT709;
        _video->color_range = AVCOL_RANGE_MPEG;
        // MP4 keeps the codec's setup data in its header instead of in the packets. The flag has
        // to be set before the encoder is opened.
        if (_format->oformat->flags & AVFMT_GLOBALHEADER) _video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(_video->priv_data, "preset", "medium", 0);
        av_opt_set(_video->priv_data, "crf", "20", 0);
        av_opt_set(_video->priv_data, "profile", "high", 0);
        // The pictures forced to be key ones (every second) are ones a player can start decoding at.
        av_opt_set(_video->priv_data, "forced-idr", "1", 0);
        if (const int opened = avcodec_open2(_video.get(), codec, nullptr); opened < 0)
            Fail("the H.264 encoder does not open", opened);
        // Made after the encoder is opened, because the setup data copied into the stream exists
        // only from then on.
        _videoStream = NewStream(*_video);
        _frame = MakeFrame();
        _frame->format = AV_PIX_FMT_YUV420P;
        _frame->width = _picture.width;
        _frame->height = _picture.height;
        if (const int got = av_frame_get_buffer(_frame.get(), 0); got < 0)
            Fail("no memory for a picture", got);
        // Holds a scaled picture in stored orientation before it is turned; Convert leaves it
        // alone when the rotation is 0.
        _scaled = MakeFrame();
        _scaled->format = AV_PIX_FMT_YUV420P;
        _scaled->width = _storedWidth;
        _scaled->height = _storedHeight;
        if (const int got = av_frame_get_buffer(_scaled.get(), 0); got < 0)
            Fail("no memory for a picture", got);
    }

    void OpenSound() {
        const AVCodecContext& in = *_media.Audio();
        const AVCodec* codec = avcodec_find_encoder_by_name("aac");
        if (!codec) Fail("the FFmpeg libraries have no AAC encoder");
        _sound.reset(avcodec_alloc_context3(codec));
        if (!_sound) throw std::bad_alloc();
        _sound->sample_fmt = AV_SAMPLE_FMT_FLTP;
        // 44100 Hz is kept to spare a resampling; any other rate becomes 48000. Likewise mono
        // stays mono, and any other layout becomes stereo.
        _sound->sample_rate = in.sample_rate == 44100 ? 44100 : 48000;
        av_channel_layout_default(&_sound->ch_layout, in.ch_layout.nb_channels == 1 ? 1 : 2);
        _sound->bit_rate = kSoundBitRate;
        // One tick is one sample, so _soundPts counts samples.
        _sound->time_base = {1, _sound->sample_rate};
        if (_format->oformat->flags & AVFMT_GLOBALHEADER) _sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (const int opened = avcodec_open2(_sound.get(), codec, nullptr); opened < 0)
            Fail("the AAC encoder does not open", opened);
        _soundStream = NewStream(*_sound);
        // Bridges the block sizes: the resampler yields what it has, while the encoder wants
        // frames of a fixed size. 4096 is only the starting room, as the FIFO grows when written
        // to.
        _fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, _sound->ch_layout.nb_channels, 4096));
        if (!_fifo) throw std::bad_alloc();
        _soundFrame = MakeFrame();
    }

    AVStream* NewStream(const AVCodecContext& codec) {
        AVStream* stream = avformat_new_stream(_format.get(), nullptr);
        if (!stream) throw std::bad_alloc();
        // Only a wish: the muxer may choose another time base when the header is written, which is
        // why Encode rescales timestamps.
        stream->time_base = codec.time_base;
        if (const int copied = avcodec_parameters_from_context(stream->codecpar, &codec); copied < 0)
            Fail("the stream cannot be described", copied);
        return stream;
    }

    // Reads from the start of the file even when `from` is later: pictures before it are decoded
    // and replace one another in _held, and sound before it is dropped by Push.
    void Transcode() {
        PacketPtr packet = MakePacket();
        FramePtr frame = MakeFrame();
        while (!_enough) {
            const int read = av_read_frame(&_media.Format(), packet.get());
            if (read < 0) break;
            if (packet->stream_index == _media.VideoIndex()) {
                // The decoder is emptied after each packet, so it has room for the next one. A
                // packet may yield no picture or several.
                avcodec_send_packet(&_media.Video(), packet.get());
                ReceivePictures(*frame);
            } else if (packet->stream_index == _media.AudioIndex() && _sound) {
                avcodec_send_packet(_media.Audio(), packet.get());
                ReceiveSound(*frame);
            }
            av_packet_unref(packet.get());
        }
        // A null packet makes the decoder give out the pictures it still holds back for
        // reordering.
        avcodec_send_packet(&_media.Video(), nullptr);
        ReceivePictures(*frame);
        if (_sound) {
            avcodec_send_packet(_media.Audio(), nullptr);
            ReceiveSound(*frame);
        }
        // OnPicture fills _held at the first picture, so an empty one means nothing was decoded.
        // Finish relies on this check when it repeats *_held.
        if (!_held) Fail("it holds no picture that can be decoded");
    }

    void ReceivePictures(AVFrame& frame) {
        while (avcodec_receive_frame(&_media.Video(), &frame) == 0) {
            double seconds = _media.VideoSeconds(frame.best_effort_timestamp);
            // A picture without a timestamp is placed one frame after the last: 0.04 s later at 25
            // a second. The floor of 1 avoids dividing by an unknown rate of 0.
            if (std::isnan(seconds)) seconds = _heldSeconds + 1.0 / std::max(1.0, _in.framesPerSecond);
            // Past the stretch kept, reading has stopped: the decoder's last pictures come with gaps
            // where pictures were never sent to it.
            if (!_enough) NoteInterval(seconds);
            OnPicture(frame, seconds);
            av_frame_unref(&frame);
        }
    }

    // Gathers what Report needs for the measured rate and what Finish needs for the end. Steps of
    // zero or backwards are left out of the shortest and longest, but their pictures are counted.
    void NoteInterval(double seconds) {
        if (_in.pictures > 0) {
            const double step = seconds - _lastSourceSeconds;
            if (step > kEpsilon) {
                _shortestStep = std::min(_shortestStep, step);
                _longestStep = std::max(_longestStep, step);
            }
        } else {
            _firstSourceSeconds = seconds;
        }
        _lastSourceSeconds = seconds;
        ++_in.pictures;
    }

    // The picture shown from `seconds` on: the one before it covers every output time until then.
    void OnPicture(AVFrame& frame, double seconds) {
        if (_enough) return;
        // With 60 pictures a second coming in, the picture at 0.033 s finds output 1 not yet due
        // and replaces the one held from 0.017 s, so every other picture is dropped. At 15 a
        // second, the picture at 0.067 s emits the one held from 0 s twice.
        while (_emitted < _lastPicture && OutputSeconds(_emitted) < seconds - kEpsilon) {
            // Before the first picture there is nothing to hold, so a late start is covered with
            // the first picture itself.
            Emit(_held ? *_held : frame);
        }
        if (_request.to && seconds >= *_request.to - kEpsilon) _enough = _emitted >= _lastPicture;
        if (!_held) _held = MakeFrame();
        // av_frame_ref needs an empty target. It shares the pixel buffers rather than copying
        // them, so the held picture stays valid after the caller unreferences its frame.
        av_frame_unref(_held.get());
        av_frame_ref(_held.get(), &frame);
        _heldSeconds = seconds;
        // Clamped because pictures before `from` are reported as well; progress stays at 0 until
        // the stretch begins.
        if (_request.progress) _request.progress(std::max(0.0, seconds - _from), TotalSeconds());
    }

    double OutputSeconds(std::int64_t picture) const {
        return _from + static_cast<double>(picture) / GameClipFormat::FramesPerSecond;
    }

    // Without an end this rests on the length the file states, so it can be 0 when that is unknown
    // or `from` lies past it.
    double TotalSeconds() const {
        if (_request.to) return *_request.to - _from;
        return std::max(0.0, _in.seconds - _from);
    }

    // Writes one output picture. The same source may be passed again and again, so Convert must
    // not change it.
    void Emit(const AVFrame& source) {
        Convert(source);
        _frame->pts = _emitted;
        // A key picture at every second's start: where the loops wrap and the smile is entered.
        _frame->pict_type =
            _emitted % GameClipFormat::KeyInterval == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        Encode(*_video, *_videoStream, _frame.get());
        ++_emitted;
    }

    void Convert(const AVFrame& source) {
        // The clone has its own crop fields but shares the pixels, so cropping does not touch the
        // held picture, which may be emitted again.
        FramePtr cropped(av_frame_clone(&source));
        if (!cropped) throw std::bad_alloc();
        cropped->crop_left = static_cast<std::size_t>(_stored.x);
        cropped->crop_top = static_cast<std::size_t>(_stored.y);
        // Crop fields are margins: with 1920 stored columns, x 240 and width 1440, the right
        // margin is 240. The floor covers a picture smaller than the planned one, as size_t cannot
        // hold a negative margin.
        cropped->crop_right = static_cast<std::size_t>(std::max(0, source.width - _stored.x - _stored.width));
        cropped->crop_bottom =
            static_cast<std::size_t>(std::max(0, source.height - _stored.y - _stored.height));
        // The flag asks for the exact crop. Without it FFmpeg may round the left margin down to
        // keep the data pointers aligned.
        if (const int r = av_frame_apply_cropping(cropped.get(), AV_FRAME_CROP_UNALIGNED); r < 0)
            Fail("a picture cannot be cropped", r);
        // Returns the same context while size and format stay the same, and otherwise frees it and
        // makes a new one. It takes over the old pointer, hence release: get would lead to a
        // double free.
        _scaler.reset(sws_getCachedContext(
            _scaler.release(), cropped->width, cropped->height, static_cast<AVPixelFormat>(cropped->format),
            _storedWidth, _storedHeight, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!_scaler) Fail("its pictures (" + PixelFormatName(cropped->format) + ") cannot be converted");
        // Footage that does not name its matrix is taken as BT.709, the same as the output.
        const int space =
            cropped->colorspace == AVCOL_SPC_UNSPECIFIED ? AVCOL_SPC_BT709 : cropped->colorspace;
        // The source range is 1 for full and 0 for limited; the output is limited, as OpenVideo
        // labels it. Brightness 0 and 1 << 16, which is 1.0 in 16.16 fixed point, leave the
        // picture's look unchanged.
        sws_setColorspaceDetails(_scaler.get(), sws_getCoefficients(space),
                                 cropped->color_range == AVCOL_RANGE_JPEG ? 1 : 0,
                                 sws_getCoefficients(AVCOL_SPC_BT709), 0, 0, 1 << 16, 1 << 16);
        // The encoder may still hold a reference to the buffer of an earlier picture. This gives
        // _frame a new buffer in that case, so that pictures already queued are not overwritten.
        if (const int r = av_frame_make_writable(_frame.get()); r < 0) Fail("no memory for a picture", r);
        AVFrame& target = _in.rotation == 0 ? *_frame : *_scaled;
        sws_scale(_scaler.get(), cropped->data, cropped->linesize, 0, cropped->height, target.data,
                  target.linesize);
        if (_in.rotation == 0) return;
        for (int plane = 0; plane < 3; ++plane) {
            // In yuv420p both chroma planes have half the width and height: 640 x 360 for a 1280 x
            // 720 picture.
            const int shift = plane == 0 ? 0 : 1;
            TurnPlane(_scaled->data[plane], _scaled->linesize[plane], _storedWidth >> shift,
                      _storedHeight >> shift, _frame->data[plane], _frame->linesize[plane], _in.rotation);
        }
    }

    void ReceiveSound(AVFrame& frame) {
        while (avcodec_receive_frame(_media.Audio(), &frame) == 0) {
            AddSound(frame);
            av_frame_unref(&frame);
        }
    }

    void AddSound(const AVFrame& frame) {
        // Set up from the first decoded frame, whose format, rate and layout are what the decoder
        // really delivers.
        if (!_resampler) {
            av_channel_layout_uninit(&_inLayout);
            if (av_channel_layout_copy(&_inLayout, &frame.ch_layout) < 0) throw std::bad_alloc();
            SwrContext* resampler = nullptr;
            const int set = swr_alloc_set_opts2(
                &resampler, &_sound->ch_layout, AV_SAMPLE_FMT_FLTP, _sound->sample_rate, &_inLayout,
                static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
            _resampler.reset(resampler);
            if (set < 0 || swr_init(_resampler.get()) < 0) Fail("its sound cannot be converted", set);
            // Sound before the kept stretch is dropped, a late start is filled with silence.
            const double start = _media.AudioSeconds(frame.best_effort_timestamp);
            // First a signed offset in samples at the output rate. Sound starting at 0.1 s with
            // `from` 0 gives 4800 at 48000 Hz, pushed as silence; starting at 0.5 s with `from`
            // 2.0 gives -72000, so 72000 samples are skipped.
            _soundSkip = static_cast<std::int64_t>(
                std::llround(((std::isnan(start) ? 0 : start) - _from) * _sound->sample_rate));
            if (_soundSkip > 0) PushSilence(_soundSkip);
            _soundSkip = std::max<std::int64_t>(0, -_soundSkip);
        }
        // An upper bound that includes samples the resampler still holds from earlier calls.
        const int room = swr_get_out_samples(_resampler.get(), frame.nb_samples);
        Resample(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples, room);
    }

    // A null `in` with count 0 drains the samples held back by the resampler, as Finish does at
    // the end.
    void Resample(const std::uint8_t** in, int count, int room) {
        if (room <= 0) return;
        std::uint8_t** planes = nullptr;
        const int channels = _sound->ch_layout.nb_channels;
        if (av_samples_alloc_array_and_samples(&planes, nullptr, channels, room, AV_SAMPLE_FMT_FLTP, 0) < 0)
            throw std::bad_alloc();
        const int made = swr_convert(_resampler.get(), planes, room, in, count);
        if (made > 0) Push(planes, made);
        // planes[0] is the one block holding the samples of all channels. It is freed first, since
        // it is reached through the pointer array freed next.
        av_freep(&planes[0]);
        av_freep(&planes);
    }

    void Push(std::uint8_t** planes, int count) {
        // With 1500 samples to skip and blocks of 1024, the first block is dropped whole, leaving
        // 476; the second loses 476 and passes on 548.
        const int skipped = static_cast<int>(std::min<std::int64_t>(_soundSkip, count));
        _soundSkip -= skipped;
        count -= skipped;
        if (count <= 0) return;
        std::vector<void*> from;
        from.reserve(static_cast<std::size_t>(_sound->ch_layout.nb_channels));
        for (int c = 0; c < _sound->ch_layout.nb_channels; ++c)
            from.push_back(planes[c] + static_cast<std::ptrdiff_t>(skipped) * sizeof(float));
        if (av_audio_fifo_write(_fifo.get(), from.data(), count) < count) throw std::bad_alloc();
        EncodeSound(false);
    }

    // Goes straight to the FIFO, past the skip count. Nothing is encoded here; the silence waits
    // for the next EncodeSound.
    void PushSilence(std::int64_t count) {
        const int channels = _sound->ch_layout.nb_channels;
        std::vector<std::vector<float>> silence(static_cast<std::size_t>(channels),
                                                std::vector<float>(static_cast<std::size_t>(count)));
        std::vector<void*> planes;
        planes.reserve(silence.size());
        for (auto& plane : silence) planes.push_back(plane.data());
        if (av_audio_fifo_write(_fifo.get(), planes.data(), static_cast<int>(count)) < count)
            throw std::bad_alloc();
    }

    // Encodes whole frames and leaves a remainder in the FIFO until more sound arrives. Only with
    // `flush` is a shorter last frame sent, after which the encoder must get no more sound.
    void EncodeSound(bool flush) {
        const int size = _sound->frame_size > 0 ? _sound->frame_size : 1024;
        while (true) {
            const std::int64_t limit = SoundLimit() - _soundPts;
            int take = std::min(av_audio_fifo_size(_fifo.get()), size);
            // Cuts the sound where the pictures end. 45 pictures at 48000 Hz allow 72000 samples:
            // 70 frames of 1024, then a last one of 320.
            if (limit < take) take = static_cast<int>(std::max<std::int64_t>(0, limit));
            if (take <= 0 || (take < size && !flush)) return;
            // New buffers for each frame, because the encoder may still refer to the previous
            // ones.
            av_frame_unref(_soundFrame.get());
            _soundFrame->nb_samples = take;
            _soundFrame->format = AV_SAMPLE_FMT_FLTP;
            _soundFrame->sample_rate = _sound->sample_rate;
            av_channel_layout_copy(&_soundFrame->ch_layout, &_sound->ch_layout);
            if (const int got = av_frame_get_buffer(_soundFrame.get(), 0); got < 0)
                Fail("no memory for sound", got);
            av_audio_fifo_read(_fifo.get(), reinterpret_cast<void**>(_soundFrame->data), take);
            _soundFrame->pts = _soundPts;
            _soundPts += take;
            Encode(*_sound, *_soundStream, _soundFrame.get());
        }
    }

    // The sound samples the kept stretch lasts: as long as its pictures, once they are known.
    std::int64_t SoundLimit() const {
        // The "not known yet" mark is passed on as it is, since multiplying it by the sample rate
        // would overflow.
        if (_lastPicture == std::numeric_limits<std::int64_t>::max())
            return std::numeric_limits<std::int64_t>::max();
        // Multiplied before dividing, so that whole samples are not lost to integer division.
        return _lastPicture * _sound->sample_rate / GameClipFormat::FramesPerSecond;
    }

    // A null frame tells the encoder that no more will come, and the loop then collects its last
    // packets. It ends when the encoder has nothing ready or is drained.
    void Encode(AVCodecContext& codec, AVStream& stream, const AVFrame* frame) {
        if (const int sent = avcodec_send_frame(&codec, frame); sent < 0) Fail("encoding failed", sent);
        while (avcodec_receive_packet(&codec, _packet.get()) == 0) {
            // Converts ticks of the encoder to ticks of the stream: picture 30 in units of 1/30 s
            // becomes 90000 in units of 1/90000 s.
            av_packet_rescale_ts(_packet.get(), codec.time_base, stream.time_base);
            _packet->stream_index = stream.index;
            // Takes over the packet's data and leaves the packet empty for the next round. The
            // muxer may hold packets back to put sound and pictures in time order.
            if (const int w = av_interleaved_write_frame(_format.get(), _packet.get()); w < 0)
                Fail("the file cannot be written", w);
        }
    }

    void Finish() {
        if (!_request.to) {
            // The last picture lasts as long as the ones before it on average.
            const double step = _in.pictures > 1 ? (_lastSourceSeconds - _firstSourceSeconds) /
                                                       static_cast<double>(_in.pictures - 1)
                                                 : 1.0 / GameClipFormat::FramesPerSecond;
            double end = _lastSourceSeconds + step;
            // A file that says how long its video lasts knows the last picture's length better.
            const double said = _firstSourceSeconds + _in.seconds;
            // The stated length counts only when it is plausible: after the last picture and less
            // than four steps past the estimate. In the example, 0.4 s is taken and gives 12
            // pictures, while 0.6 s is ignored.
            if (_in.seconds > 0 && said > _lastSourceSeconds && said < end + 4 * step) end = said;
            _lastPicture = FrameCountTo(end);
        }
        while (_emitted < _lastPicture) Emit(*_held);
        // Both encoders must be drained before the trailer, or their last packets would be missing
        // from the file.
        Encode(*_video, *_videoStream, nullptr);
        if (_sound) {
            // No resampler means that no sound frame was decoded; the track then becomes silence
            // for its whole length.
            if (_resampler) Resample(nullptr, 0, swr_get_out_samples(_resampler.get(), 0));
            // Counted after the resampler is drained, so that only samples that truly lack are
            // filled in. 71000 of 72000 samples encoded or queued leaves 1000 of silence, and the
            // track lasts as long as the pictures.
            const std::int64_t missing = SoundLimit() - _soundPts - av_audio_fifo_size(_fifo.get());
            if (missing > 0) PushSilence(missing);
            EncodeSound(true);
            Encode(*_sound, *_soundStream, nullptr);
        }
        if (const int w = av_write_trailer(_format.get()); w < 0) Fail("the file cannot be completed", w);
        // Closed before the rename, so that buffered data is on its way to the file and no open
        // handle blocks the move.
        avio_closep(&_format->pb);
        std::error_code error;
        std::filesystem::rename(PartFile(), _request.out, error);
        if (error) Fail("the finished file cannot be moved to its name: " + error.message());
        // Set last: after a failure in any earlier step the destructor still removes the part
        // file.
        _done = true;
    }

    ImportReport Report() {
        ImportReport report;
        if (_in.pictures > 1) {
            const double span = _lastSourceSeconds - _firstSourceSeconds;
            // The measured mean replaces the rate the file states: 61 pictures spanning 2 s make
            // 30 a second. The count of steps is one less than that of pictures.
            if (span > 0) _in.framesPerSecond = static_cast<double>(_in.pictures - 1) / span;
            // The 20% margin lets timestamp rounding pass: steps of 0.033 and 0.034 s are steady,
            // 0.033 and 0.050 s are variable.
            _in.variableRate = _longestStep > _shortestStep * 1.2;
        }
        // Read only as far as the stretch kept: the file says how many pictures it holds.
        if (_enough && _media.Info().frameCount > _in.pictures) _in.pictures = _media.Info().frameCount;
        report.in = _in;
        ClipFacts& out = report.out;
        out.width = _picture.width;
        out.height = _picture.height;
        out.codec = "h264";
        out.pixelFormat = "yuv420p";
        out.framesPerSecond = GameClipFormat::FramesPerSecond;
        out.pictures = _emitted;
        out.seconds = static_cast<double>(_emitted) / GameClipFormat::FramesPerSecond;
        if (_sound)
            out.sound = "aac, " + std::to_string(_sound->sample_rate) + " Hz, " +
                        std::to_string(_sound->ch_layout.nb_channels) + " channel" +
                        (_sound->ch_layout.nb_channels == 1 ? "" : "s");
        report.changes = Changes(report.in, out);
        return report;
    }

    // Describes the differences between source and result. The crop, the stretch and the HDR note
    // come from members, so it belongs after Finish.
    std::vector<std::string> Changes(const ClipFacts& in, const ClipFacts& out) const {
        std::vector<std::string> changes;
        if (in.rotation != 0)
            changes.push_back("turned upright (" + std::to_string(in.rotation) +
                              " degrees clockwise, as its display matrix asked), the matrix dropped");
        // The crop is in upright coordinates, as are the source's sides, so the two compare
        // directly even for turned footage.
        const Rect& crop = _picture.crop;
        if (crop.width != in.width || crop.height != in.height)
            changes.push_back("cropped to the middle " + SizeText(crop.width, crop.height) + " of " +
                              SizeText(in.width, in.height) +
                              (_request.role == ClipRole::Preview ? " (even sides)"
                                                                  : " (the portrait screen's proportions)"));
        if (out.width != crop.width || out.height != crop.height)
            changes.push_back("scaled from " + SizeText(crop.width, crop.height) + " to " +
                              SizeText(out.width, out.height));
        // The tolerance keeps 29.97 against 30 from being reported, while 25 is.
        if (in.variableRate || std::abs(in.framesPerSecond - out.framesPerSecond) > 0.05)
            changes.push_back(std::string("from ") + (in.variableRate ? "a variable " : "") +
                              Number(in.framesPerSecond, 2) + " pictures a second to a steady " +
                              Number(out.framesPerSecond, 0));
        if (in.codec != out.codec || in.pixelFormat != out.pixelFormat)
            changes.push_back("re-encoded from " + in.codec + " " + in.pixelFormat + " (" +
                              std::to_string(in.bitDepth) + "-bit) to h264 yuv420p (8-bit)");
        else
            changes.push_back("re-encoded as h264 yuv420p");
        if (_hdr)
            changes.push_back(
                "its HDR colours (HLG or PQ) are taken as they are, not tone-mapped: they look "
                "flatter than on the phone; film with HDR off for the game");
        changes.push_back("a key picture every second (" + std::to_string(GameClipFormat::KeyInterval) +
                          " pictures), so the clip loops and is entered at 1.0 s without waiting");
        // Tests whether a bound was given, so even an explicit `from` of 0 is reported. The end
        // comes from the pictures written, and so shows the rounding to whole pictures.
        if (_request.from || _request.to)
            changes.push_back("kept " + Number(_from, 3) + " s to " + Number(_from + out.seconds, 3) +
                              " s of the footage");
        if (!in.sound.empty() && out.sound.empty())
            changes.push_back("sound dropped: the game plays a clip of the role " +
                              std::string(ClipRoleName(_request.role)) +
                              " without its own (it loops, or lies over another clip)");
        else if (!in.sound.empty())
            changes.push_back("sound kept, as " + out.sound);
        return changes;
    }

    const ImportRequest& _request;
    MediaFile _media;
    ClipFacts _in;
    PicturePlan _picture;
    // The crop in the coordinates of the stored, unturned picture.
    Rect _stored;
    int _storedWidth = 0;
    int _storedHeight = 0;
    double _from = 0;
    // How many pictures the output is to have. The maximum means not known yet; SoundLimit tests
    // for exactly this value.
    std::int64_t _lastPicture = std::numeric_limits<std::int64_t>::max();
    // Pictures written so far, and so also the number and timestamp of the next one.
    std::int64_t _emitted = 0;
    // Set once a picture at or past the requested end has come in and the whole output is emitted;
    // it stops the reading. Without an end it stays false.
    bool _enough = false;
    bool _done = false;
    bool _hdr = false;
    // The latest decoded picture, shown until the next one is due; null until the first.
    FramePtr _held;
    double _heldSeconds = 0;
    double _firstSourceSeconds = 0;
    double _lastSourceSeconds = 0;
    // Starts at the maximum so that the first step replaces it.
    double _shortestStep = std::numeric_limits<double>::max();
    double _longestStep = 0;

    FormatContextPtr _format;
    CodecContextPtr _video;
    CodecContextPtr _sound;
    AVStream* _videoStream = nullptr;
    AVStream* _soundStream = nullptr;
    PacketPtr _packet;
    FramePtr _frame;
    FramePtr _scaled;
    SwsContextPtr _scaler;
    SwrContextPtr _resampler;
    FifoPtr _fifo;
    FramePtr _soundFrame;
    // Samples handed to the encoder so far, and the timestamp of the next sound frame.
    std::int64_t _soundPts = 0;
    // Samples still to be dropped at the front, before the kept stretch begins.
    std::int64_t _soundSkip = 0;
    // Owned by hand, as a layout can hold allocated memory; the destructor releases it.
    AVChannelLayout _inLayout{};
};

}  // namespace

ImportReport ImportClip(const ImportRequest& request) {
    std::error_code error;
    // Compares the files themselves, so another spelling of the path or a link is caught too. The
    // error code form returns false when the output does not exist yet, where the other form would
    // throw.
    if (std::filesystem::equivalent(request.in, request.out, error))
        throw std::runtime_error("cannot make " + Quoted(request.out) + " from itself: name another file");
    try {
        Importer importer(request);
        return importer.Run();
    } catch (const MediaOpenError& e) {
        // Gives a failure to open the same exception type that Fail throws, with its text
        // unchanged.
        throw std::runtime_error(e.what());
    }
}

}  // namespace engine
