#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "engine/log/Log.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/views/IListBank.h"
#include "engine/views/IListBox.h"
#include "engine/widgets/Link.h"

namespace engine {

// A horizontal carousel: the children of boxContainer are boxes spaced boxSpacing apart around the
// container's centre, cycling the items of a bank endlessly in both directions (item indices wrap modulo
// the bank's length, so with 4 items the left neighbour of item 0 is item 3). The box nearest the centre
// is the centred one; item ids increase to the right.
//
// A drag anywhere on the list's raycast area (its object needs a raycast-target graphic, e.g. a clear
// Image, or boxes below it) moves the boxes with the finger; on release the list coasts, slowing down,
// then snaps the box nearest to where it would come to rest to the centre with a short eased movement.
// A tap on a box other than the centred one snaps that box to the centre. A box that leaves the band of
// box-count x boxSpacing around the centre moves to the other end and is given its new item through its
// IListBox<Content>::UpdateDisplayContent; boxes are only refreshed when their item changes.
//
// After every snap, and from the start, the boxes are the container's first children in ring order (left
// to right, wrapping round) beginning with the centred box's left neighbour, so the centred box is child 1;
// with 3 boxes that is left, centre, right. Boxes are anchored and pivoted at the container's horizontal
// centre; their vertical layout is left alone.
//
// The list sets itself up at Start, or when a bank is set after that: item 0 is centred and every box
// shows its item, without any event. CenteredContentChanged is raised whenever the centred item changes,
// during drags too; MovementEnded once at the end of every movement (drag, coasting and snap, or SnapTo
// and ScrollBy). Times are game time.
class CircularScrollList : public Component,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IPointerClickHandler {
public:
    enum class Motion { Resting, Dragging, Coasting, Snapping };

    // Holds the boxes (all its children); empty: the list's own object.
    Link<GameObject> boxContainer;
    float boxSpacing = 300;
    // Seconds of the eased movement onto a box.
    float snapDuration = 0.25f;
    // Share of its speed the coasting list keeps per second, in [0, 1); 0 snaps straight after release.
    float decelerationRate = 0.135f;
    // Boxes per second below which coasting hands over to the snap.
    float inertiaStopSpeed = 0.5f;
    bool tapToCentre = true;

    // Uses this bank from now on (it must outlive the list, or be replaced first). Once the list has
    // started this sets it up again at once: item 0 centred, every box refreshed, no events.
    template <typename Content>
    void SetBank(IListBank<Content>& bank);
    // Throws std::logic_error naming the list when it has no bank of that content type.
    template <typename Content>
    IListBank<Content>& GetBank() const;
    bool HasBank() const { return _bank.has_value(); }

    // Reads the bank's length and the container's children again and refreshes every box, keeping the
    // centred item when it still exists (item 0 otherwise). Call it after the bank's items change.
    void Reload();

    // The centred item; 0 before the list is set up, -1 while the bank is empty.
    int GetCenteredContentID() const { return _centredId; }
    GameObject* CenteredBox() const;
    int ContentLength() const { return _length; }
    std::size_t BoxCount() const { return _boxes.size(); }
    // Scroll position in boxes: the centred item's slot when at rest (unbounded, not wrapped).
    double ScrollPosition() const { return _position; }
    Motion CurrentMotion() const { return _motion; }
    bool IsMoving() const { return _motion != Motion::Resting; }

    // Brings the item to the centre the short way round (ties go right); ends any drag or coasting. Does
    // nothing when the list rests on it already. Throws std::out_of_range naming the list for an id
    // outside the bank, std::logic_error when the list has no bank.
    void SnapTo(int contentId, bool animated = true);
    // Moves by whole boxes (positive: later items come to the centre), from where a running snap is going.
    void ScrollBy(int steps, bool animated = true);

    Event<int>& CenteredContentChanged() { return _centredChanged; }
    Event<>& MovementEnded() { return _movementEnded; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Box {
        GameObject* object;
        std::weak_ptr<const void> alive;
        std::int64_t slot;
    };

    void BankChanged();
    void EnsureReady();
    void Setup(bool keepCentre);
    GameObject& Container() const;
    std::string Describe() const;
    std::string MissingBoxMessage(const GameObject& box, const std::type_info& wanted) const;

    int Wrap(std::int64_t slot) const;
    std::int64_t WindowStart(double position) const;
    std::int64_t CentreSlot() const;
    std::int64_t RestingTarget() const;
    std::int64_t BaseSlot() const;
    // Moves boxes that left the band to the other end, positions them and reports a new centred item.
    void Layout();
    void Present(Box& box);
    void ReorderChildren();
    void BeginSnap(std::int64_t target);
    void FinishSnap();
    void MoveTo(std::int64_t target, bool animated);
    void SampleVelocity(float deltaTime);

    std::any _bank;  // IListBank<Content>*
    std::function<void(GameObject& box, int index)> _present;
    std::function<void(const GameObject& box)> _checkBox;  // throws when the box cannot show the content
    std::function<int()> _bankLength;

    std::vector<Box> _boxes;
    bool _started = false;
    bool _ready = false;
    int _length = 0;
    int _centredId = 0;

    Motion _motion = Motion::Resting;
    // Bumped by every change of motion, so a handler that starts a new one stops the caller's.
    unsigned _motionChange = 0;
    double _position = 0;
    double _velocity = 0;  // boxes per second
    double _sampledAt = 0;
    double _snapFrom = 0;
    std::int64_t _snapTo = 0;
    float _snapElapsed = 0;

    Event<int> _centredChanged;
    Event<> _movementEnded;
};

template <typename Content>
void CircularScrollList::SetBank(IListBank<Content>& bank) {
    IListBank<Content>* source = &bank;
    _bank = source;
    _bankLength = [source] { return source->GetListLength(); };
    _checkBox = [this](const GameObject& box) {
        if (!box.GetComponent<IListBox<Content>>())
            throw std::runtime_error(MissingBoxMessage(box, typeid(IListBox<Content>)));
    };
    _present = [this, source](GameObject& box, int index) {
        auto* view = box.GetComponent<IListBox<Content>>();
        if (!view) throw std::runtime_error(MissingBoxMessage(box, typeid(IListBox<Content>)));
        view->UpdateDisplayContent(source->GetListContent(index));
    };
    BankChanged();
}

template <typename Content>
IListBank<Content>& CircularScrollList::GetBank() const {
    auto* const* bank = std::any_cast<IListBank<Content>*>(&_bank);
    if (!bank)
        throw std::logic_error(
            Describe() +
            (_bank.has_value() ? " has a bank of another content type than " : " has no bank, asked for ") +
            DemangledName(typeid(IListBank<Content>)));
    return **bank;
}

}  // namespace engine
