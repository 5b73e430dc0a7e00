#include "engine/media/FrameConverter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/media/FfmpegError.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace engine {

namespace {

FramePtr MakePicture(AVPixelFormat format, int width, int height) {
    FramePtr picture = MakeFrame();
    picture->format = format;
    picture->width = width;
    picture->height = height;
    if (int r = av_frame_get_buffer(picture.get(), 0); r < 0)
        throw std::runtime_error("no memory for a converted picture: " + FfmpegErrorText(r));
    return picture;
}

// Turns a 32-bit picture `rotation` degrees clockwise into `out`, whose size is the turned one.
void Turn(const AVFrame& in, AVFrame& out, int rotation) {
    const int w = in.width, h = in.height;
    auto row = [](const AVFrame& f, int y) {
        return reinterpret_cast<const std::uint32_t*>(f.data[0] +
                                                      static_cast<std::ptrdiff_t>(y) * f.linesize[0]);
    };
    auto outRow = [&out](int y) {
        return reinterpret_cast<std::uint32_t*>(out.data[0] +
                                                static_cast<std::ptrdiff_t>(y) * out.linesize[0]);
    };
    if (rotation == 180) {
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* source = row(in, y);
            std::uint32_t* target = outRow(h - 1 - y);
            for (int x = 0; x < w; ++x) target[w - 1 - x] = source[x];
        }
        return;
    }
    // Quarter turns go in tiles, so that both pictures are walked a cache line at a time.
    constexpr int Tile = 32;
    for (int y0 = 0; y0 < h; y0 += Tile)
        for (int x0 = 0; x0 < w; x0 += Tile)
            for (int y = y0; y < std::min(h, y0 + Tile); ++y) {
                const std::uint32_t* source = row(in, y);
                for (int x = x0; x < std::min(w, x0 + Tile); ++x) {
                    // Clockwise, (x, y) goes to (h - 1 - y, x); anticlockwise to (y, w - 1 - x).
                    if (rotation == 90)
                        outRow(x)[h - 1 - y] = source[x];
                    else
                        outRow(w - 1 - x)[y] = source[x];
                }
            }
}

}  // namespace

FramePtr FrameConverter::MakeTurned(int width, int height) {
    // Written here rather than inside FFmpeg, so its memory is allocated and freed here too: the
    // thread sanitizer then sees each picture's lifetime (it cannot see FFmpeg's pool hand a buffer
    // back to the worker once the main thread has shown it).
    constexpr std::size_t Align = 64;
    const std::size_t linesize = (static_cast<std::size_t>(width) * 4 + Align - 1) / Align * Align;
    const std::size_t bytes = linesize * static_cast<std::size_t>(height);
    void* memory = std::aligned_alloc(Align, bytes);
    if (!memory) throw std::bad_alloc();
    FramePtr picture = MakeFrame();
    picture->buf[0] = av_buffer_create(
        static_cast<std::uint8_t*>(memory), bytes, [](void*, std::uint8_t* data) { std::free(data); },
        nullptr, 0);
    if (!picture->buf[0]) {
        std::free(memory);
        throw std::bad_alloc();
    }
    picture->format = AV_PIX_FMT_BGRA;
    picture->width = width;
    picture->height = height;
    picture->data[0] = picture->buf[0]->data;
    picture->linesize[0] = static_cast<int>(linesize);
    return picture;
}

FramePtr FrameConverter::MakeShown(int width, int height) {
    constexpr int Align = 64;
    const int linesize = (width * 4 + Align - 1) / Align * Align;
    const int bytes = linesize * height;
    if (!_pool || bytes != _poolBytes) {
        _pool.reset(av_buffer_pool_init(static_cast<std::size_t>(bytes), nullptr));
        _poolBytes = bytes;
        if (!_pool) throw std::bad_alloc();
    }
    FramePtr picture = MakeFrame();
    picture->buf[0] = av_buffer_pool_get(_pool.get());
    if (!picture->buf[0]) throw std::bad_alloc();
    picture->format = AV_PIX_FMT_BGRA;
    picture->width = width;
    picture->height = height;
    picture->data[0] = picture->buf[0]->data;
    picture->linesize[0] = linesize;
    return picture;
}

FramePtr FrameConverter::Scale(const AVFrame& decoded, int width, int height, AVPixelFormat target,
                               bool shown) {
    // Shrinking for the screen takes the fast filter: its softness does not show at a half or a third
    // of the size, and it costs much less on the decoder thread.
    const int flags = width == decoded.width && height == decoded.height ? SWS_BILINEAR : SWS_FAST_BILINEAR;
    const auto source = static_cast<AVPixelFormat>(decoded.format);
    const char* name = av_get_pix_fmt_name(source);
    // sws_getCachedContext frees the old context whenever it does not return it.
    _context.reset(sws_getCachedContext(_context.release(), decoded.width, decoded.height, source, width,
                                        height, target, flags, nullptr, nullptr, nullptr));
    if (!_context)
        throw std::runtime_error(std::string("pictures in ") + (name ? name : "an unknown format") +
                                 " cannot be converted to " + av_get_pix_fmt_name(target));
    FramePtr converted = shown ? MakeShown(width, height) : MakePicture(target, width, height);
    sws_scale(_context.get(), decoded.data, decoded.linesize, 0, decoded.height, converted->data,
              converted->linesize);
    return converted;
}

FramePtr FrameConverter::Convert(FramePtr decoded) {
    if (PassesThrough(decoded->format)) return decoded;
    return Scale(*decoded, decoded->width, decoded->height, AV_PIX_FMT_RGBA, false);
}

FramePtr FrameConverter::ConvertShown(const AVFrame& decoded, int width, int height, int rotation) {
    const bool quarter = rotation == 90 || rotation == 270;
    const bool turned = quarter || rotation == 180;
    // Scaled first to the turned size, so that turning touches only the pixels shown.
    FramePtr scaled =
        Scale(decoded, quarter ? height : width, quarter ? width : height, AV_PIX_FMT_BGRA, !turned);
    if (!turned) return scaled;
    FramePtr upright = MakeTurned(width, height);
    Turn(*scaled, *upright, rotation);
    return upright;
}

}  // namespace engine
