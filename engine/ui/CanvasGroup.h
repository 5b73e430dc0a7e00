#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades and gates a subtree: its alpha multiplies down the tree, and it can stop the subtree from
// being interacted with or from catching pointer input at all.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // When set, groups above this one do not affect the subtree.
    bool ignoreParentGroups = false;

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
};

}  // namespace engine
