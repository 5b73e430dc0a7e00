/*
 * Drives the main loop: pump events, run one engine frame, present it, and sleep off the rest of
 * the frame when vsync does not pace it. Headless runs use the fixed step and do not sleep.
 */
#include "engine/platform/FrameRunner.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace engine {

std::int64_t RunFrames(Engine& engine, Platform& platform, const RunOptions& options) {
    std::int64_t frames = 0;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double targetFrame = 1.0 / platform.DisplayRefreshRate();
    Uint64 last = SDL_GetPerformanceCounter();
    while (!engine.QuitRequested() && (options.frames < 0 || frames < options.frames)) {
        if (!platform.PumpEvents()) break;
        float dt = options.fixedDeltaTime;
        if (!platform.Headless()) {
            Uint64 now = SDL_GetPerformanceCounter();
            dt = static_cast<float>(static_cast<double>(now - last) / frequency);
            last = now;
            // No whole frame has been measured yet, so the first one advances by the display's
            // frame time.
            if (frames == 0) dt = static_cast<float>(targetFrame);
        }
        engine.Frame(dt);
        platform.Present();
        ++frames;
        if (!platform.Headless() && !platform.VSync()) {
            // Counted from the frame's start: at 60 Hz, 10 ms spent leaves 6.67, cut to a 6 ms
            // delay.
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
            if (spent < targetFrame) SDL_Delay(static_cast<Uint32>((targetFrame - spent) * 1000));
        }
    }
    return frames;
}

}  // namespace engine
