#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenStore.h"

#include <functional>
#include <memory>

namespace engine {

// A handle to one tween made by a TweenManager. Copies refer to the same tween. Once the tween has finished,
// been killed, lost its target or its manager is gone, every call is a no-op (IsActive() is false, Elapsed()
// is 0); bad arguments still throw std::runtime_error.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Legs to play: 1 plays once, 2 with Yoyo goes there and back, -1 loops forever and never completes.
    // A tween of duration 0 cannot loop forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds to wait before the first leg; the value is left alone while waiting.
    Tween& SetDelay(float seconds);
    // Replaces the callback run once when the last leg ends or on Kill(true).
    Tween& OnComplete(std::function<void()> callback);
    // When lifetime expires the tween is dropped at the next Update without calling its setter or OnComplete.
    // An empty weak_ptr means no lifetime, so a tween may carry only an id for TweenManager::KillTarget.
    Tween& SetTarget(std::weak_ptr<const void> lifetime, const void* id = nullptr);

    // Without complete the value stays where it is and OnComplete is not called; with complete the value
    // jumps to where the last leg ends (the end value for a tween that loops forever) and OnComplete runs.
    void Kill(bool complete = false);
    bool IsActive() const;
    // Seconds played over all legs, not counting the delay.
    float Elapsed() const;

private:
    friend class TweenManager;
    Tween(std::weak_ptr<TweenStore> store, TweenId id) : _store(std::move(store)), _id(id) {}

    TweenStore::Record* Find() const;

    std::weak_ptr<TweenStore> _store;
    TweenId _id = 0;
};

}  // namespace engine
