#pragma once

#include "engine/events/Event.h"
#include "engine/widgets/Selectable.h"

namespace engine {

// An on/off switch: a tap flips it, and its graphic (the checkmark) is enabled exactly while it is on.
// Starts off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Link<Graphic> graphic;

    bool IsOn() const { return _isOn; }
    // Raises OnValueChanged when the state changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Event<bool>& OnValueChanged() { return _onValueChanged; }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void ShowGraphic();

    bool _isOn = false;
    Event<bool> _onValueChanged;
};

}  // namespace engine
