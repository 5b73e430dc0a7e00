#pragma once

#include "engine/math/Vec.h"

namespace game {

// A point's marker position on the chapter view, stored as {"x":..,"y":..}.
struct ScreenPosition {
    float x = 0;
    float y = 0;

    engine::Vec2 ToVec2() const { return {x, y}; }
    bool operator==(const ScreenPosition&) const = default;

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
    }
};

}  // namespace game
