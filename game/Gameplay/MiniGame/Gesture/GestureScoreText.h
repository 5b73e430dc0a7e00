#pragma once

#include <string>

namespace engine {
struct GestureResult;
}

namespace game {

// The score label of an accepted drawing, "{id} - {score x 100}%": the product is a 32-bit float and
// is rounded to the nearest integer, halves to the even one (0.625 shows 62, 0.375 shows 38).
std::string GestureScoreText(const engine::GestureResult& result);

}  // namespace game
