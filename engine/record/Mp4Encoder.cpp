/*
 * Turns RGBA pictures and PCM sound into H.264 and AAC and writes each encoded packet to two MP4
 * files: a fragmented journal under the recording's own name and a `.part` file beside it. The
 * constructor checks the settings, then opens encoders, streams and files. Pictures pass through a
 * scaler into one reused frame; sound passes through a converter and a queue that cuts it into
 * encoder-sized frames. Both paths end in Encode, which stamps, rescales and writes the packets.
 * Finish drains the encoders, completes both files and renames `.part` over the journal; the
 * destructor calls it when nobody else has.
 */
#include "engine/record/Mp4Encoder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
}

#include "engine/media/FfmpegError.h"

namespace engine {

namespace {

// Fine enough for any frame time a run has; the usual one for MP4 video.
constexpr AVRational kVideoTimeBase{1, 90000};
// Bits per second for the whole AAC stream, whatever its channel count.
constexpr std::int64_t kSoundBitRate = 160000;
constexpr int kMinSide = 16;

std::string FileText(const RecordSettings& settings) {
    return "'" + settings.file.string() + "'";
}

}  // namespace

void Mp4Encoder::FifoDeleter::operator()(AVAudioFifo* fifo) const {
    av_audio_fifo_free(fifo);
}

Mp4Encoder::Mp4Encoder(RecordSettings settings) : _settings(std::move(settings)) {
    // Sides must be even because 4:2:0 video keeps one colour sample for each 2x2 block of pixels:
    // 1280x720 passes, 1281x720 does not.
    const auto badSide = [](int side) { return side < kMinSide || side > MaxSide || side % 2 != 0; };
    if (badSide(_settings.width) || badSide(_settings.height))
        throw std::runtime_error("cannot record " + FileText(_settings) + ": the picture size " +
                                 std::to_string(_settings.width) + "x" + std::to_string(_settings.height) +
                                 " needs even sides of " + std::to_string(kMinSide) + " to " +
                                 std::to_string(MaxSide) + " pixels");
    // Two sides that each pass the check above can still make too large a picture. The product is
    // taken in 64 bits so it cannot overflow an int before it is compared.
    if (std::int64_t{_settings.width} * _settings.height > RecordSettings::MaxPixels)
        throw std::runtime_error("cannot record " + FileText(_settings) + ": the picture size " +
                                 std::to_string(_settings.width) + "x" + std::to_string(_settings.height) +
                                 " has more than the " + std::to_string(RecordSettings::MaxPixels) +
                                 " pixels of 3840x2160, and the encoder's memory grows with them");
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // along with zero, negative and infinite rates.
    if (!(_settings.framesPerSecond > 0 && _settings.framesPerSecond <= 1000))
        throw std::runtime_error("cannot record " + FileText(_settings) + ": the frame rate " +
                                 std::to_string(_settings.framesPerSecond) + " is not 0 to 1000 a second");
    // The encoders would print their own statistics to stderr; failures are thrown with the file's name.
    if (av_log_get_level() > AV_LOG_FATAL) av_log_set_level(AV_LOG_FATAL);
    // Two packets, because Encode hands every encoded packet to two writers and each write empties
    // the one it is given.
    _packet = MakePacket();
    _journalPacket = MakePacket();
    // Each writer is made with the name of the file it writes: the index moved to the front at the end is
    // read back from that name.
    AVFormatContext* format = nullptr;
    const int made = avformat_alloc_output_context2(&format, nullptr, "mp4", PartFile().string().c_str());
    if (made < 0 || !format) Fail("the MP4 writer cannot start", made);
    _format.reset(format);
    AVFormatContext* journal = nullptr;
    const int journalMade =
        avformat_alloc_output_context2(&journal, nullptr, "mp4", _settings.file.string().c_str());
    if (journalMade < 0 || !journal) Fail("the MP4 writer cannot start", journalMade);
    _journal.reset(journal);
    // The order matters: the encoders read the flags of the `.part` writer made above, the
    // journal's streams are copied from the streams the encoders describe, and OpenFile writes
    // headers that must already list every stream.
    OpenVideo();
    if (_settings.withSound) OpenSound();
    OpenJournalStreams();
    OpenFile();
}

// Gives the journal the same streams as the `.part` file without a second encoder. Without sound
// there is no sound stream and that turn is skipped.
void Mp4Encoder::OpenJournalStreams() {
    for (AVStream* stream : {_videoStream, _soundStream}) {
        if (stream == nullptr) continue;
        AVStream* copy = avformat_new_stream(_journal.get(), nullptr);
        if (!copy) throw std::bad_alloc();
        // Only a wish: writing the header may replace a stream's time base, so Encode reads it
        // from the stream for each packet.
        copy->time_base = stream->time_base;
        if (const int copied = avcodec_parameters_copy(copy->codecpar, stream->codecpar); copied < 0)
            Fail("the journal's stream cannot be described", copied);
        (stream == _videoStream ? _journalVideo : _journalSound) = copy;
    }
}

// Appends to the whole name, so "run.mp4" becomes "run.mp4.part" in the same folder, where a
// rename can replace the journal in one step. The new ending no longer says MP4, which is why the
// constructor names the format itself.
std::filesystem::path Mp4Encoder::PartFile() const {
    std::filesystem::path part = _settings.file;
    part += ".part";
    return part;
}

// An exception must not leave a destructor, so a failure here is silent; call Finish first to
// learn of it. Finish clears each file pointer it closes, so the closes below act only when it
// stopped early.
Mp4Encoder::~Mp4Encoder() {
    try {
        Finish();
    } catch (...) {  // NOLINT(bugprone-empty-catch): whoever wanted to know called Finish
    }
    // avformat_close_input is for inputs: an output's file is closed here.
    if (_format && _format->pb) avio_closep(&_format->pb);
    if (_journal && _journal->pb) avio_closep(&_journal->pb);
}

// Always throws. FFmpeg's own text is added only for a negative code; callers with no FFmpeg error
// to report pass 0.
void Mp4Encoder::Fail(const std::string& what, int code) const {
    std::string text = "cannot record " + FileText(_settings) + ": " + what;
    if (code < 0) text += ": " + FfmpegErrorText(code);
    throw std::runtime_error(text);
}

void Mp4Encoder::OpenVideo() {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) Fail("the FFmpeg libraries have no libx264 H.264 encoder", 0);
    _video.reset(avcodec_alloc_context3(codec));
    if (!_video) throw std::bad_alloc();
    _video->width = _settings.width;
    _video->height = _settings.height;
    _video->pix_fmt = AV_PIX_FMT_YUV420P;
    _video->time_base = kVideoTimeBase;
    // The nearest fraction with terms up to 100000, so 59.94 becomes 2997/50. It describes the
    // nominal rate; the real times come from each picture's timestamp.
    _video->framerate = av_d2q(_settings.framesPerSecond, 100000);
    // A key picture every two seconds, so a player can seek.
    _video->gop_size = std::max(1, static_cast<int>(std::lround(_settings.framesPerSecond * 2)));
    // These only label the stream. The conversion in AddPicture has to produce the same colours,
    // so change both together.
    _video->colorspace = AVCOL_SPC_BT709;
    _video->color_primaries = AVCOL_PRI_BT709;
    _video->color_trc = AVCOL_TRC_BT709;
    _video->color_range = AVCOL_RANGE_MPEG;
    // MP4 keeps the codec's parameter sets in the file header instead of repeating them in the
    // stream. This flag and the options below must be set before avcodec_open2 to have effect.
    if (_format->oformat->flags & AVFMT_GLOBALHEADER) _video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(_video->priv_data, "preset", _settings.preset, 0);
    av_opt_set(_video->priv_data, "crf", std::to_string(_settings.quality).c_str(), 0);
    if (const int opened = avcodec_open2(_video.get(), codec, nullptr); opened < 0)
        Fail("the H.264 encoder does not open", opened);
    _videoStream = avformat_new_stream(_format.get(), nullptr);
    if (!_videoStream) throw std::bad_alloc();
    _videoStream->time_base = kVideoTimeBase;
    // Must follow avcodec_open2, which fills in the header data that is copied here.
    if (const int copied = avcodec_parameters_from_context(_videoStream->codecpar, _video.get()); copied < 0)
        Fail("the H.264 stream cannot be described", copied);

    // One frame serves all pictures. Its format and size have to be set before
    // av_frame_get_buffer, which works out the planes from them.
    _picture = MakeFrame();
    _picture->format = AV_PIX_FMT_YUV420P;
    _picture->width = _settings.width;
    _picture->height = _settings.height;
    if (const int got = av_frame_get_buffer(_picture.get(), 0); got < 0) Fail("no memory for a picture", got);
}

void Mp4Encoder::OpenSound() {
    const PcmFormat& in = _settings.sound;
    if (in.frequency < 8000 || in.frequency > 96000 || in.channels < 1 || in.channels > 8)
        Fail("the sound format (" + std::to_string(in.frequency) + " Hz, " + std::to_string(in.channels) +
                 " channels) cannot be stored as AAC",
             0);
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec) Fail("the FFmpeg libraries have no AAC encoder", 0);
    _sound.reset(avcodec_alloc_context3(codec));
    if (!_sound) throw std::bad_alloc();
    _sound->sample_fmt = AV_SAMPLE_FMT_FLTP;
    _sound->sample_rate = in.frequency;
    av_channel_layout_default(&_sound->ch_layout, in.channels);
    _sound->bit_rate = kSoundBitRate;
    // One tick is one sample frame, so sound timestamps are plain sample counts.
    _sound->time_base = {1, in.frequency};
    if (_format->oformat->flags & AVFMT_GLOBALHEADER) _sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int opened = avcodec_open2(_sound.get(), codec, nullptr); opened < 0)
        Fail("the AAC encoder does not open", opened);
    _soundStream = avformat_new_stream(_format.get(), nullptr);
    if (!_soundStream) throw std::bad_alloc();
    _soundStream->time_base = _sound->time_base;
    if (const int copied = avcodec_parameters_from_context(_soundStream->codecpar, _sound.get()); copied < 0)
        Fail("the AAC stream cannot be described", copied);

    // Rate and channel layout are the same on both sides. Only the sample form changes, from
    // interleaved 16-bit or float to the planar float the encoder takes.
    SwrContext* resampler = nullptr;
    const int set = swr_alloc_set_opts2(
        &resampler, &_sound->ch_layout, AV_SAMPLE_FMT_FLTP, in.frequency, &_sound->ch_layout,
        in.floatSamples ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16, in.frequency, 0, nullptr);
    _resampler.reset(resampler);
    if (set < 0) Fail("the sound converter cannot start", set);
    if (const int started = swr_init(_resampler.get()); started < 0)
        Fail("the sound converter cannot start", started);
    // The size is only a start: av_audio_fifo_write enlarges the queue when a larger block
    // arrives.
    _fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, in.channels, std::max(_sound->frame_size, 1024)));
    if (!_fifo) throw std::bad_alloc();
    _soundFrame = MakeFrame();
}

void Mp4Encoder::OpenFile() {
    // Two files are written side by side. At the recording's own name, a journal in fragments of about a
    // second, each with its index, which a run killed mid-recording (SIGKILL, a closed terminal) leaves
    // playable up to about its last second. Beside it, `.part`: the file as it is meant to be, its index
    // first and its sound and pictures trimmed to the frame, which a clean finish renames over the journal.
    const auto open = [this](AVFormatContext& format, const std::filesystem::path& file, bool fragmented) {
        // The file protocol, so that a name such as "pipe:1" is never taken for another kind of output.
        const std::string name = "file:" + file.string();
        if (const int opened = avio_open(&format.pb, name.c_str(), AVIO_FLAG_WRITE); opened < 0)
            Fail("the file cannot be written", opened);
        AVDictionary* options = nullptr;
        if (fragmented) {
            // The header goes out first with no samples in it, and a new fragment starts at a key
            // picture or after `frag_duration`, whichever comes first. With key pictures two
            // seconds apart, the duration normally decides.
            av_dict_set(&options, "movflags", "+frag_keyframe+empty_moov+default_base_moof", 0);
            av_dict_set(&options, "frag_duration", "1000000", 0);  // microseconds
            format.flush_packets = 1;  // each fragment reaches the disk as it is made
        } else {
            av_dict_set(&options, "movflags", "+faststart", 0);
        }
        // Takes the options it knows out of the dictionary and leaves the rest in it, so the
        // dictionary is freed on success and failure alike.
        const int written = avformat_write_header(&format, &options);
        av_dict_free(&options);
        if (written < 0) {
            avio_closep(&format.pb);
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
            Fail("the file's header cannot be written", written);
        }
    };
    open(*_journal, _settings.file, true);
    try {
        open(*_format, PartFile(), false);
    } catch (...) {
        // The journal was already opened and given a header, so it is closed and removed here; a
        // recording that never began leaves no empty file behind.
        avio_closep(&_journal->pb);
        std::error_code ignored;
        std::filesystem::remove(_settings.file, ignored);
        throw;
    }
    _headerWritten = true;
}

void Mp4Encoder::AddPicture(const std::uint8_t* rgba, int width, int height, int pitch, double seconds,
                            double duration) {
    if (_finished)
        throw std::logic_error("a picture was added to the finished recording " + FileText(_settings));
    // Each pixel is 4 bytes, so a row of 1280 needs a pitch of at least 5120; a larger pitch means
    // padding at the row's end.
    if (width <= 0 || height <= 0 || pitch < width * 4)
        throw std::invalid_argument("a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                                    " pixels cannot be recorded");
    // The source size may change during a recording, and the scaler is rebuilt only then. The
    // output size stays that of the settings.
    if (!_scaler || width != _scalerWidth || height != _scalerHeight) {
        _scaler.reset(sws_getContext(width, height, AV_PIX_FMT_RGBA, _settings.width, _settings.height,
                                     AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!_scaler) Fail("swscale cannot convert the pictures", 0);
        // BT.709 in video range, as the stream says: players take HD pictures to be in it.
        sws_setColorspaceDetails(_scaler.get(), sws_getCoefficients(SWS_CS_DEFAULT), 1,
                                 sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
        _scalerWidth = width;
        _scalerHeight = height;
    }
    // The encoder may still hold the previous picture's buffer; this swaps in a fresh one in that
    // case, so the scaler does not draw over a picture not yet encoded.
    if (const int writable = av_frame_make_writable(_picture.get()); writable < 0)
        Fail("no memory for a picture", writable);
    const int sourcePitch[1] = {pitch};
    const std::uint8_t* const source[1] = {rgba};
    sws_scale(_scaler.get(), source, sourcePitch, 0, height, _picture->data, _picture->linesize);

    std::int64_t pts = std::llround(seconds * kVideoTimeBase.den);
    // Timestamps must strictly rise. Two pictures both given at 0.5 seconds get 45000 and 45001,
    // and one given an earlier time is placed one tick after the last.
    pts = std::max(pts, _lastPts + 1);
    _lastPts = pts;
    _picture->pts = pts;
    // The encoder may return pictures later and in another order, so the duration waits under its
    // timestamp, which the step above made unique, until Encode meets the packet. At 60 pictures a
    // second it is 1500 ticks.
    _durations[pts] = std::max<std::int64_t>(1, std::llround(duration * kVideoTimeBase.den));
    Encode(*_video, *_videoStream, _picture.get());
    ++_pictures;
}

void Mp4Encoder::AddSound(const std::uint8_t* pcm, std::size_t bytes) {
    if (!_sound) return;
    if (_finished) throw std::logic_error("sound was added to the finished recording " + FileText(_settings));
    // Only whole sample frames count: at 4 bytes a frame, 4098 bytes give 1024 frames and the last
    // 2 bytes are dropped.
    const int frames = static_cast<int>(bytes / static_cast<std::size_t>(_settings.sound.BytesPerFrame()));
    if (frames <= 0) return;
    _soundFrame->nb_samples = frames;
    _soundFrame->format = AV_SAMPLE_FMT_FLTP;
    if (const int copied = av_channel_layout_copy(&_soundFrame->ch_layout, &_sound->ch_layout); copied < 0)
        Fail("no memory for sound", copied);
    if (const int got = av_frame_get_buffer(_soundFrame.get(), 0); got < 0) Fail("no memory for sound", got);
    const std::uint8_t* input[1] = {pcm};
    const int converted = swr_convert(_resampler.get(), _soundFrame->data, frames, input, frames);
    if (converted < 0) Fail("the sound cannot be converted", converted);
    const int queued =
        av_audio_fifo_write(_fifo.get(), reinterpret_cast<void**>(_soundFrame->data), converted);
    // The samples are now in the queue. EncodeSound reuses this same frame and allocates new
    // buffers for it, so the old ones must go first.
    av_frame_unref(_soundFrame.get());
    if (queued < converted) Fail("no memory for sound", queued);
    EncodeSound(false);
}

// Sends full frames and keeps the rest queued, as only the last AAC frame may be short. With a
// frame size of 1024 and 2500 samples queued, two frames go out and 452 samples wait; `flush`
// sends those too.
void Mp4Encoder::EncodeSound(bool flush) {
    const int frameSize = _sound->frame_size > 0 ? _sound->frame_size : 1024;
    while (av_audio_fifo_size(_fifo.get()) >= frameSize || (flush && av_audio_fifo_size(_fifo.get()) > 0)) {
        const int frames = std::min(frameSize, av_audio_fifo_size(_fifo.get()));
        _soundFrame->nb_samples = frames;
        _soundFrame->format = AV_SAMPLE_FMT_FLTP;
        _soundFrame->sample_rate = _sound->sample_rate;
        if (const int copied = av_channel_layout_copy(&_soundFrame->ch_layout, &_sound->ch_layout);
            copied < 0)
            Fail("no memory for sound", copied);
        if (const int got = av_frame_get_buffer(_soundFrame.get(), 0); got < 0)
            Fail("no memory for sound", got);
        av_audio_fifo_read(_fifo.get(), reinterpret_cast<void**>(_soundFrame->data), frames);
        // Sound time is a running sample count, not a clock, so a pause between AddSound calls
        // leaves no gap. Silence has to be passed in to keep later sound in step with the
        // pictures.
        _soundFrame->pts = _soundPts;
        _soundPts += frames;
        Encode(*_sound, *_soundStream, _soundFrame.get());
        av_frame_unref(_soundFrame.get());
        _soundFrames += frames;
    }
}

// One frame in may give no packet, one or several, so the loop reads until the encoder wants more
// input (EAGAIN) or is drained (EOF). A null `frame` starts the draining, after which the encoder
// takes no more frames.
void Mp4Encoder::Encode(AVCodecContext& codec, AVStream& stream, const AVFrame* frame) {
    if (const int sent = avcodec_send_frame(&codec, frame); sent < 0)
        Fail("the encoder refuses a frame", sent);
    while (true) {
        const int received = avcodec_receive_packet(&codec, _packet.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
        if (received < 0) Fail("the encoder fails", received);
        if (&codec == _video.get()) {
            // Done before the packet is shared and rescaled, so both files get the duration and it
            // is converted from the codec's time base with the timestamps.
            if (auto found = _durations.find(_packet->pts); found != _durations.end()) {
                _packet->duration = found->second;
                _durations.erase(found);
            }
        }
        AVStream& journal = *(&stream == _videoStream ? _journalVideo : _journalSound);
        // The second reference has to be taken before the first write, which leaves `_packet`
        // blank. Each copy is then rescaled on its own, since the two writers may have chosen
        // different time bases.
        if (const int copied = av_packet_ref(_journalPacket.get(), _packet.get()); copied < 0)
            Fail("no memory for a packet", copied);
        av_packet_rescale_ts(_journalPacket.get(), codec.time_base, journal.time_base);
        _journalPacket->stream_index = journal.index;
        av_packet_rescale_ts(_packet.get(), codec.time_base, stream.time_base);
        _packet->stream_index = stream.index;
        // Each write takes the packet's data, leaving it blank for the next one.
        if (const int written = av_interleaved_write_frame(_format.get(), _packet.get()); written < 0)
            Fail("the file cannot be written", written);
        if (const int written = av_interleaved_write_frame(_journal.get(), _journalPacket.get()); written < 0)
            Fail("the file cannot be written", written);
    }
}

void Mp4Encoder::Finish() {
    if (_finished || !_headerWritten) return;
    // Set before the work, so that when a step below throws, the destructor's call returns at once
    // instead of draining the encoders a second time.
    _finished = true;
    Encode(*_video, *_videoStream, nullptr);
    if (_sound) {
        // The short remainder must reach the encoder before the null frame that ends its input.
        EncodeSound(true);
        Encode(*_sound, *_soundStream, nullptr);
    }
    if (const int written = av_write_trailer(_format.get()); written < 0)
        Fail("the file's index cannot be written", written);
    // Buffered data may fail to reach the disk only now, so the close is checked before this file
    // may replace the journal.
    if (const int closed = avio_closep(&_format->pb); closed < 0) Fail("the file cannot be closed", closed);
    // The journal is made whole as well, in case the rename below fails.
    av_write_trailer(_journal.get());
    avio_closep(&_journal->pb);
    std::error_code error;
    // Replaces the journal under the recording's name. If it fails, the completed journal keeps
    // that name and the `.part` file stays beside it.
    std::filesystem::rename(PartFile(), _settings.file, error);
    if (error) Fail("the finished file cannot take the recording's name: " + error.message(), 0);
}

}  // namespace engine
