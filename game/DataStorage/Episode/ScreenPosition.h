#pragma once

#include "engine/math/Vec.h"

namespace game {

// A point's marker position on the chapter view, stored as {"x":..,"y":..}: fractions of the points'
// container, (0, 0) its top left corner and (1, 1) its bottom right.
struct ScreenPosition {
    // Positions were once kept in units of the 1080 x 1920 reference canvas.
    static constexpr float CanvasWidth = 1080.0f;
    static constexpr float CanvasHeight = 1920.0f;

    float x = 0;
    float y = 0;

    engine::Vec2 ToVec2() const { return {x, y}; }
    bool operator==(const ScreenPosition&) const = default;

    // Within the container, edges included.
    bool IsInside() const { return x >= 0 && x <= 1 && y >= 0 && y <= 1; }
    // The fractions of a position written in canvas units.
    ScreenPosition FromCanvasUnits() const { return {x / CanvasWidth, y / CanvasHeight}; }

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
    }
};

}  // namespace game
