/*
 * Tracks which pointers are pressing a widget and tints its target graphic to match. Every tint is
 * computed from the graphic's own colour, remembered in _ownColor, while _written holds the last
 * colour put on it so that outside changes can be told apart. ApplyTint runs on press changes and
 * each LateUpdate, and OnDisable gives the colour back.
 */
#include "engine/widgets/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const GameObject* go = &gameObject(); go; go = go->Parent()) {
        const CanvasGroup* group = go->GetComponent<CanvasGroup>();
        if (!group || !group->Enabled()) continue;
        // Tested before ignoreParentGroups, so a group that ignores its parents can still block
        // the widget itself.
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    return IsPressed() ? State::Pressed : State::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Image>();
}

void Selectable::ApplyTint() {
    Graphic* graphic = TargetGraphic();
    if (graphic != _tinted.Get()) {
        // The previous graphic gets its own colour back first, or it would stay tinted after the
        // switch.
        RestoreTint();
        _tinted = graphic;
        if (graphic) _ownColor = graphic->color;
    } else if (graphic && graphic->color != _written) {
        _ownColor = graphic->color;  // recoloured by its owner since our last tint
    }
    if (!graphic) return;
    Color tint = normalColor;
    switch (CurrentState()) {
        case State::Normal:
            tint = normalColor;
            break;
        case State::Pressed:
            tint = pressedColor;
            break;
        case State::Disabled:
            tint = disabledColor;
            break;
    }
    // Starting from _ownColor keeps repeated calls stable; multiplying the shown colour again
    // would turn 0.78 into about 0.61 on the second call.
    _written = Multiply(_ownColor, tint);
    graphic->color = _written;
}

void Selectable::RestoreTint() {
    // A colour set by someone else since the last tint is left as it is.
    if (Graphic* old = _tinted.Get(); old && old->color == _written) old->color = _ownColor;
    _tinted.Reset();
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    _pressedPointers.insert(data.pointerId);
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    // No check for interactable here: a widget switched off during a press must still drop the
    // pointer, or it would count as pressed once switched on again.
    if (_pressedPointers.erase(data.pointerId) != 0) ApplyTint();
}

void Selectable::Start() {
    ApplyTint();
}

void Selectable::OnDisable() {
    // A pointer that comes up while we are inactive is never reported to us.
    _pressedPointers.clear();
    RestoreTint();
}

void Selectable::LateUpdate() {
    ApplyTint();
}

}  // namespace engine
