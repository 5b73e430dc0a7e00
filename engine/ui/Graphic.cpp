/*
 * Gives graphics their default hit test: the object's whole world rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

namespace engine {

bool Graphic::Raycast(Vec2 canvasPoint) const {
    return gameObject().Rect().WorldRect().Contains(canvasPoint);
}

}  // namespace engine
