#pragma once

#include "engine/media/FfmpegHandles.h"

namespace engine {

// Brings decoded pictures to a format a texture takes. For a renderer that uploads planes (a GPU),
// yuv420p passes through untouched and anything else is converted to RGBA at its own size. For the
// software renderer every picture is converted and scaled to BGRA at the size it is shown at, and
// turned upright, so that drawing it is a plain copy.
class FrameConverter {
public:
    static bool PassesThrough(int pixelFormat) { return pixelFormat == AV_PIX_FMT_YUV420P; }

    // Throws std::runtime_error when swscale cannot convert the picture's format.
    FramePtr Convert(FramePtr decoded);
    // To BGRA at `width` x `height` once turned `rotation` degrees clockwise (0, 90, 180, 270). Throws
    // like Convert.
    FramePtr ConvertShown(const AVFrame& decoded, int width, int height, int rotation);

private:
    // `shown` pictures come from the pool.
    FramePtr Scale(const AVFrame& decoded, int width, int height, AVPixelFormat target, bool shown);
    // A 32-bit picture whose memory comes from a pool: a fresh allocation per picture would be
    // faulted in page by page every time.
    FramePtr MakeShown(int width, int height);
    // A 32-bit picture for the pixels turned upright, which this code writes itself.
    FramePtr MakeTurned(int width, int height);

    SwsContextPtr _context;
    BufferPoolPtr _pool;
    int _poolBytes = 0;
};

}  // namespace engine
