/*
 * Feeds the time between successive InputStep events into the stats, for as long as it is hooked
 * to the engine.
 */
#include "engine/runtime/FrameTimer.h"

#include "engine/core/Engine.h"

namespace engine {

FrameTimer::FrameTimer(Engine& engine) : _engine(engine) {
    _engine.InputStep().Add(this, &FrameTimer::OnFrameStart);
}

FrameTimer::~FrameTimer() {
    _engine.InputStep().Remove(this, &FrameTimer::OnFrameStart);
}

void FrameTimer::OnFrameStart() {
    const auto now = std::chrono::steady_clock::now();
    // The first step only sets the starting point: three steps give two frames.
    if (_last) _stats.Add(std::chrono::duration<double>(now - *_last).count());
    _last = now;
}

}  // namespace engine
