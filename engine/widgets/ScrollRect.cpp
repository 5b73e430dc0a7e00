/*
 * Moves a content object up and down inside a viewport in response to drags, the wheel, a
 * scrollbar, a fling or a direct call. The state that counts is the content's top edge in viewport
 * coordinates, which SetContentTop keeps between -Range and 0. Input handlers move the content and
 * then call Sync, which clamps again, updates the scrollbar and raises the change event. Update
 * derives the fling speed from how far the content moved since the previous Update, and LateUpdate
 * syncs again after the content's own layout.
 */
#include "engine/widgets/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/widgets/LayoutGroup.h"

namespace engine {

namespace {

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Below this speed (units per second) a fling is over.
constexpr float kRestSpeed = 1;

}  // namespace

GameObject& ScrollRect::Viewport() const {
    if (GameObject* v = viewport.Get()) return *v;
    return gameObject();
}

GameObject* ScrollRect::Content() const {
    GameObject* c = content.Get();
    if (!c) return nullptr;
    const GameObject& vp = Viewport();
    // Range and ContentTop compare the content's rectangle in its parent with the viewport's size,
    // which only makes sense when that parent is the viewport. Misplaced content is treated as no
    // content.
    if (c->Parent() != &vp) {
        std::string problem = "Scroll rect '" + gameObject().Name() + "': content '" + c->Name() +
                              "' is not a child of its viewport '" + vp.Name() + "'";
        if (_reported != problem) {
            _reported = std::move(problem);
            engine().GetLog().Error(_reported);
        }
        return nullptr;
    }
    _reported.clear();
    return c;
}

float ScrollRect::Range(const GameObject& c) const {
    return std::max(0.0f, c.Rect().RectInParent().height - Viewport().Rect().Size().y);
}

float ScrollRect::ContentTop(const GameObject& c) const {
    return c.Rect().RectInParent().Top();
}

void ScrollRect::SetContentTop(GameObject& c, float top) {
    top = std::clamp(top, -Range(c), 0.0f);
    // Shifts by the difference instead of assigning a position, so the result does not depend on
    // the content's anchors or pivot.
    c.Rect().anchoredPosition.y += top - ContentTop(c);
}

float ScrollRect::NormalizedOf(const GameObject& c) const {
    const float range = Range(c);
    if (range <= 0) return 1;
    // With content 1000 high in a viewport of 400 the range is 600, and a top of -150 gives 1 -
    // 0.25 = 0.75. SetVerticalNormalizedPosition does the reverse: (0.75 - 1) * 600 = -150.
    return Clamp01(1 + ContentTop(c) / range);
}

float ScrollRect::VerticalNormalizedPosition() const {
    const GameObject* c = Content();
    return c ? NormalizedOf(*c) : 1;
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    if (std::isnan(position))
        throw std::invalid_argument("scroll rect '" + gameObject().Name() + "': position is not a number");
    // Must come before the move: with nothing recorded yet, Sync would take the new position as
    // the starting one and raise no event.
    Seed();
    GameObject* c = Content();
    if (!c) return;
    SetContentTop(*c, (Clamp01(position) - 1) * Range(*c));
    Sync();
}

void ScrollRect::Seed() {
    if (!_lastNotified) _lastNotified = VerticalNormalizedPosition();
}

void ScrollRect::Sync() {
    GameObject* c = Content();
    if (c) SetContentTop(*c, ContentTop(*c));  // the content or viewport may have changed size
    const float position = c ? NormalizedOf(*c) : 1;
    SubscribeScrollbar();
    if (Scrollbar* bar = verticalScrollbar.Get()) {
        const float contentHeight = c ? c->Rect().RectInParent().height : 0;
        bar->SetSize(contentHeight > 0 ? Clamp01(Viewport().Rect().Size().y / contentHeight) : 1);
        // Without notification, because the bar's event leads to OnScrollbarChanged, which would
        // stop a running fling.
        bar->SetValueWithoutNotify(position);
    }
    if (!_lastNotified) {
        _lastNotified = position;
    } else if (*_lastNotified != position) {
        // Stored before the event is raised, so a listener that scrolls again is compared with the
        // current position.
        _lastNotified = position;
        _onValueChanged.Invoke({0, position});
    }
}

void ScrollRect::SubscribeScrollbar() {
    Scrollbar* bar = verticalScrollbar.Get();
    // Runs on every Sync, so a scrollbar that is swapped or destroyed is noticed here; an
    // unchanged one costs just this comparison.
    if (bar == _subscribed.Get()) return;
    UnsubscribeScrollbar();
    if (!bar) return;
    _scrollbarToken = bar->OnValueChanged().Add([this](float value) { OnScrollbarChanged(value); });
    _subscribed = bar;
}

void ScrollRect::UnsubscribeScrollbar() {
    if (Scrollbar* old = _subscribed.Get()) old->OnValueChanged().Remove(_scrollbarToken);
    _subscribed.Reset();
    _scrollbarToken = 0;
}

void ScrollRect::OnScrollbarChanged(float value) {
    StopMovement();
    SetVerticalNormalizedPosition(value);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (_dragPointer) return;  // one finger drives the list
    GameObject* c = Content();
    if (!c) return;
    Seed();
    _dragPointer = data.pointerId;
    _velocity = 0;
    // Measured in the viewport, which stays put while the content moves under the finger.
    _dragStartCursor = Viewport().Rect().WorldToLocal(data.position).y;
    _dragStartTop = _prevTop = ContentTop(*c);
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (_dragPointer != data.pointerId) return;
    GameObject* c = Content();
    if (!c) return;
    const float cursor = Viewport().Rect().WorldToLocal(data.position).y;
    // Worked out from the start of the drag, not step by step. A finger that goes 50 units past an
    // end must come back those 50 before the content moves again.
    SetContentTop(*c, _dragStartTop + cursor - _dragStartCursor);
    _draggedThisFrame = true;
    Sync();
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (_dragPointer != data.pointerId) return;
    _dragPointer.reset();
    _draggedThisFrame = true;  // the last movement still counts towards the fling speed
}

void ScrollRect::OnScroll(PointerEventData& data) {
    GameObject* c = Content();
    if (!c) return;
    Seed();
    _velocity = 0;
    SetContentTop(*c, ContentTop(*c) + data.scrollDelta.y * scrollSensitivity);
    // Keeps the wheel's jump from being counted as drag speed in the next Update.
    _prevTop = ContentTop(*c);
    Sync();
}

void ScrollRect::Start() {
    Seed();
    if (const GameObject* c = Content()) _prevTop = ContentTop(*c);
}

void ScrollRect::OnDisable() {
    _dragPointer.reset();
    _draggedThisFrame = false;
    _velocity = 0;
    // The callback captures this object, so it is taken off the bar; a later Sync adds it again.
    UnsubscribeScrollbar();
}

void ScrollRect::Update() {
    GameObject* c = Content();
    if (!c) return;
    const Time& time = engine().GetTime();
    // The cap keeps one very long frame from throwing the content far along.
    const float dt = std::min(time.unscaledDeltaTime, time.maximumDeltaTime);
    const float top = ContentTop(*c);
    // The new speed is weighted by dt * 10, at most 1: a 0.02 s frame closes a fifth of the gap,
    // one of 0.1 s or more all of it. A finger held still draws the speed towards 0, so letting go
    // then gives little or no fling.
    if (IsDragging() || _draggedThisFrame) {
        // Smoothed, so one uneven frame does not decide the fling.
        if (dt > 0) _velocity += ((top - _prevTop) / dt - _velocity) * std::min(1.0f, dt * 10);
        _draggedThisFrame = false;
    } else if (!inertia) {
        _velocity = 0;
    } else if (_velocity != 0 && dt > 0) {
        // Raising the rate to the power of dt makes the slowdown independent of frame rate: two
        // frames of 0.5 s leave the same speed as one of 1 s.
        _velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (std::fabs(_velocity) < kRestSpeed) _velocity = 0;
        const float target = top + _velocity * dt;
        const float clamped = std::clamp(target, -Range(*c), 0.0f);
        if (clamped != target) _velocity = 0;  // ran into an end
        SetContentTop(*c, clamped);
    }
    _prevTop = ContentTop(*c);
    Sync();
}

void ScrollRect::LateUpdate() {
    // Lay the content out first, so its height (fitted to its children) is this frame's.
    if (GameObject* c = Content())
        if (auto* group = c->GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled())
            group->TryLayoutNow();
    Sync();
}

}  // namespace engine
