// engine/ui: the UI on the reference canvas. Canvas marks a drawn root; Graphics (Image, VideoSurface,
// and Text in engine/text) draw in hierarchy order, CanvasGroups fade and gate subtrees and RectMasks
// clip them. UiRenderer draws every root in the engine's render step; EventSystem turns queued pointer
// input into the handlers of PointerHandlers.h after hit-testing the raycast targets. UiTweens gives
// the usual UI tweens. Depends on core and render.

#pragma once

#include "engine/core/Component.h"

namespace engine {

// Marks a root of drawn UI. Roots are drawn in ascending sorting order; equal orders keep the order of
// their scenes (the project scene first) and of the roots within a scene. Higher orders also get
// pointers first.
class Canvas : public Component {
public:
    int sortingOrder = 0;
};

// Clips the drawing of its object's subtree to the object's rectangle (scroll areas).
class RectMask : public Component {};

}  // namespace engine
