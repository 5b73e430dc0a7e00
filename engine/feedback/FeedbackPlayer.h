// engine/feedback: what the player feels and sees when something hits: a FeedbackPlayer component
// plays its ordered entries (particle bursts drawn in the UI pass, haptic pulses) together at a canvas
// point. Entries are authored on the player; haptics open the first device that can rumble on first
// use and record every pulse, device or not.
// Depends on ui (bursts are UI objects), log and SDL2 (haptics).
// Parts: Feedback (an entry), ParticleBurstFeedback and ParticleBurst, HapticFeedback and HapticDevice.

#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/feedback/Feedback.h"

namespace engine {

// An ordered list of feedback entries played together, e.g. when the player hits something.
class FeedbackPlayer : public Component {
public:
    // When false, Play does nothing at all.
    bool canPlay = true;

    template <typename T, typename... Args>
    T& AddEntry(Args&&... args) {
        auto entry = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *entry;
        _entries.push_back(std::move(entry));
        return ref;
    }
    const std::vector<std::unique_ptr<Feedback>>& Entries() const { return _entries; }
    // Throws std::out_of_range naming the player and the number of entries.
    Feedback& Entry(std::size_t index) const;

    // Runs every active entry in order. An entry that throws is logged and the others still play.
    void Play(Vec2 canvasPosition, float intensity = 1);
    // How many times Play ran its entries.
    int PlayCount() const { return _playCount; }

private:
    std::vector<std::unique_ptr<Feedback>> _entries;
    int _playCount = 0;
};

}  // namespace engine
