#pragma once

#include "engine/math/ReferenceCanvas.h"
#include "engine/math/Vec.h"

namespace engine {

class GameObject;

// Layout of a UI element relative to its parent's rectangle. Coordinates are reference-canvas units
// with y growing downwards: anchor (0, 0) is the parent's top-left corner, (1, 1) its bottom-right.
class RectTransform {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // pivot offset from the anchor reference point
    Vec2 sizeDelta{100, 100};     // size beyond the anchors' span
    Vec3 localScale{1, 1, 1};

    explicit RectTransform(GameObject& owner) : _owner(owner) {}

    // Size of the element's rectangle, before scale.
    Vec2 Size() const;
    // Sets sizeDelta so that the rectangle has this size under the current anchors.
    void SetSize(Vec2 size);
    // Anchors at the parent's corners with no offset: the element fills its parent.
    void StretchToParent();
    // Anchors and pivot at one point of the parent; the element keeps its size.
    void SetAnchor(Vec2 anchor);

    // The rectangle in its parent's coordinates (origin at the parent's top-left), scale applied.
    Rect RectInParent() const;
    // The rectangle on the reference canvas, every ancestor's scale applied.
    Rect WorldRect() const;
    // Canvas point -> point in this element's own space (origin at its top-left, unscaled units).
    Vec2 WorldToLocal(Vec2 canvasPoint) const;
    Vec2 LocalToWorld(Vec2 localPoint) const;
    // Scale of this element on the canvas (product of every ancestor's local scale).
    Vec2 WorldScale() const;

private:
    Vec2 ParentSize() const;
    const RectTransform* ParentRect() const;
    // Position of the pivot in the parent's space.
    Vec2 PivotInParent() const;

    GameObject& _owner;
};

}  // namespace engine
