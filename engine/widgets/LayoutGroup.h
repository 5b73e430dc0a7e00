#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

class GameObject;

// Where children sit inside the padded area when they do not fill it.
enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Lines up the object's active children in child order, every LateUpdate, so children added from
// templates or removed line up before the frame is drawn. Placed children get top-left anchors and
// pivot; their position and size are owned by the group from then on.
//
// fitContentWidth/Height resize the group's own rectangle to what its children need (scroll content),
// keeping its anchors. On a fitted axis children keep their own size: they cannot also be stretched
// to a size that is derived from them.
class LayoutGroup : public Component {
public:
    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;
    bool fitContentWidth = false;
    bool fitContentHeight = false;

    // Lays the children out now. Throws std::invalid_argument naming the group for settings it cannot
    // lay out.
    void LayoutNow();
    // LayoutNow that logs a failure (once until the message changes) instead of throwing.
    bool TryLayoutNow();

protected:
    // Fraction of the free space left of / above the children for the alignment (0, 0.5 or 1).
    Vec2 AlignmentFactor() const;
    // Size of the children's block plus padding, for an own rectangle of the given size.
    virtual Vec2 Measure(const std::vector<GameObject*>& children, Vec2 ownSize) const = 0;
    virtual void Place(const std::vector<GameObject*>& children, Vec2 ownSize) const = 0;
    // Error text prefix: "<kind> '<object name>'".
    std::string Describe() const;
    virtual const char* KindName() const = 0;
    static void PlaceChild(GameObject& child, Vec2 topLeft, Vec2 size);

    void LateUpdate() override;

private:
    std::string _reported;
};

}  // namespace engine
