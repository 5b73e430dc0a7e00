/*
 * Converts pointer positions and assigned numbers into a stored value, and that value into anchors
 * for the fill and the handle. Writes to the value pass through Set, while reads clamp it again
 * through Normalise, so the public range fields can change without a call and LateUpdate redraws
 * the result. A press records the pointer and its grab offset; drag events from that pointer then
 * go through MoveTo until its release.
 */
#include "engine/widgets/Slider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace

// The ends are sorted first, so a reversed range works too. With whole numbers, 0.5..3.5 allows
// 1..3: a value of 3.5 rounds to 4 and is brought back to 3.
float Slider::Normalise(float value) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = std::min(std::max(value, lo), hi);
    if (!wholeNumbers) return value;
    // Rounding must not leave a range with fractional ends.
    const float first = std::ceil(lo), last = std::floor(hi);
    // In 0.2..0.8, first is 1 and last is 0, so the lower end 0.2 is returned.
    if (first > last) return lo;  // no whole number in the range
    return std::min(std::max(std::round(value), first), last);
}

float Slider::Value() const {
    return Normalise(_value);
}

bool Slider::Set(float value, bool notify) {
    // NaN fails every comparison, so the clamps would let it through into _value.
    if (std::isnan(value))
        throw std::invalid_argument("slider '" + gameObject().Name() + "': value is not a number");
    if (std::isnan(minValue) || std::isnan(maxValue))
        throw std::invalid_argument("slider '" + gameObject().Name() + "': range " +
                                    std::to_string(minValue) + ".." + std::to_string(maxValue) +
                                    " is not a number");
    // Compares with the clamped reading, not the raw _value: if 8 is stored and maxValue drops to
    // 5, setting 5 raises no event.
    const float before = Value();
    _value = Normalise(value);
    UpdateVisuals();
    if (_value == before) return false;
    if (notify) _onValueChanged.Invoke(_value);
    return true;
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    // Holds for a reversed range as well: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
    return Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * Clamp01(normalized));
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    if (GameObject* fill = fillRect.Get()) {
        fill->Rect().anchorMin.x = 0;
        fill->Rect().anchorMax.x = n;
    }
    if (GameObject* handle = handleRect.Get()) handle->Rect().anchorMin.x = handle->Rect().anchorMax.x = n;
}

GameObject& Slider::SlideArea() const {
    if (GameObject* handle = handleRect.Get(); handle && handle->Parent()) return *handle->Parent();
    if (GameObject* fill = fillRect.Get(); fill && fill->Parent()) return *fill->Parent();
    return gameObject();
}

void Slider::MoveTo(Vec2 canvasPoint) {
    const RectTransform& area = SlideArea().Rect();
    const float width = area.Size().x;
    // An area without width would make the division below meaningless, so the value stays as it
    // is.
    if (width <= 0) return;
    const float x = area.WorldToLocal(canvasPoint).x - _grabOffset;
    SetNormalizedValue(x / width);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(data);
    _dragPointer = data.pointerId;
    _grabOffset = 0;
    if (GameObject* handle = handleRect.Get();
        handle && handle->ActiveInHierarchy() && handle->Rect().WorldRect().Contains(data.position)) {
        // Must be measured before MoveTo changes the value. On a 200-wide area at 0.5 the centre
        // is at 100; a press at 108 stores 8, and MoveTo gets 100 / 200 = 0.5 again.
        const RectTransform& area = SlideArea().Rect();
        _grabOffset = area.WorldToLocal(data.position).x - NormalizedValue() * area.Size().x;
    }
    MoveTo(data.position);
}

void Slider::OnPointerUp(PointerEventData& data) {
    Selectable::OnPointerUp(data);
    if (_dragPointer == data.pointerId) _dragPointer.reset();
}

void Slider::OnBeginDrag(PointerEventData& data) {
    // An empty _dragPointer also differs from the id, so drags without an accepted press are
    // dropped.
    if (!IsInteractable() || _dragPointer != data.pointerId) return;
    MoveTo(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (!IsInteractable() || _dragPointer != data.pointerId) return;
    MoveTo(data.position);
}

void Slider::Start() {
    Selectable::Start();
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

}  // namespace engine
