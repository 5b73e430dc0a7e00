#pragma once

#include <string>

namespace engine {
struct GestureResult;
class Text;
}  // namespace engine

namespace game {

// The score label of an accepted drawing, "{id} - {score x 100}%": the product is a 32-bit float and
// is rounded to the nearest integer, halves to the even one (0.625 shows 62, 0.375 shows 38).
std::string GestureScoreText(const engine::GestureResult& result);

// What both gesture games show for a reported drawing: "?" for the empty result, else the score text.
// True when the drawing was accepted.
bool ShowGestureResult(engine::Text& label, const engine::GestureResult& result);

}  // namespace game
