#pragma once

#include <chrono>
#include <optional>

#include "engine/runtime/FrameStats.h"

namespace engine {

class Engine;

// Times an engine's frames on the wall clock while it lives: each frame runs from the start of one
// engine frame to the start of the next, so it takes in drawing, presenting and any wait for the
// display, as a player sees it.
class FrameTimer {
public:
    explicit FrameTimer(Engine& engine);
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;
    ~FrameTimer();

    const FrameStats& Stats() const { return _stats; }

private:
    void OnFrameStart();

    Engine& _engine;
    FrameStats _stats;
    std::optional<std::chrono::steady_clock::time_point> _last;
};

}  // namespace engine
