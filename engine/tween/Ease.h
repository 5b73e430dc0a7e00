#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

enum class Ease : std::uint8_t { Linear, OutQuad, InQuad, InOutQuad, OutCubic, InOutSine };

// Restart jumps back to the start for each leg; Yoyo plays every other leg backwards.
enum class LoopType : std::uint8_t { Restart, Yoyo };

// Throws std::runtime_error naming the ease and progress Evaluate could not map.
[[noreturn]] void ThrowBadEaseInput(Ease ease, float t01);

// Maps progress in [0, 1] through the curve. Progress outside is clamped, and 0 and 1 map to exactly 0 and 1
// so a finished tween lands on its end value. Throws std::runtime_error for NaN progress or an unknown Ease
// value. Inline because every running tween calls it every frame.
inline float Evaluate(Ease ease, float t) {
    if (!(t > 0.f)) {
        if (std::isnan(t)) ThrowBadEaseInput(ease, t);
        return 0.f;
    }
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad: {
            const float u = 1.f - t;
            return 1.f - u * u;
        }
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.f * t * t;
            const float u = 2.f - 2.f * t;
            return 1.f - u * u / 2.f;
        }
        case Ease::OutCubic: {
            const float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutSine:
            return (1.f - std::cos(std::numbers::pi_v<float> * t)) / 2.f;
    }
    ThrowBadEaseInput(ease, t);
}

}  // namespace engine
