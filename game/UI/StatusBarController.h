#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

// Keeps the phone in sticky immersive full screen: on every focus gain it asks the system, through the
// engine's OS bridge, to hide the status and navigation bars again (after the background, a system
// dialog). Losing focus does nothing. On desktops the bridge answers and nothing on screen changes.
class StatusBarController final : public engine::Component {
public:
    // The system-UI visibility word: low profile, hide navigation, full screen, layout stable,
    // immersive, immersive sticky (the layout flags 0x200 and 0x400 stay out).
    static constexpr std::int32_t ImmersiveFlags = 0x1 | 0x2 | 0x4 | 0x100 | 0x800 | 0x1000;
    static_assert(ImmersiveFlags == 6407);

protected:
    void OnApplicationFocus(bool hasFocus) override;

private:
    // One try, no retry until the next focus gain: a refused call ends it with the error in the log.
    void SetImmersiveMode();
};

}  // namespace game
