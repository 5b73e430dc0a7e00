/*
 * Implements the tween handle as a weak reference to the store plus an id. Calls look the record
 * up afresh, so a finished tween or a vanished store makes them do nothing. The setters return the
 * handle for chaining.
 */
#include "engine/tween/Tween.h"

#include <stdexcept>
#include <string>

namespace engine {

TweenStore::Record* Tween::Find() const {
    // The manager owns the store, so the pointer stays valid after this lock is released.
    const auto store = _store.lock();
    return store ? store->FindRunning(_id) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* record = Find()) record->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (loops == 0 || loops < -1)
        throw std::runtime_error("Tween::SetLoops: loops must be -1 (forever) or at least 1, got " +
                                 std::to_string(loops));
    if (type != LoopType::Restart && type != LoopType::Yoyo)
        throw std::runtime_error("Tween::SetLoops: unknown LoopType value " +
                                 std::to_string(static_cast<int>(type)));
    if (auto* record = Find()) {
        // Needs the record's duration, so it applies to running tweens only; it comes before both
        // writes so that a throw leaves the record unchanged.
        if (loops < 0 && record->duration <= 0.f)
            throw std::runtime_error("Tween::SetLoops: a tween of duration 0 cannot loop forever");
        record->loops = loops;
        record->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenStore::CheckSeconds("Tween::SetDelay: delay", seconds);
    if (auto* record = Find()) record->delay = seconds;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* record = Find()) record->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(std::weak_ptr<const void> lifetime, const void* id) {
    if (auto* record = Find()) {
        const std::weak_ptr<const void> none;
        // Comparing owners tells an empty weak_ptr from an expired one, which expired() cannot. A
        // lifetime that has already ended therefore still counts as one.
        record->hasLifetime = none.owner_before(lifetime) || lifetime.owner_before(none);
        record->lifetime = std::move(lifetime);
        record->targetId = id;
    }
    return *this;
}

void Tween::Kill(bool complete) {
    // Holding the store for the whole call keeps it alive even if a completion callback destroys
    // the manager.
    if (const auto store = _store.lock()) store->Kill(_id, complete);
}

bool Tween::IsActive() const {
    return Find() != nullptr;
}

float Tween::Elapsed() const {
    const auto* record = Find();
    return record ? TweenStore::Elapsed(*record) : 0.f;
}

}  // namespace engine
