#pragma once

#include <cstdint>

namespace engine {

// What a player did since its file was opened.
struct MediaStats {
    // New pictures put on the texture.
    std::int64_t framesShown = 0;
    // Media steps at which the due picture was not decoded yet (headless: the step waited for it).
    std::int64_t framesLate = 0;
    // Decoded pictures never shown because a later one was already due.
    std::int64_t framesDropped = 0;
    // Headless waits that ran out before the picture came.
    std::int64_t waitTimeouts = 0;
    // Worker time spent reading, decoding and converting, in seconds.
    double decodeSeconds = 0;
    // Main-thread time spent copying pictures into the texture, in seconds.
    double uploadSeconds = 0;
    // Times the sound was dropped and restarted to catch up with the picture.
    std::int64_t audioResyncs = 0;
};

}  // namespace engine
