#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/audio/PcmFormat.h"

namespace engine {

// What a recording writes: an MP4 file of H.264 pictures at one size and, when `withSound`, AAC sound
// made from PCM in `sound`'s format.
struct RecordSettings {
    // The largest picture a recording takes: the encoder holds a few dozen pictures in flight, so memory
    // grows with the area (8192 x 8192 took 7 GB for 20 frames); 4K UHD's worth of pixels at most.
    static constexpr std::int64_t MaxPixels = std::int64_t{3840} * 2160;

    std::filesystem::path file;
    // Even sides: the pictures are stored as yuv420p, whose colour planes are half the size.
    int width = 540;
    int height = 960;
    // The rate the frame times are close to; a hint for the encoder's rate control.
    double framesPerSecond = 60;
    bool withSound = true;
    PcmFormat sound;
    // libx264's quality (lower is better, 18 looks lossless to most) and speed preset.
    int quality = 20;
    const char* preset = "veryfast";
};

}  // namespace engine
