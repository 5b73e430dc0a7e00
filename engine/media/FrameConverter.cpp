#include "engine/media/FrameConverter.h"

#include <stdexcept>
#include <string>

#include "engine/media/FfmpegError.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace engine {

FramePtr FrameConverter::Convert(FramePtr decoded) {
    if (PassesThrough(decoded->format)) return decoded;
    const auto source = static_cast<AVPixelFormat>(decoded->format);
    const char* name = av_get_pix_fmt_name(source);
    // sws_getCachedContext frees the old context whenever it does not return it.
    _context.reset(sws_getCachedContext(_context.release(), decoded->width, decoded->height, source,
                                        decoded->width, decoded->height, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                        nullptr, nullptr, nullptr));
    if (!_context)
        throw std::runtime_error(std::string("pictures in ") + (name ? name : "an unknown format") +
                                 " cannot be converted to RGBA");
    FramePtr converted = MakeFrame();
    converted->format = AV_PIX_FMT_RGBA;
    converted->width = decoded->width;
    converted->height = decoded->height;
    if (int r = av_frame_get_buffer(converted.get(), 0); r < 0)
        throw std::runtime_error("no memory for a converted picture: " + FfmpegErrorText(r));
    sws_scale(_context.get(), decoded->data, decoded->linesize, 0, decoded->height, converted->data,
              converted->linesize);
    return converted;
}

}  // namespace engine
