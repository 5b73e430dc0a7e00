/*
 * Turns an FFmpeg error code into text, falling back to the bare number for unknown codes.
 */
#include "engine/media/FfmpegError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace engine {

std::string FfmpegErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0) return "FFmpeg error " + std::to_string(code);
    return text;
}

}  // namespace engine
