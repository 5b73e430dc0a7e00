#pragma once

#include <set>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/widgets/Link.h"

namespace engine {

// Base of the widgets a finger presses: an interactable flag that enclosing canvas groups can
// override, and a target graphic tinted by the current state.
//
// Tinting multiplies: the graphic keeps its own colour (whatever its owner last set) and is shown
// as that colour times the state colour, so a white normalColor leaves it as authored. The tint is
// applied in LateUpdate, and at once when the press state changes, so it is right before drawing.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class State { Normal, Pressed, Disabled };

    bool interactable = true;
    // Empty: the Image on this object.
    Link<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // False when the flag is off or an enclosing canvas group (up to one that ignores its parents)
    // is not interactable.
    bool IsInteractable() const;
    // A pointer went down on it and has not come up yet.
    bool IsPressed() const { return !_pressedPointers.empty(); }
    State CurrentState() const;
    Graphic* TargetGraphic() const;
    // Brings the target graphic's tint in line with the current state now.
    void ApplyTint();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Gives the graphic we last tinted its own colour back.
    void RestoreTint();

    std::set<int> _pressedPointers;
    Link<Graphic> _tinted;
    Color _ownColor;  // the tinted graphic's colour before the tint
    Color _written;   // what we last wrote to it, to spot colour changes made by others
};

}  // namespace engine
