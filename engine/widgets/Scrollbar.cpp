/*
 * Keeps a value and a handle size, both within 0 to 1, and shows them by anchoring the handle
 * inside its parent. Pointer input takes the opposite path: MoveTo turns a finger position into a
 * value and passes it to SetValue, which redraws the handle and raises the event. A drag only
 * counts for the pointer recorded by OnPointerDown, which also sets the grab offset that MoveTo
 * subtracts.
 */
#include "engine/widgets/Scrollbar.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace

bool Scrollbar::Set(float value, bool notify) {
    if (std::isnan(value))
        throw std::invalid_argument("scrollbar '" + gameObject().Name() + "': value is not a number");
    value = Clamp01(value);
    // Compared after clamping, so pushing further past an end raises no event.
    const bool changed = value != _value;
    _value = value;
    UpdateVisuals();
    if (changed && notify) _onValueChanged.Invoke(_value);
    return changed;
}

void Scrollbar::SetValue(float value) {
    Set(value, true);
}
void Scrollbar::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Scrollbar::SetSize(float size) {
    if (std::isnan(size))
        throw std::invalid_argument("scrollbar '" + gameObject().Name() + "': size is not a number");
    _size = Clamp01(size);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    GameObject* handle = handleRect.Get();
    if (!handle) return;
    // y grows down: value 1 is the top of the track.
    const float top = (1 - _value) * (1 - _size);
    RectTransform& r = handle->Rect();
    // Value 0.5 with size 0.2 gives top 0.4, so the handle spans 0.4 to 0.6 of its parent's
    // height. With zero offsets it follows the parent when that is resized.
    r.anchorMin = {0, top};
    r.anchorMax = {1, top + _size};
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {0, 0};
}

void Scrollbar::MoveTo(Vec2 canvasPoint) {
    GameObject* handle = handleRect.Get();
    if (!handle || !handle->Parent()) return;
    const RectTransform& area = handle->Parent()->Rect();
    const float travel = area.Size().y * (1 - _size);
    // A handle as long as the track has nowhere to go, and the division below needs a travel above
    // 0.
    if (travel <= 0) return;
    const float handleTop = area.WorldToLocal(canvasPoint).y - _grabOffset;
    // Inverse of UpdateVisuals: in a track of 200 with size 0.2 the travel is 160, and a handle
    // top of 40 gives 0.75. Positions beyond the track are clamped in Set.
    SetValue(1 - handleTop / travel);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(data);
    GameObject* handle = handleRect.Get();
    if (!handle || !handle->Parent()) return;
    _dragPointer = data.pointerId;
    const RectTransform& area = handle->Parent()->Rect();
    const float height = area.Size().y;
    const float handleTop = (1 - _value) * (1 - _size) * height;
    const float y = area.WorldToLocal(data.position).y;
    if (handle->Rect().WorldRect().Contains(data.position)) {
        // Remembering where the handle was gripped keeps it from jumping when the drag starts.
        _grabOffset = y - handleTop;
    } else {
        _grabOffset = _size * height / 2;
        MoveTo(data.position);
    }
}

void Scrollbar::OnPointerUp(PointerEventData& data) {
    Selectable::OnPointerUp(data);
    // Another finger coming up leaves the current drag alone.
    if (_dragPointer == data.pointerId) _dragPointer.reset();
}

void Scrollbar::OnBeginDrag(PointerEventData& data) {
    if (!IsInteractable() || _dragPointer != data.pointerId) return;
    MoveTo(data.position);
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (!IsInteractable() || _dragPointer != data.pointerId) return;
    MoveTo(data.position);
}

void Scrollbar::Start() {
    Selectable::Start();
    UpdateVisuals();
}

void Scrollbar::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

}  // namespace engine
