// engine/widgets: the interactive parts. Selectable (interactable state and tint) under Button, Toggle,
// Slider and Scrollbar; ScrollRect with momentum; layout groups that place children every LateUpdate;
// Link, a pointer that reads null once its target is destroyed. WidgetFactory builds plainly drawn
// widgets out of solid Images. Depends on ui, core and events.

#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vec.h"
#include "engine/render/Color.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Scrollbar.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

namespace engine {

// Builders for plainly drawn widgets made of solid-colour Images. `rect` is in the parent's space
// (x, y of the top-left corner); the new object is the parent's last child, anchored top-left.
namespace widget_colors {
inline constexpr Color kButton = Color::Hex(0x3a6ea5);
inline constexpr Color kTrack = Color::Hex(0x2b2b36);
inline constexpr Color kFill = Color::Hex(0x4f9de0);
inline constexpr Color kHandle = Color::Hex(0xe8e8f0);
inline constexpr Color kPanel = Color::Hex(0x1c1c24);
}  // namespace widget_colors

// Places an object at a rectangle of its parent's space with top-left anchors and pivot.
void PlaceTopLeft(GameObject& object, Rect rect);

Button& MakeButton(GameObject& parent, std::string name, Rect rect, Color color = widget_colors::kButton);
// A box with a "Checkmark" child (the toggle's graphic) inset in it.
Toggle& MakeToggle(GameObject& parent, std::string name, Rect rect);
// A track with a "Slide Area" child holding "Fill" and a square "Handle"; the slide area is inset by
// half a handle at each end so the handle's centre spans the track.
Slider& MakeSlider(GameObject& parent, std::string name, Rect rect);
// A vertical track with a "Sliding Area" child holding the "Handle".
Scrollbar& MakeScrollbar(GameObject& parent, std::string name, Rect rect);
// A panel with a masked "Viewport" (leaving `scrollbarWidth` on the right for a "Scrollbar") and a
// top-anchored, full-width "Content" as tall as the viewport. Put the list items into the content,
// typically with a VerticalLayoutGroup that has fitContentHeight.
ScrollRect& MakeScrollView(GameObject& parent, std::string name, Rect rect, float scrollbarWidth = 24);

}  // namespace engine
