#pragma once

#include <string>

namespace engine {

// FFmpeg's own text for one of its error codes (av_strerror), e.g. "No such file or directory".
std::string FfmpegErrorText(int code);

}  // namespace engine
