#pragma once

#include "engine/math/Vec.h"

namespace engine {

// The portrait canvas the whole UI is laid out on, in canvas units; the renderer letterboxes it into
// whatever the output is, and root objects take it as their parent's rectangle.
inline constexpr Vec2 kReferenceCanvasSize{1080, 1920};

}  // namespace engine
