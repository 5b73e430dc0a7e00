/*
 * Runs one layout pass: gathers the active children, lets content-fitting child groups size
 * themselves, resizes its own rectangle if asked, then has Place position the children in the
 * final size. Measure and Place come from the subclass and work on the same child list. LateUpdate
 * goes through TryLayoutNow, which turns a thrown standard exception into a log entry.
 */
#include "engine/widgets/LayoutGroup.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Vec2 LayoutGroup::AlignmentFactor() const {
    // The alignments run row by row through a 3 x 3 grid: upper left, upper centre, ... lower right.
    const int index = static_cast<int>(childAlignment);
    // Relies on the declaration order of ChildAlignment: LowerCenter is 7, so column 1 and row 2,
    // giving factors 0.5 and 1.
    const int column = index % 3, row = index / 3;
    return {static_cast<float>(column) / 2, static_cast<float>(row) / 2};
}

std::string LayoutGroup::Describe() const {
    return std::string(KindName()) + " '" + gameObject().Name() + "'";
}

void LayoutGroup::PlaceChild(GameObject& child, Vec2 topLeft, Vec2 size) {
    RectTransform& r = child.Rect();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.anchoredPosition = topLeft;
    r.sizeDelta = size;
}

void LayoutGroup::LayoutNow() {
    std::vector<GameObject*> children;
    const GameObject& self = gameObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        GameObject& child = self.Child(i);
        if (child.ActiveSelf() && !child.IsDestroyed()) children.push_back(&child);
    }
    // Children that size themselves to their content go first, so their sizes are current here.
    for (GameObject* child : children)
        if (auto* group = child->GetComponent<LayoutGroup>();
            group && group->Enabled() && (group->fitContentWidth || group->fitContentHeight))
            group->LayoutNow();

    RectTransform& rect = gameObject().Rect();
    Vec2 own = rect.Size();
    if (fitContentWidth || fitContentHeight) {
        const Vec2 content = Measure(children, own);
        if (fitContentWidth) own.x = content.x;
        if (fitContentHeight) own.y = content.y;
        rect.SetSize(own);
    }
    // Place gets the fitted size, because alignment divides the space left over in it.
    Place(children, own);
}

bool LayoutGroup::TryLayoutNow() {
    try {
        LayoutNow();
        // Forgetting the message on success lets the same failure be logged again if it comes
        // back.
        _reported.clear();
        return true;
    } catch (const std::exception& e) {
        if (_reported != e.what()) {
            _reported = e.what();
            engine().GetLog().Error("Layout failed: " + _reported);
        }
        return false;
    }
}

void LayoutGroup::LateUpdate() {
    TryLayoutNow();
}

}  // namespace engine
