#pragma once

#include "engine/media/FfmpegHandles.h"

namespace engine {

// Brings decoded pictures to a format a texture takes: yuv420p passes through untouched (its planes
// go straight to a YUV texture), anything else is converted to RGBA with swscale.
class FrameConverter {
public:
    static bool PassesThrough(int pixelFormat) { return pixelFormat == AV_PIX_FMT_YUV420P; }

    // Throws std::runtime_error when swscale cannot convert the picture's format.
    FramePtr Convert(FramePtr decoded);

private:
    SwsContextPtr _context;
};

}  // namespace engine
