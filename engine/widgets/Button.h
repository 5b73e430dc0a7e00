#pragma once

#include "engine/events/Event.h"
#include "engine/widgets/Selectable.h"

namespace engine {

// Raises OnClick when tapped (pressed and released on it without a drag) while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<>& OnClick() { return _onClick; }

    void OnPointerClick(PointerEventData& data) override;

private:
    Event<> _onClick;
};

}  // namespace engine
