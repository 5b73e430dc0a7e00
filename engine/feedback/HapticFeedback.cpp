/*
 * Scales and clamps a pulse, tries it on the device if allowed, then records it with the outcome.
 */
#include "engine/feedback/HapticFeedback.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/feedback/FeedbackPlayer.h"

namespace engine {

void HapticFeedback::Play(FeedbackPlayer& player, Vec2, float intensity) {
    const float felt = std::clamp(strength * intensity, 0.0f, 1.0f);
    if (!(felt > 0) || !(duration > 0)) return;
    Engine& engine = player.engine();
    HapticPulse pulse{engine.GetTime().time, felt, duration, false};
    if (useDevice) pulse.onDevice = _device.Rumble(felt, duration, engine.GetLog());
    // Drops the oldest pulse at 256 entries, keeping the list bounded and in time order.
    if (_pulses.size() >= kMaxRecorded) _pulses.erase(_pulses.begin());
    _pulses.push_back(pulse);
}

}  // namespace engine
