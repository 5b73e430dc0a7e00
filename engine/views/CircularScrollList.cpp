/*
 * Shows a bank of items on an endless horizontal ring using a fixed set of child boxes. Items sit
 * on unbounded integer slots, slot n showing item n modulo the bank's length, and _position is the
 * fractional slot at the centre. Dragging, coasting and snapping all just change _position and
 * call Layout, which places the boxes and moves those leaving one end to the other. Every movement
 * that runs its course ends in FinishSnap, on a whole slot. Event handlers may start new
 * movements, so _motionChange is compared around such calls to notice it.
 */
#include "engine/views/CircularScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"

namespace engine {

namespace {

// Seconds over which the finger's speed is averaged, so one jerky frame does not decide the throw.
constexpr double kVelocitySmoothing = 0.05;

// The built-in remainder follows the sign of a: -1 % 5 is -1, while this gives 4. n must be above
// 0.
std::int64_t FloorMod(std::int64_t a, std::int64_t n) {
    return ((a % n) + n) % n;
}

}  // namespace

std::string CircularScrollList::Describe() const {
    return "CircularScrollList on '" + gameObject().Name() + "'";
}

std::string CircularScrollList::MissingBoxMessage(const GameObject& box, const std::type_info& wanted) const {
    return Describe() + ": box '" + box.Name() + "' has no " + DemangledName(wanted) + " component";
}

GameObject& CircularScrollList::Container() const {
    GameObject* container = boxContainer.Get();
    return container ? *container : gameObject();
}

// A call such as SnapTo may already have set the list up through EnsureReady; doing it again would
// lose the chosen centre.
void CircularScrollList::Start() {
    _started = true;
    if (HasBank() && !_ready) Setup(false);
}

// Before Start the list is only marked stale, and setup waits for Start or the first call that
// needs it. A new bank begins at item 0, while Reload keeps the centred item if it still exists.
void CircularScrollList::BankChanged() {
    _ready = false;
    if (_started) Setup(false);
}

void CircularScrollList::Reload() {
    if (!HasBank()) throw std::logic_error(Describe() + " has no bank to reload");
    Setup(true);
}

void CircularScrollList::EnsureReady() {
    if (!HasBank()) throw std::logic_error(Describe() + " has no bank");
    if (!_ready) Setup(false);
}

void CircularScrollList::Setup(bool keepCentre) {
    // All checks come before the list's own fields change, so a throw leaves the earlier setup in
    // place. Written as negations, the range tests reject NaN as well.
    if (!(boxSpacing > 0) || !std::isfinite(boxSpacing))
        throw std::runtime_error(Describe() + ": boxSpacing must be a positive number, got " +
                                 std::to_string(boxSpacing));
    if (!(decelerationRate >= 0 && decelerationRate < 1))
        throw std::runtime_error(Describe() + ": decelerationRate must be in [0, 1), got " +
                                 std::to_string(decelerationRate));
    GameObject& container = Container();
    if (container.ChildCount() == 0)
        throw std::runtime_error(Describe() + ": box container '" + container.Name() + "' has no boxes");
    for (std::size_t i = 0; i < container.ChildCount(); ++i) _checkBox(container.Child(i));
    const int length = _bankLength();
    if (length < 0)
        throw std::runtime_error(Describe() + ": the bank's length is negative (" + std::to_string(length) +
                                 ")");

    const int centre = keepCentre && _ready && _centredId >= 0 && _centredId < length ? _centredId : 0;
    // Tells a FinishSnap or Update further up the call stack that its movement has been replaced.
    ++_motionChange;
    _motion = Motion::Resting;
    _velocity = 0;
    _length = length;
    _position = centre;  // slot n shows item n from here on
    _centredId = length > 0 ? centre : -1;

    _boxes.clear();
    const std::size_t count = container.ChildCount();
    for (std::size_t i = 0; i < count; ++i)
        _boxes.push_back({&container.Child(i), container.Child(i).Lifetime(), 0});
    const std::int64_t start = WindowStart(_position);
    const auto n = static_cast<std::int64_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& object = *_boxes[i].object;
        RectTransform& rect = object.Rect();
        // Changing stretched anchors can change the size, so it is read first and written back
        // after. Centred anchors let Layout treat x as the distance from the container's middle.
        const Vec2 size = rect.Size();
        rect.anchorMin.x = rect.anchorMax.x = rect.pivot.x = 0.5f;
        // With 5 boxes and centre 0 the window starts at -2, and children 0 to 4 take slots -1, 0,
        // 1, 2 and -2. Child 1 is therefore the centred one.
        rect.SetSize(size);
        // Child i takes the i-th slot of the ring that begins left of the centre.
        _boxes[i].slot = start + FloorMod(centre - 1 + static_cast<std::int64_t>(i) - start, n);
    }
    // Must be set before the Layout call below, which does nothing on a list that is not ready.
    _ready = true;
    for (Box& box : _boxes) {
        // An empty bank hides the boxes; presenting one would take a remainder by zero.
        box.object->SetActive(length > 0);
        if (length > 0) Present(box);
    }
    Layout();
}

int CircularScrollList::Wrap(std::int64_t slot) const {
    return static_cast<int>(FloorMod(slot, _length));
}

// For 5 boxes, position 0 gives slots -2..2. At 0.6 the start is ceil(-1.9) = -1, so the window is
// -1..3 and the box from slot -2 moves to 3.
std::int64_t CircularScrollList::WindowStart(double position) const {
    // The band spans count x spacing around the centre; a box at its right edge belongs on the left.
    return static_cast<std::int64_t>(std::ceil(position - static_cast<double>(_boxes.size()) / 2.0));
}

std::int64_t CircularScrollList::CentreSlot() const {
    const std::int64_t start = WindowStart(_position);
    const auto nearest = static_cast<std::int64_t>(std::floor(_position + 0.5));
    // The clamp matters for a single box: at position 0.5 the nearest slot rounds to 1, but the
    // window holds only slot 0.
    return std::clamp(nearest, start, start + static_cast<std::int64_t>(_boxes.size()) - 1);
}

GameObject* CircularScrollList::CenteredBox() const {
    if (!_ready || _length == 0) return nullptr;
    const std::int64_t centre = CentreSlot();
    // The lifetime is tested before the raw pointer is handed out, so a destroyed centre box
    // yields null.
    for (const Box& box : _boxes)
        if (box.slot == centre && !box.alive.expired()) return box.object;
    return nullptr;
}

void CircularScrollList::Present(Box& box) {
    _present(*box.object, Wrap(box.slot));
}

void CircularScrollList::Layout() {
    if (!_ready || _length == 0) return;
    const auto n = static_cast<std::int64_t>(_boxes.size());
    const std::int64_t start = WindowStart(_position);
    for (Box& box : _boxes) {
        if (box.alive.expired()) continue;
        // A box moves only by multiples of n, so no two boxes ever share a slot, and content is
        // presented again only when the slot changes.
        const std::int64_t slot = start + FloorMod(box.slot - start, n);
        if (slot != box.slot) {
            box.slot = slot;
            Present(box);
        }
        // Subtracting in double before narrowing keeps the offset exact enough even after many
        // laps.
        const double offset = (static_cast<double>(slot) - _position) * boxSpacing;
        box.object->Rect().anchoredPosition.x = static_cast<float>(offset);
    }
    const int centred = Wrap(CentreSlot());
    // Runs after all boxes are placed and with the id already stored, so a handler sees a
    // consistent list and may start a movement from here.
    if (centred != _centredId) {
        _centredId = centred;
        _centredChanged.Invoke(centred);
    }
}

// Puts the children in the order Setup assigns slots: with 5 boxes around slot 7, that is 6, 7, 8,
// 9, 5. A later Reload then finds the same child at the centre. Destroyed boxes take no index.
void CircularScrollList::ReorderChildren() {
    const std::int64_t centre = CentreSlot();
    const auto n = static_cast<std::int64_t>(_boxes.size());
    const std::int64_t start = WindowStart(_position);
    std::size_t index = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t slot = start + FloorMod(centre - 1 + i - start, n);
        for (const Box& box : _boxes) {
            if (box.slot != slot || box.alive.expired()) continue;
            box.object->SetSiblingIndex(index++);
            break;
        }
    }
}

std::int64_t CircularScrollList::RestingTarget() const {
    // Where coasting from here would come to rest: speed decays as rate^t, covering v / -ln(rate).
    double ahead = 0;
    // At 3 slots per second and a rate of 0.135, -ln(rate) is about 2, so 1.5 slots remain; from
    // 4.2 that rounds to slot 6. A rate of 0 means no coasting, just the nearest slot.
    if (decelerationRate > 0 && decelerationRate < 1)
        ahead = _velocity / -std::log(static_cast<double>(decelerationRate));
    return static_cast<std::int64_t>(std::floor(_position + ahead + 0.5));
}

// During a snap, counting from its destination lets quick repeated steps add up instead of
// restarting from wherever the list is.
std::int64_t CircularScrollList::BaseSlot() const {
    return _motion == Motion::Snapping ? _snapTo : static_cast<std::int64_t>(std::floor(_position + 0.5));
}

void CircularScrollList::BeginSnap(std::int64_t target) {
    ++_motionChange;
    _motion = Motion::Snapping;
    _velocity = 0;
    _snapFrom = _position;
    _snapTo = target;
    _snapElapsed = 0;
    // Finishing here also keeps Update from dividing by a zero duration.
    if (!(snapDuration > 0) || _snapFrom == static_cast<double>(target)) FinishSnap();
}

void CircularScrollList::FinishSnap() {
    const unsigned change = ++_motionChange;
    _motion = Motion::Resting;
    _velocity = 0;
    // Lands on the exact slot, which the equality test in MoveTo relies on.
    _position = static_cast<double>(_snapTo);
    Layout();
    if (change != _motionChange) return;  // a handler of the centred item started another movement
    ReorderChildren();
    _movementEnded.Invoke();
}

void CircularScrollList::MoveTo(std::int64_t target, bool animated) {
    // Already there at rest: no events are raised.
    if (_motion == Motion::Resting && _position == static_cast<double>(target)) return;
    if (animated) {
        BeginSnap(target);
        return;
    }
    _snapTo = target;
    FinishSnap();
}

void CircularScrollList::SnapTo(int contentId, bool animated) {
    EnsureReady();
    if (contentId < 0 || contentId >= _length)
        throw std::out_of_range(Describe() + ": item " + std::to_string(contentId) + " is outside its " +
                                std::to_string(_length) + " items");
    const std::int64_t base = BaseSlot();
    // Picks the shorter way round. With 10 items at slot 8, item 1 gives delta 3 and slot 11,
    // while item 6 gives 8, which becomes -2 and slot 6. An exact half goes forward. An empty bank
    // has thrown above, so the length is not zero here.
    std::int64_t delta = FloorMod(contentId - Wrap(base), _length);
    if (delta > _length / 2) delta -= _length;
    MoveTo(base + delta, animated);
}

void CircularScrollList::ScrollBy(int steps, bool animated) {
    EnsureReady();
    if (_length == 0) return;
    // Steps are not wrapped, so more than the bank's length runs through whole laps.
    MoveTo(BaseSlot() + steps, animated);
}

void CircularScrollList::SampleVelocity(float deltaTime) {
    if (!(deltaTime > 0)) return;
    const double sample = (_position - _sampledAt) / deltaTime;
    // The weight depends on elapsed time, not on frame count: a 0.05 second frame moves the
    // average about 63% of the way to the new sample.
    const double weight = 1 - std::exp(-deltaTime / kVelocitySmoothing);
    _velocity += (sample - _velocity) * weight;
    _sampledAt = _position;
}

void CircularScrollList::OnBeginDrag(PointerEventData&) {
    if (!_ready || _length == 0) return;
    // Stops a snap or coast where it is; the drag goes on from the current fractional position.
    ++_motionChange;
    _motion = Motion::Dragging;
    _velocity = 0;
    _sampledAt = _position;
}

void CircularScrollList::OnDrag(PointerEventData& data) {
    if (_motion != Motion::Dragging) return;
    const float scale = Container().Rect().WorldScale().x;
    if (scale == 0) return;
    // World scale turns canvas units into the container's own. Moving 50 units right at scale 1
    // and spacing 200 lowers the position by 0.25, so boxes follow the finger.
    _position -= static_cast<double>(data.delta.x / scale) / boxSpacing;
    Layout();
}

void CircularScrollList::OnEndDrag(PointerEventData&) {
    if (_motion != Motion::Dragging) return;
    // A release where the finger last was adds no still frame: it would brake every throw.
    if (_position != _sampledAt) SampleVelocity(engine().GetTime().deltaTime);
    // Too slow a release skips coasting and snaps straight to the slot it would have reached.
    if (decelerationRate > 0 && std::abs(_velocity) >= inertiaStopSpeed) {
        ++_motionChange;
        _motion = Motion::Coasting;
        return;
    }
    BeginSnap(RestingTarget());
}

void CircularScrollList::OnPointerClick(PointerEventData& data) {
    if (!tapToCentre || !_ready || _length == 0 || _motion == Motion::Dragging) return;
    const std::int64_t centre = BaseSlot();
    for (const Box& box : _boxes) {
        if (box.alive.expired() || !box.object->ActiveInHierarchy()) continue;
        if (!box.object->Rect().WorldRect().Contains(data.pressPosition)) continue;
        // While snapping, centre is the destination, so tapping the box already on its way does
        // not restart the snap.
        if (box.slot != centre) BeginSnap(box.slot);
        return;
    }
}

void CircularScrollList::Update() {
    const float dt = engine().GetTime().deltaTime;
    switch (_motion) {
        case Motion::Resting:
            return;
        case Motion::Dragging:
            // Sampling each frame, even without drag events, lets the speed fade while the finger
            // holds still.
            SampleVelocity(dt);
            return;
        case Motion::Coasting: {
            _position += _velocity * dt;
            // The power makes the decay independent of frame rate: at rate 0.25, two half-second
            // frames each halve the speed.
            _velocity *= std::pow(static_cast<double>(decelerationRate), static_cast<double>(dt));
            const unsigned change = _motionChange;
            Layout();
            // A centred-item handler may have started its own movement inside Layout, and this
            // snap must not override it.
            if (change == _motionChange && std::abs(_velocity) < inertiaStopSpeed) BeginSnap(RestingTarget());
            return;
        }
        case Motion::Snapping: {
            _snapElapsed += dt;
            const float t = _snapElapsed / snapDuration;
            if (t >= 1) {
                FinishSnap();
                return;
            }
            const double eased = Evaluate(Ease::OutQuad, t);
            _position = _snapFrom + (static_cast<double>(_snapTo) - _snapFrom) * eased;
            Layout();
            return;
        }
    }
}

void CircularScrollList::OnDisable() {
    // During destruction the list goes quiet without touching boxes or raising events.
    if (IsDestroyed() || gameObject().IsDestroyed()) {
        _motion = Motion::Resting;
        return;
    }
    // The drag's end never arrives once the list is inactive: settle where the movement was going.
    switch (_motion) {
        case Motion::Resting:
            return;
        case Motion::Snapping:
            FinishSnap();
            return;
        case Motion::Dragging:
        case Motion::Coasting:
            // Takes the slot the current speed leads to and jumps there without animation, since
            // no updates will follow to play it.
            _snapTo = RestingTarget();
            FinishSnap();
            return;
    }
}

}  // namespace engine
