#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/PcmFormat.h"
#include "engine/media/FfmpegHandles.h"

namespace engine {

// Turns decoded sound into the output's PCM. At a playback speed other than 1 the sound is
// resampled to last 1/speed as long, so it keeps pace with the picture (its pitch moves with it).
class AudioResampler {
public:
    explicit AudioResampler(PcmFormat target) : _target(target) {}
    ~AudioResampler();
    AudioResampler(const AudioResampler&) = delete;
    AudioResampler& operator=(const AudioResampler&) = delete;

    const PcmFormat& Target() const { return _target; }
    float Speed() const { return _speed; }
    // Also forgets the samples held back from earlier frames.
    void SetSpeed(float speed);
    void Reset();

    // Appends the frame's sound to `out`; returns the sample frames appended. Throws
    // std::runtime_error when the frame's format cannot be resampled.
    std::int64_t Convert(const AVFrame& frame, std::vector<std::uint8_t>& out);

private:
    void Configure(const AVFrame& frame);

    PcmFormat _target;
    float _speed = 1;
    SwrContextPtr _context;
    AVChannelLayout _inLayout{};
    int _inFormat = -1;
    int _inRate = 0;
};

}  // namespace engine
