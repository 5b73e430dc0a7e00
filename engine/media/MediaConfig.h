#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>

namespace engine {

// How the engine plays video.
struct MediaConfig {
    // Clips are content paths under this folder; streaming files live in its StreamingAssets folder.
    std::filesystem::path contentDir = "content";
    // Headless runs wait, up to frameWaitLimit, for each picture that is due, so that a run shows the
    // same pictures at the same game times every time. Windowed runs show what is ready and drop
    // pictures that come late.
    bool waitForFrames = true;
    std::chrono::milliseconds frameWaitLimit{200};
    // Decoded pictures queued ahead of the clock, per player.
    std::size_t frameQueueCapacity = 2;
    // Where pictures are scaled to the size they are shown at: unset, on the decoder threads exactly when
    // the renderer is SDL's software one (which would otherwise convert and stretch every picture on
    // the main thread), while a GPU renderer takes the YUV planes as decoded.
    std::optional<bool> scaleOnDecoder;
};

}  // namespace engine
