/*
 * Passes a click on to OnClick only while enabled and interactable.
 */
#include "engine/widgets/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    _onClick.Invoke();
}

}  // namespace engine
