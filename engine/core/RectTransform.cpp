/*
 * Computes a UI element's rectangle on demand from its anchors, pivot, offset and scale. No result
 * is stored: Size asks the parent for its size, so a query climbs the tree up to a root, which is
 * measured against the reference canvas. Size and PivotInParent feed RectInParent and both point
 * conversions, and WorldRect is built on LocalToWorld.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

const RectTransform* RectTransform::ParentRect() const {
    const GameObject* parent = _owner.Parent();
    return parent ? &parent->Rect() : nullptr;
}

Vec2 RectTransform::ParentSize() const {
    const RectTransform* parent = ParentRect();
    return parent ? parent->Size() : kReferenceCanvasSize;
}

Vec2 RectTransform::Size() const {
    Vec2 parent = ParentSize();
    return {(anchorMax.x - anchorMin.x) * parent.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parent.y + sizeDelta.y};
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 parent = ParentSize();
    // Inverse of Size: with anchors 0 and 1 under a parent 400 wide, asking for 300 stores -100.
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parent.x,
                 size.y - (anchorMax.y - anchorMin.y) * parent.y};
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::SetAnchor(Vec2 anchor) {
    // Read before the anchors move, because Size depends on their span; anchoredPosition is kept,
    // so the element shifts with its anchor.
    Vec2 size = Size();
    anchorMin = anchorMax = pivot = anchor;
    SetSize(size);
}

Vec2 RectTransform::PivotInParent() const {
    Vec2 parent = ParentSize();
    // The reference point lies at the pivot's fraction between the anchors: 0.25 and 0.75 with
    // pivot 0.5 give 0.5, or 200 in a parent 400 wide.
    Vec2 ref{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
             anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return Vec2{ref.x * parent.x, ref.y * parent.y} + anchoredPosition;
}

Rect RectTransform::RectInParent() const {
    Vec2 size = Size();
    Vec2 p = PivotInParent();
    Vec2 scaled{size.x * localScale.x, size.y * localScale.y};
    return {p.x - pivot.x * scaled.x, p.y - pivot.y * scaled.y, scaled.x, scaled.y};
}

Vec2 RectTransform::LocalToWorld(Vec2 local) const {
    // own space -> parent space: the pivot stays put and the rest scales around it
    Vec2 size = Size();
    Vec2 p = PivotInParent();
    Vec2 inParent{p.x + (local.x - pivot.x * size.x) * localScale.x,
                  p.y + (local.y - pivot.y * size.y) * localScale.y};
    const RectTransform* parent = ParentRect();
    return parent ? parent->LocalToWorld(inParent) : inParent;
}

Vec2 RectTransform::WorldToLocal(Vec2 world) const {
    const RectTransform* parent = ParentRect();
    Vec2 inParent = parent ? parent->WorldToLocal(world) : world;
    Vec2 size = Size();
    Vec2 p = PivotInParent();
    float sx = localScale.x != 0 ? localScale.x : 1e-9f;
    float sy = localScale.y != 0 ? localScale.y : 1e-9f;
    return {(inParent.x - p.x) / sx + pivot.x * size.x, (inParent.y - p.y) / sy + pivot.y * size.y};
}

Vec2 RectTransform::WorldScale() const {
    const RectTransform* parent = ParentRect();
    Vec2 s{localScale.x, localScale.y};
    return parent ? s * parent->WorldScale() : s;
}

Rect RectTransform::WorldRect() const {
    Vec2 size = Size();
    Vec2 a = LocalToWorld({0, 0});
    Vec2 b = LocalToWorld(size);
    // A negative scale swaps the corners, so they are sorted to keep width and height
    // non-negative.
    float x0 = a.x < b.x ? a.x : b.x, x1 = a.x < b.x ? b.x : a.x;
    float y0 = a.y < b.y ? a.y : b.y, y1 = a.y < b.y ? b.y : a.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
