#pragma once

#include <cstddef>

namespace game {

struct PlayerProgress;

// A progress saved when point positions were kept in canvas units (any coordinate above 1) gets
// every position as the fraction of the container it stood for; flags, counts and everything else
// stay as they are; a point beyond the canvas's right or bottom edge is put on it, so a second read
// converts nothing. Returns the number of points converted: 0 for a progress already in fractions.
std::size_t ConvertCanvasPositions(PlayerProgress& progress);

}  // namespace game
