/*
 * Converts decoded frames to the output's PCM with libswresample. Convert first calls Configure,
 * which keeps the current context while the input format, rate and layout stay the same and builds
 * a new one when they change or the context was dropped. The context carries samples over from one
 * frame to the next, so frames must arrive in playing order, with a Reset where the sound jumps.
 */
#include "engine/media/AudioResampler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/media/FfmpegError.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace engine {

AudioResampler::~AudioResampler() {
    av_channel_layout_uninit(&_inLayout);
}

void AudioResampler::SetSpeed(float speed) {
    // Far outside this range the sound says nothing useful; the rate maths stays sane.
    _speed = std::clamp(speed, 0.1f, 10.0f);
    // The speed is built into the context's input rate, so a new speed needs a new context.
    Reset();
}

void AudioResampler::Reset() {
    _context.reset();
    _inFormat = -1;
}

void AudioResampler::Configure(const AVFrame& frame) {
    AVChannelLayout layout{};
    // A frame may give only a channel count. The default layout for it is used then, such as
    // stereo for 2, and mono when the count is 0.
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame.ch_layout.nb_channels == 0)
        av_channel_layout_default(&layout, std::max(1, frame.ch_layout.nb_channels));
    else if (int r = av_channel_layout_copy(&layout, &frame.ch_layout); r < 0)
        throw std::runtime_error("the sound's channel layout cannot be read: " + FfmpegErrorText(r));
    if (_context && frame.format == _inFormat && frame.sample_rate == _inRate &&
        av_channel_layout_compare(&layout, &_inLayout) == 0) {
        av_channel_layout_uninit(&layout);
        return;
    }
    av_channel_layout_uninit(&_inLayout);
    // Takes over whatever memory the local layout owns, so that one is not released on this path.
    _inLayout = layout;
    _inFormat = frame.format;
    _inRate = frame.sample_rate;

    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, _target.channels);
    // Claiming a faster input rate makes the output proportionally shorter.
    const int inRate =
        std::max(1, static_cast<int>(std::lround(frame.sample_rate * static_cast<double>(_speed))));
    SwrContext* raw = nullptr;
    // At speed 2 a 48000 Hz frame is declared as 96000 Hz, so for a 48000 Hz output 1024 samples
    // become about 512. Both output formats are interleaved, which is why Convert needs just one
    // target pointer.
    int r = swr_alloc_set_opts2(
        &raw, &outLayout, _target.floatSamples ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16, _target.frequency,
        &_inLayout, static_cast<AVSampleFormat>(frame.format), inRate, 0, nullptr);
    av_channel_layout_uninit(&outLayout);
    _context.reset(raw);
    if (r >= 0) r = swr_init(_context.get());
    if (r < 0) {
        // The input's format is already stored, so a context kept here would be taken as ready by
        // the next frame.
        _context.reset();
        throw std::runtime_error("the sound cannot be resampled for the output: " + FfmpegErrorText(r));
    }
}

std::int64_t AudioResampler::Convert(const AVFrame& frame, std::vector<std::uint8_t>& out) {
    Configure(frame);
    const int capacity = swr_get_out_samples(_context.get(), frame.nb_samples);
    if (capacity <= 0) return 0;
    const std::size_t bytesPerFrame = static_cast<std::size_t>(_target.BytesPerFrame());
    const std::size_t start = out.size();
    // Grows to the upper bound first and is cut to the real size below: with 4 bytes a frame, room
    // for 1056 frames adds 4224 bytes, and 1024 made leave 4096. The target pointer is taken
    // afterwards, since resizing can move the data.
    out.resize(start + static_cast<std::size_t>(capacity) * bytesPerFrame);
    std::uint8_t* target = out.data() + start;
    const int made = swr_convert(_context.get(), &target, capacity,
                                 const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    if (made < 0) {
        // Leaves the caller's earlier sound as it was before the call.
        out.resize(start);
        throw std::runtime_error("the sound cannot be resampled: " + FfmpegErrorText(made));
    }
    out.resize(start + static_cast<std::size_t>(made) * bytesPerFrame);
    return made;
}

}  // namespace engine
