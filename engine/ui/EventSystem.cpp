/*
 * Queues pointer input and, in the engine's input step, turns it into calls on UI handlers.
 * Hit-testing walks the canvas roots from the last drawn to the first to find one graphic, and a
 * search up its parents finds the component that takes the event. A press records its handler
 * objects under the pointer id, and later moves and the release are matched against those records.
 * The recorded press, click and drag objects carry lifetime tokens, because an object can be
 * destroyed while the pointer is held.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// The first active, enabled component implementing I on the object or up its parents.
template <typename I>
std::pair<GameObject*, I*> FindHandler(GameObject* from) {
    for (GameObject* go = from; go; go = go->Parent()) {
        if (go->IsDestroyed() || !go->ActiveInHierarchy()) continue;
        for (const auto& c : go->Components())
            if (auto* handler = dynamic_cast<I*>(c.get());
                handler && c->IsActiveAndEnabled() && !c->IsDestroyed())
                return {go, handler};
    }
    return {nullptr, nullptr};
}

// Tests the token before touching the object, which may be a dangling pointer by now. FindHandler
// also climbs to parents, so a result found on another object is rejected: an event meant for this
// object must not leak to an ancestor.
template <typename I>
I* HandlerOn(GameObject* object, const std::weak_ptr<const void>& alive) {
    if (!object || alive.expired()) return nullptr;
    auto [go, handler] = FindHandler<I>(object);
    return go == object ? handler : nullptr;
}

// Depth-first search in reverse drawing order, so the first hit is the one drawn on top. Group
// state is passed down by value, so one branch's groups do not affect its siblings.
std::optional<EventSystem::Hit> RaycastObject(GameObject& object, GroupState inherited, Vec2 point) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return std::nullopt;
    GroupState state = ApplyGroup(object, inherited);
    if (!state.blocksRaycasts) return std::nullopt;
    // A mask shows nothing of its subtree outside its rect, so nothing there can be touched either.
    if (object.GetComponent<RectMask>() != nullptr && !object.Rect().WorldRect().Contains(point))
        return std::nullopt;
    // Children are drawn over their parent and later siblings over earlier ones, so three children
    // are tried as 2, 1, 0 before the object's own graphics.
    for (std::size_t i = object.ChildCount(); i-- > 0;)
        if (auto hit = RaycastObject(object.Child(i), state, point)) return hit;
    const auto& components = object.Components();
    for (std::size_t i = components.size(); i-- > 0;) {
        auto* graphic = dynamic_cast<Graphic*>(components[i].get());
        // A graphic in a non-interactable group still counts as a hit. It therefore covers what
        // lies beneath it, and the caller decides to ignore the event.
        if (graphic && graphic->raycastTarget && graphic->IsActiveAndEnabled() && !graphic->IsDestroyed() &&
            graphic->Raycast(point))
            return EventSystem::Hit{&object, graphic, state.interactable};
    }
    return std::nullopt;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : _engine(engine) {
    _engine.InputStep().Add(this, &EventSystem::ProcessQueued);
}

// The input step was given this object's address, so the hook must go before the object does. The
// engine has to outlive the event system for this call.
EventSystem::~EventSystem() {
    _engine.InputStep().Remove(this, &EventSystem::ProcessQueued);
}

void EventSystem::PointerDown(int id, Vec2 p) {
    _queue.push_back({Kind::Down, id, p, {}});
}
void EventSystem::PointerMove(int id, Vec2 p) {
    _queue.push_back({Kind::Move, id, p, {}});
}
void EventSystem::PointerUp(int id, Vec2 p) {
    _queue.push_back({Kind::Up, id, p, {}});
}
// Scrolling belongs to no pressed pointer; the id 0 is a filler that ScrollAt does not read.
void EventSystem::Scroll(Vec2 p, Vec2 delta) {
    _queue.push_back({Kind::Scroll, 0, p, delta});
}

std::optional<EventSystem::Hit> EventSystem::Raycast(Vec2 point) const {
    auto roots = UiRootsInDrawOrder(_engine);
    for (std::size_t i = roots.size(); i-- > 0;)
        if (auto hit = RaycastObject(*roots[i], {}, point)) return hit;
    return std::nullopt;
}

void EventSystem::ProcessQueued() {
    // The batch is taken out first, so input queued by a handler lands in the emptied member and
    // waits for the next call instead of invalidating this loop.
    auto queue = std::move(_queue);
    _queue.clear();
    for (const Input& input : queue) {
        // Caught per input, so one failing handler does not lose the rest of the batch. Handler
        // calls still due for the same input are skipped.
        try {
            Handle(input);
        } catch (...) {
            _engine.GetLog().Exception("Pointer handler failed: " +
                                       DescribeException(std::current_exception()));
        }
    }
}

void EventSystem::Handle(const Input& input) {
    switch (input.kind) {
        case Kind::Down:
            Down(input);
            break;
        case Kind::Move:
            Move(input);
            break;
        case Kind::Up:
            Up(input);
            break;
        case Kind::Scroll:
            ScrollAt(input);
            break;
    }
}

void EventSystem::Down(const Input& input) {
    // A second press with an id that is still down first releases the old press, so its handlers
    // get their up or end-drag call and the entry below starts fresh.
    if (_pointers.count(input.pointerId)) Up({Kind::Up, input.pointerId, input.position, {}});
    Pointer& p = _pointers[input.pointerId];
    p.data = {};
    p.data.pointerId = input.pointerId;
    p.data.position = p.data.pressPosition = input.position;
    auto hit = Raycast(input.position);
    p.data.hit = hit ? hit->object : nullptr;
    // A press on nothing keeps its entry, so IsPointerDown is true, but it has no handlers and
    // cannot click.
    if (!hit) return;
    if (!hit->interactable) {
        p.swallowed = true;
        return;
    }
    auto [downObject, down] = FindHandler<IPointerDownHandler>(hit->object);
    auto [clickObject, click] = FindHandler<IPointerClickHandler>(hit->object);
    auto [dragObject, drag] = FindHandler<IDragHandler>(hit->object);
    // An object that only handles clicks still becomes the pressed object, and it gets the up
    // event if it also handles that.
    p.pressHandler = downObject ? downObject : clickObject;
    p.clickHandler = clickObject;
    p.dragHandler = dragObject;
    if (p.pressHandler) p.pressAlive = p.pressHandler->Lifetime();
    if (p.clickHandler) p.clickAlive = p.clickHandler->Lifetime();
    if (p.dragHandler) p.dragAlive = p.dragHandler->Lifetime();
    p.eligibleForClick = true;
    p.data.pressed = p.pressHandler;
    if (down) down->OnPointerDown(p.data);
}

void EventSystem::Move(const Input& input) {
    auto it = _pointers.find(input.pointerId);
    if (it == _pointers.end()) return;  // hovering: nothing listens to it
    Pointer& p = it->second;
    // The delta runs from the previous position, while pressPosition stays fixed for the threshold
    // test below.
    p.data.delta = input.position - p.data.position;
    p.data.position = input.position;
    if (p.swallowed) return;
    // A press at (100, 100) moved to (112, 116) has travelled exactly 20 units, which starts the
    // drag. Without a drag handler the click stays eligible however far the pointer moves.
    if (!p.data.dragging && p.dragHandler &&
        (input.position - p.data.pressPosition).Length() >= kDragThreshold) {
        p.data.dragging = true;
        p.eligibleForClick = false;
        if (auto* begin = HandlerOn<IBeginDragHandler>(p.dragHandler, p.dragAlive))
            begin->OnBeginDrag(p.data);
    }
    // The move that starts a drag also delivers OnDrag, right after OnBeginDrag.
    if (p.data.dragging)
        if (auto* drag = HandlerOn<IDragHandler>(p.dragHandler, p.dragAlive)) drag->OnDrag(p.data);
}

void EventSystem::Up(const Input& input) {
    auto it = _pointers.find(input.pointerId);
    if (it == _pointers.end()) return;
    // A release at a new position is first played as a move, so a jump past the threshold becomes
    // a drag rather than a click.
    if (input.position.x != it->second.data.position.x || input.position.y != it->second.data.position.y)
        Move({Kind::Move, input.pointerId, input.position, {}});
    // Copied and erased before the up, click and end-drag handlers run, so they see the pointer as
    // released and an error in one cannot leave it held.
    Pointer p = it->second;
    _pointers.erase(it);
    if (p.swallowed) return;
    p.data.delta = {};
    auto hit = Raycast(input.position);
    p.data.hit = hit ? hit->object : nullptr;
    if (auto* up = HandlerOn<IPointerUpHandler>(p.pressHandler, p.pressAlive)) up->OnPointerUp(p.data);
    if (p.eligibleForClick && hit && hit->interactable) {
        // The search starts again from the graphic under the release, so pressing one child of a
        // button and releasing over another still clicks, while releasing outside it does not.
        auto [clickObject, click] = FindHandler<IPointerClickHandler>(hit->object);
        if (click && clickObject == p.clickHandler && !p.clickAlive.expired()) click->OnPointerClick(p.data);
    }
    if (p.data.dragging)
        if (auto* end = HandlerOn<IEndDragHandler>(p.dragHandler, p.dragAlive)) end->OnEndDrag(p.data);
}

void EventSystem::ScrollAt(const Input& input) {
    auto hit = Raycast(input.position);
    if (!hit || !hit->interactable) return;
    auto [object, handler] = FindHandler<IScrollHandler>(hit->object);
    if (!handler) return;
    PointerEventData data;
    data.position = input.position;
    data.scrollDelta = input.delta;
    data.hit = hit->object;
    handler->OnScroll(data);
}

}  // namespace engine
