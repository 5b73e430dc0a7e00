#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/Color.h"

namespace engine {

class Renderer;

// Something drawn in its object's rectangle. Graphics are drawn in hierarchy order (children over
// their parent, later siblings over earlier ones), and those marked as raycast targets catch pointers.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // `alpha` is the product of the enclosing canvas groups' alphas.
    virtual void Draw(Renderer& renderer, const Rect& canvasRect, float alpha) = 0;
    // Whether a canvas point hits this graphic; its rectangle by default.
    virtual bool Raycast(Vec2 canvasPoint) const;
};

}  // namespace engine
