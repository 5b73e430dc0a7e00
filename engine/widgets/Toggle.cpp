/*
 * Keeps one boolean and mirrors it onto the linked graphic. Clicks go through SetIsOn, which
 * stores and shows the new state before raising the event, so listeners read the updated value.
 */
#include "engine/widgets/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    // Setting the current state again raises no event.
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    _onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    SetIsOn(!_isOn);
}

void Toggle::Start() {
    Selectable::Start();
    ShowGraphic();
}

// Someone may have enabled or swapped the checkmark since.
void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowGraphic();
}

}  // namespace engine
