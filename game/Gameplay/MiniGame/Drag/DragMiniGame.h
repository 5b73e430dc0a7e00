#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routines.h"
#include "engine/math/Vec.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/widgets/Link.h"

namespace game {

class SimpleTapGameplay;

// The drag handle: follows the finger, jumps back to where it rested when let go, and while it moves
// more than FastMove units along either axis between two fixed steps sends one drag step at most every
// StepDelaySeconds. Positions are the handle's centre on the canvas.
class DragMiniGame : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    static constexpr float FastMove = 100;
    static constexpr float StepDelaySeconds = 0.1f;

    // Authored.
    engine::Link<SimpleTapGameplay> tapGameplay;

    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    engine::Vec3 Position() const;
    void SetPosition(engine::Vec3 position);
    engine::Vec3 StartPosition() const { return startTranform; }
    bool IsDragging() const { return isDrag; }
    bool IsStepPending() const { return pendingStep.IsRunning(); }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void DragSentDelay();

    engine::Vec3 startTranform{0, 0, 0};
    engine::Vec3 oldPoint{0, 0, 0};
    bool isDrag = false;
    engine::RoutineHandle pendingStep;
};

}  // namespace game
