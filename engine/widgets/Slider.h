#pragma once

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "engine/widgets/Selectable.h"

namespace engine {

// A horizontal slider, minimum at the left. Pressing anywhere on it moves the value to the finger
// (pressing the handle itself keeps the finger's offset from its centre, so it does not jump), and
// dragging carries it along. The finger is mapped through the handle's parent (its slide area),
// else the fill's parent, else the slider's own rectangle.
//
// Value() always lies in the current range: when minValue/maxValue/wholeNumbers change, the next
// read reflects it (without an OnValueChanged).
class Slider : public Selectable, public IBeginDragHandler, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // Its anchorMax.x follows the normalised value (anchorMin.x is set to 0).
    Link<GameObject> fillRect;
    // Anchored horizontally at the normalised value.
    Link<GameObject> handleRect;

    float Value() const;
    // Clamped to the range (and rounded with wholeNumbers); OnValueChanged is raised when the value
    // changed. Throws std::invalid_argument for a value or range that is not a number.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);
    Event<float>& OnValueChanged() { return _onValueChanged; }

    // Lays the fill and the handle out for the current value.
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float Normalise(float value) const;
    bool Set(float value, bool notify);
    GameObject& SlideArea() const;
    void MoveTo(Vec2 canvasPoint);

    float _value = 0;
    std::optional<int> _dragPointer;  // the pointer that pressed; others are ignored
    float _grabOffset = 0;            // finger's distance from the handle centre, in slide-area units
    Event<float> _onValueChanged;
};

}  // namespace engine
