#include "game/Gameplay/MiniGame/Gesture/GestureScoreText.h"

#include <cmath>

#include "engine/stroke/GestureResult.h"

namespace game {

std::string GestureScoreText(const engine::GestureResult& result) {
    const float percent = result.score * 100.0f;
    // nearbyint rounds in the default mode, to nearest with ties to even.
    const auto rounded = static_cast<long long>(std::nearbyint(percent));
    return result.patternId + " - " + std::to_string(rounded) + "%";
}

}  // namespace game
