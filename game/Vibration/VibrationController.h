#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/widgets/Link.h"

namespace engine {
class Toggle;
}

namespace game {

// Ties the vibration toggle to "VIBRATION_ON" (1 on, anything else off, absent on). On its first frame it
// shows the stored state on the toggle and writes it back, so the key exists from then on; every change
// of the toggle is stored and flushed at once. Put it on an object that is active when the scene starts
// (not on a view that starts hidden), so the key is settled before anything reads it.
class VibrationController : public engine::Component {
public:
    static constexpr std::string_view VIBRATION_ON = "VIBRATION_ON";

    // Authored.
    engine::Link<engine::Toggle> vibrationToggle;

    void IsChanged(bool status);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Link<engine::Toggle> _subscribed;
};

}  // namespace game
