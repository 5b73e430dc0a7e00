#pragma once

#include <cstdint>

namespace engine {

class Engine;
class Platform;

struct RunOptions {
    // Headless runs advance by this much each frame, as fast as the work allows.
    float fixedDeltaTime = 1.0f / 60.0f;
    // Stop after this many frames; negative runs until quit.
    std::int64_t frames = -1;
};

// Runs frames until the engine is asked to quit, the window closes or the frame budget is spent.
// With a window, frames follow the display rate (vsync, or sleeping when vsync is unavailable) and
// advance by the measured frame time. Returns the number of frames run.
std::int64_t RunFrames(Engine& engine, Platform& platform, const RunOptions& options);

}  // namespace engine
