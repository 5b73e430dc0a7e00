#pragma once

#include <cstddef>
#include <vector>

#include "engine/feedback/Feedback.h"
#include "engine/feedback/HapticDevice.h"

namespace engine {

struct HapticPulse {
    double time = 0;        // game time of the play
    float strength = 0;     // 0..1, intensity applied
    float duration = 0;     // seconds
    bool onDevice = false;  // a device actually rumbled
};

// A rumble pulse on the first haptic device that can rumble. Every pulse is also recorded, with or
// without a device, so what was felt can be checked.
class HapticFeedback : public Feedback {
public:
    static constexpr std::size_t kMaxRecorded = 256;

    float strength = 0.5f;   // 0..1 at intensity 1
    float duration = 0.05f;  // seconds
    bool useDevice = true;   // false records pulses without touching any device

    std::string_view Kind() const override { return "haptic"; }
    void Play(FeedbackPlayer& player, Vec2 canvasPosition, float intensity) override;

    // The latest pulses, oldest first (at most kMaxRecorded).
    const std::vector<HapticPulse>& Pulses() const { return _pulses; }
    void ClearPulses() { _pulses.clear(); }

private:
    HapticDevice _device;
    std::vector<HapticPulse> _pulses;
};

}  // namespace engine
