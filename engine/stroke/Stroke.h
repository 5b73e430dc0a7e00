#pragma once

#include <vector>

#include "engine/math/Vec.h"

namespace engine {

// One press-to-release of a pointer on a stroke surface: the canvas points it went through, in order.
struct Stroke {
    int pointerId = 0;
    std::vector<Vec2> points;
};

}  // namespace engine
