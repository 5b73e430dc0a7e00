#pragma once

#include <cstdint>

#include "engine/media/FfmpegHandles.h"

namespace engine {

// A picture ready for its texture: yuv420p as the decoder made it, or RGBA after conversion.
struct DecodedFrame {
    FramePtr picture;
    double time = 0;           // seconds from the start of the file
    std::int64_t loop = 0;     // how many times the file had wrapped round before it
    std::uint64_t serial = 0;  // the seek it was decoded after; older ones are stale
};

}  // namespace engine
