/*
 * Moves the handle to the pointer during a drag and samples its centre on each fixed step to
 * detect fast movement. A fast sample starts a delayed report to the tap game, and the running
 * delay itself limits the rate. Letting go stops the sampling and restores the position recorded
 * in Start.
 */
#include "game/Gameplay/MiniGame/Drag/DragMiniGame.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/Gameplay/MiniGame/Tap/SimpleTapGameplay.h"

namespace game {

engine::Vec3 DragMiniGame::Position() const {
    const engine::Vec2 centre = gameObject().Rect().WorldRect().Center();
    return {centre.x, centre.y, 0};
}

void DragMiniGame::SetPosition(engine::Vec3 position) {
    engine::RectTransform& rect = gameObject().Rect();
    const engine::Vec3 now = Position();
    // The anchored position is in the parent's units; undo the scale above the handle.
    const engine::Vec2 scale = rect.WorldScale();
    // Dividing the local scale out of the world scale leaves the parent's. With world scale 1 and
    // local scale 0.5 the parent's is 2, so a 100-unit canvas move adds 50 to the anchored
    // position. A zero local scale cannot be divided out, so 1 is assumed.
    const float parentX = rect.localScale.x != 0 ? scale.x / rect.localScale.x : 1;
    const float parentY = rect.localScale.y != 0 ? scale.y / rect.localScale.y : 1;
    if (parentX != 0) rect.anchoredPosition.x += (position.x - now.x) / parentX;
    if (parentY != 0) rect.anchoredPosition.y += (position.y - now.y) / parentY;
}

void DragMiniGame::Start() {
    startTranform = Position();
}

void DragMiniGame::OnDrag(engine::PointerEventData& eventData) {
    isDrag = true;
    SetPosition({eventData.position.x, eventData.position.y, 0});
}

void DragMiniGame::OnEndDrag(engine::PointerEventData& /*eventData*/) {
    isDrag = false;
    SetPosition(startTranform);
}

void DragMiniGame::FixedUpdate() {
    if (!isDrag) return;
    const engine::Vec3 position = Position();
    const bool fast =
        std::abs(oldPoint.x - position.x) > FastMove || std::abs(oldPoint.y - position.y) > FastMove;
    if (fast && !pendingStep.IsRunning())
        pendingStep = engine().StartRoutine(*this, StepDelaySeconds, [this] { DragSentDelay(); });
    // Updated after the comparison, and also while a delay runs, so DragSentDelay reports the
    // latest sample rather than the one that triggered it.
    oldPoint = position;
}

void DragMiniGame::DragSentDelay() {
    if (SimpleTapGameplay* game = tapGameplay.Get())
        game->Drag({oldPoint.x, oldPoint.y});
    else
        engine().GetLog().Error("DragMiniGame on '" + gameObject().Name() + "' has no tapGameplay");
    pendingStep = {};
}

}  // namespace game
