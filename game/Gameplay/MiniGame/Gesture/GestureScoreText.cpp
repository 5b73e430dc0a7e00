#include "game/Gameplay/MiniGame/Gesture/GestureScoreText.h"

#include <cmath>

#include "engine/stroke/GestureResult.h"
#include "engine/text/Text.h"

namespace game {

std::string GestureScoreText(const engine::GestureResult& result) {
    const float percent = result.score * 100.0f;
    // nearbyint rounds in the default mode, to nearest with ties to even.
    const auto rounded = static_cast<long long>(std::nearbyint(percent));
    return result.patternId + " - " + std::to_string(rounded) + "%";
}

bool ShowGestureResult(engine::Text& label, const engine::GestureResult& result) {
    if (result.IsEmpty()) {
        label.SetText("?");
        return false;
    }
    label.SetText(GestureScoreText(result));
    return true;
}

}  // namespace game
