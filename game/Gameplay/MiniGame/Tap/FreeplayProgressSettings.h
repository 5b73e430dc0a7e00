#pragma once

namespace game {

// Authored tuning of the fill bar, on its 0-to-1 scale.
struct FreeplayProgressSettings {
    // Where a tap or drag step lifts a nearly empty bar (below 0.01) before adding its step.
    float firstFill = 0;
    float fillDelta = 0;
    // Drain per second of game time while the bar is neither empty nor full.
    float decreaseSpeed = 0;
    float fillDeltaByDrag = 0;

    template <class V>
    void Fields(V& v) {
        v("firstFill", firstFill);
        v("fillDelta", fillDelta);
        v("decreaseSpeed", decreaseSpeed);
        v("fillDeltaByDrag", fillDeltaByDrag);
    }
};

}  // namespace game
