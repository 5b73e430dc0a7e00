#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/widgets/Link.h"

namespace engine {
class FeedbackPlayer;
}

namespace game {

// Applies "VIBRATION_ON" to the tap vibration player on its scene's first frame: a stored value lets it
// play exactly when it is 1; without the key its first entry is made active and its can-play flag is
// left as authored.
class VibrationSetter : public engine::Component {
public:
    static constexpr std::string_view VIBRATION_ON = "VIBRATION_ON";

    // Authored.
    engine::Link<engine::FeedbackPlayer> tapFeedback;

protected:
    // Throws std::runtime_error naming the object when tapFeedback is missing, or without the key
    // when the player has no entry.
    void Start() override;
};

}  // namespace game
