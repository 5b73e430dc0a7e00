/*
 * Builds the exception for input Evaluate cannot map, testing NaN first because it is independent
 * of the ease.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

void ThrowBadEaseInput(Ease ease, float t01) {
    if (std::isnan(t01)) throw std::runtime_error("Evaluate: tween progress is NaN");
    throw std::runtime_error("Evaluate: unknown Ease value " + std::to_string(static_cast<int>(ease)));
}

}  // namespace engine
