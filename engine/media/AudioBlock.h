#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A stretch of a sound track, resampled to the output's format.
struct AudioBlock {
    std::vector<std::uint8_t> pcm;
    std::int64_t frames = 0;
    double time = 0;      // seconds from the start of the file, of its first sample
    double duration = 0;  // seconds of the file it covers
    float speed = 1;      // the playback speed it was resampled for
    std::int64_t loop = 0;
    std::uint64_t serial = 0;
};

}  // namespace engine
