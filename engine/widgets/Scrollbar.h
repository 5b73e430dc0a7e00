#pragma once

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "engine/widgets/Selectable.h"

namespace engine {

// A vertical scrollbar. Value 1 puts the handle at the top, 0 at the bottom (as a scroll rect's
// vertical position); Size is the handle's share of the track (viewport / content). The handle is
// laid out in its parent (the sliding area) by anchors. Dragging the handle moves the value with the
// finger; pressing the track elsewhere first centres the handle on the finger.
class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
public:
    Link<GameObject> handleRect;

    float Value() const { return _value; }
    // Clamped to 0..1; OnValueChanged is raised when it changed. NaN throws std::invalid_argument.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return _size; }
    // Clamped to 0..1.
    void SetSize(float size);
    Event<float>& OnValueChanged() { return _onValueChanged; }

    // Lays the handle out for the current value and size.
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool Set(float value, bool notify);
    void MoveTo(Vec2 canvasPoint);

    float _value = 1;
    float _size = 0.2f;
    std::optional<int> _dragPointer;
    float _grabOffset = 0;  // finger below the handle's top, in sliding-area units
    Event<float> _onValueChanged;
};

}  // namespace engine
