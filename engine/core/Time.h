#pragma once

#include <cstdint>

namespace engine {

// The engine's clocks for the current frame. Game time is scaled by timeScale; unscaled time is not.
struct Time {
    float deltaTime = 0;          // scaled seconds since the previous frame
    float unscaledDeltaTime = 0;  // real (or fixed, headless) seconds since the previous frame
    double time = 0;              // scaled seconds since the engine started, at the start of this frame
    double unscaledTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;          // length of one fixed step in game seconds
    double fixedTime = 0;                  // game time of the last fixed step
    float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are clamped, so fixed steps cannot pile up
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
