#pragma once

#include <stdexcept>
#include <string>

#include "engine/media/MediaEvent.h"

namespace engine {

// A video file that cannot be played; the message names the file and the reason.
class MediaOpenError : public std::runtime_error {
public:
    MediaOpenError(MediaError code, const std::string& message) : std::runtime_error(message), _code(code) {}
    MediaError Code() const { return _code; }

private:
    MediaError _code;
};

}  // namespace engine
