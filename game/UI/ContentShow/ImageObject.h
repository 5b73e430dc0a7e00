#pragma once

#include <string>

#include "engine/math/Vec.h"

namespace game {

// A picture to show: the sprite's content path and the size, in UI units, it is shown at.
struct ImageObject {
    std::string Image;
    engine::Vec2 Size;
};

}  // namespace game
