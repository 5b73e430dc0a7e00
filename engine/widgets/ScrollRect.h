#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/widgets/Link.h"
#include "engine/widgets/Scrollbar.h"

namespace engine {

// A vertical scroll area. `content` (a direct child of `viewport`, usually top-anchored and taller
// than it) moves up and down inside the viewport; the viewport should carry a RectMask.
//
// Dragging moves the content with the finger from the moment the drag starts; the mouse wheel moves
// it `scrollSensitivity` units per step. After a drag the content keeps its speed and slows down by
// `decelerationRate` per second (the fraction of speed left after one second). The content stays
// within its bounds at all times (no elastic overshoot): it stops dead at either end. Content shorter
// than the viewport stays at the top.
//
// Movement runs on unscaled time, so lists still scroll while the game is paused.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // Empty: this object.
    Link<GameObject> viewport;
    Link<GameObject> content;
    // Kept in step both ways: it shows the position and viewport/content size, and dragging it scrolls.
    Link<Scrollbar> verticalScrollbar;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 120;

    // 1 with the content's top at the viewport's top, 0 with its bottom at the viewport's bottom.
    float VerticalNormalizedPosition() const;
    // Clamped to 0..1. NaN throws std::invalid_argument.
    void SetVerticalNormalizedPosition(float position);
    // Content speed in viewport units per second (y down: negative moves the content up).
    float Velocity() const { return _velocity; }
    void StopMovement() { _velocity = 0; }
    bool IsDragging() const { return _dragPointer.has_value(); }
    // Raised with (0, vertical normalised position) whenever that position changes.
    Event<Vec2>& OnValueChanged() { return _onValueChanged; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    GameObject& Viewport() const;
    // The content when it is set up correctly; logs a misplaced content once.
    GameObject* Content() const;
    // How far the content can travel: its height beyond the viewport's, never negative.
    float Range(const GameObject& content) const;
    float ContentTop(const GameObject& content) const;
    // Moves the content's top edge to `top` (viewport units), clamped to the bounds.
    void SetContentTop(GameObject& content, float top);
    float NormalizedOf(const GameObject& content) const;
    // Re-clamps, tells listeners about a position change, and brings the scrollbar in line.
    void Sync();
    // Records the current position as the last one told, the first time anything moves.
    void Seed();
    void SubscribeScrollbar();
    void UnsubscribeScrollbar();
    void OnScrollbarChanged(float value);

    float _velocity = 0;
    std::optional<int> _dragPointer;
    float _dragStartCursor = 0;  // viewport-local y of the finger when the drag started
    float _dragStartTop = 0;
    float _prevTop = 0;  // content top at the previous Update, for the drag speed
    bool _draggedThisFrame = false;
    std::optional<float> _lastNotified;
    Link<Scrollbar> _subscribed;
    EventToken _scrollbarToken = 0;
    mutable std::string _reported;
    Event<Vec2> _onValueChanged;
};

}  // namespace engine
