#pragma once

#include "engine/math/Vec.h"

namespace engine {

class GameObject;

// What a pointer handler is told. Positions are canvas units.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;                  // where the pointer is now
    Vec2 pressPosition;             // where it went down
    Vec2 delta;                     // movement since the previous event of this pointer
    Vec2 scrollDelta;               // wheel steps (y > 0: away from the user)
    GameObject* pressed = nullptr;  // the object that took the press
    GameObject* hit = nullptr;      // the object under the pointer now
    bool dragging = false;
};

// Components implement these to hear pointers on their object or any descendant of it: the first object
// up the hierarchy from the hit with a handler of the kind takes the event.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
// Press and release on the same handler without a drag in between; data.pressPosition is the press.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

}  // namespace engine
