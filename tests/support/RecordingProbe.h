/*
 * Opens a media file through FFmpeg and turns it back into plain values that tests can compare.
 * The constructor opens the container and gathers its stream information; after that the streams
 * can be listed without decoding, or the video or sound decoded in full. Both decoding calls go
 * through one shared loop, which rewinds the file, feeds it the packets of one stream and hands
 * each decoded frame to a callback. They share the reader's single read position, so they may
 * follow one another in any order but must not overlap. A separate function scores how far apart
 * two pictures are.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/media/FfmpegHandles.h"

// Reads a recording back with FFmpeg's own probe and decoders, for the recording tests.
namespace engine::test {

// Fields that don't apply to a stream's kind stay zero, such as the sample rate of a video stream.
struct ProbedStream {
    std::string codec;  // "h264", "aac"
    int width = 0;
    int height = 0;
    int sampleRate = 0;
    int channels = 0;
};

struct ProbedRecording {
    std::vector<ProbedStream> streams;
    double seconds = 0;  // the container's duration
    // Gives the first match, or null. The pointer leads into `streams`, so it holds only while
    // that vector lives unchanged.
    ProbedStream* Find(const std::string& codec) {
        for (ProbedStream& s : streams)
            if (s.codec == codec) return &s;
        return nullptr;
    }
};

// Row y starts at byte y * pitch, not y * width * 4, and `rgba` runs one row past the picture.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    int pitch = 0;  // swscale writes whole SIMD blocks: rows are padded
    std::vector<std::uint8_t> rgba;
    double seconds = 0;
};

class RecordingReader {
public:
    explicit RecordingReader(const std::filesystem::path& file) {
        AVFormatContext* raw = nullptr;
        if (avformat_open_input(&raw, file.string().c_str(), nullptr, nullptr) < 0)
            throw std::runtime_error("cannot open " + file.string());
        _format.reset(raw);
        if (avformat_find_stream_info(_format.get(), nullptr) < 0)
            throw std::runtime_error("no stream info in " + file.string());
    }

    ProbedRecording Probe() const {
        ProbedRecording probed;
        // The container counts its duration in units of 1/AV_TIME_BASE second: 1,500,000 becomes
        // 1.5.
        probed.seconds = static_cast<double>(_format->duration) / AV_TIME_BASE;
        for (unsigned i = 0; i < _format->nb_streams; ++i) {
            const AVCodecParameters& p = *_format->streams[i]->codecpar;
            probed.streams.push_back(
                {avcodec_get_name(p.codec_id), p.width, p.height, p.sample_rate, p.ch_layout.nb_channels});
        }
        return probed;
    }

    // Every picture of the video stream, decoded to RGBA (BT.709 video range, as recorded).
    std::vector<DecodedPicture> Pictures() {
        std::vector<DecodedPicture> pictures;
        Decode(AVMEDIA_TYPE_VIDEO, [&](const AVFrame& frame, const AVStream& stream) {
            // The pitch is the row's bytes rounded up to a multiple of 64: a width of 540 needs
            // 2160 bytes and gets 2176.
            DecodedPicture picture{frame.width, frame.height, (frame.width * 4 + 63) / 64 * 64, {}, 0};
            picture.seconds = static_cast<double>(frame.best_effort_timestamp) * av_q2d(stream.time_base);
            picture.rgba.resize(static_cast<std::size_t>(picture.pitch) *
                                static_cast<std::size_t>(frame.height + 1));
            SwsContextPtr sws(sws_getContext(
                frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                frame.height, AV_PIX_FMT_RGBA, SWS_BICUBIC, nullptr, nullptr, nullptr));
            // Without this call swscale would convert with its default BT.601 coefficients and
            // shift the colours. The 0 and 1 mark video range in and full range out; 1 << 16 is a
            // contrast and saturation of 1.0 in fixed point.
            sws_setColorspaceDetails(sws.get(), sws_getCoefficients(SWS_CS_ITU709), 0,
                                     sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
            std::uint8_t* out[1] = {picture.rgba.data()};
            const int pitch[1] = {picture.pitch};
            sws_scale(sws.get(), frame.data, frame.linesize, 0, frame.height, out, pitch);
            pictures.push_back(std::move(picture));
        });
        return pictures;
    }

    // The sound as mono float samples (channels averaged), its rate and the time of its first sample.
    std::vector<float> Sound(int& sampleRate, double& start) {
        std::vector<float> mono;
        Decode(AVMEDIA_TYPE_AUDIO, [&](const AVFrame& frame, const AVStream& stream) {
            // Only the first frame sets `start`; with no frames, both output arguments keep the
            // caller's values.
            if (mono.empty())
                start = static_cast<double>(frame.best_effort_timestamp) * av_q2d(stream.time_base);
            sampleRate = frame.sample_rate;
            const int channels = frame.ch_layout.nb_channels;
            for (int i = 0; i < frame.nb_samples; ++i) {
                float sum = 0;
                // Expects planar float samples, one plane per channel, as FFmpeg's own AAC decoder
                // delivers. Left 0.5 and right 0.1 average to 0.3.
                for (int c = 0; c < channels; ++c)
                    sum += reinterpret_cast<const float*>(frame.extended_data[c])[i];
                mono.push_back(sum / static_cast<float>(channels));
            }
        });
        return mono;
    }

private:
    template <typename F>
    void Decode(AVMediaType type, F&& each) {
        const int index = av_find_best_stream(_format.get(), type, -1, -1, nullptr, 0);
        if (index < 0) throw std::runtime_error("no such stream");
        // An earlier call leaves the file read to its end, so each decode starts by going back to
        // the beginning.
        av_seek_frame(_format.get(), -1, 0, AVSEEK_FLAG_BACKWARD);
        const AVStream& stream = *_format->streams[index];
        const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
        CodecContextPtr context(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(context.get(), stream.codecpar);
        context->pkt_timebase = stream.time_base;
        if (avcodec_open2(context.get(), codec, nullptr) < 0) throw std::runtime_error("no decoder");
        PacketPtr packet = MakePacket();
        FramePtr frame = MakeFrame();
        // One packet may yield no frame or several, so this takes frames until the decoder has
        // none ready. The frame is reused, so the callback must copy what it keeps.
        auto drain = [&] {
            while (avcodec_receive_frame(context.get(), frame.get()) == 0) {
                each(*frame, stream);
                av_frame_unref(frame.get());
            }
        };
        while (av_read_frame(_format.get(), packet.get()) >= 0) {
            if (packet->stream_index == index) {
                avcodec_send_packet(context.get(), packet.get());
                drain();
            }
            // Packets of the other streams hold buffers too, so the release sits outside the test.
            av_packet_unref(packet.get());
        }
        // A null packet tells the decoder that the input has ended; without it, the frames it
        // still holds back for reordering would be lost.
        avcodec_send_packet(context.get(), nullptr);
        drain();
    }

    FormatContextPtr _format;
};

// Mean absolute difference of the colour channels of two RGBA pictures of one size, 0 to 255.
inline double MeanDifference(const std::uint8_t* a, const std::uint8_t* b, int width, int height, int pitchA,
                             int pitchB) {
    // Alpha is left out, and each picture is walked with its own pitch so that padding never
    // counts. A single pixel off by 30 in red alone scores 30 / 3 = 10. Both dimensions must be
    // above zero, as the sum is divided by their product.
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(static_cast<int>(a[y * pitchA + x * 4 + c]) -
                                static_cast<int>(b[y * pitchB + x * 4 + c]));
    return sum / (static_cast<double>(width) * height * 3);
}

}  // namespace engine::test
