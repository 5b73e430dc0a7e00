// engine/tween: float and vector tweens over getter and setter, with duration, easing, loops and a
// completion callback, killed with their target. The engine owns one TweenManager and steps it in the
// frame; Tween is a handle that does nothing once its tween is gone; TweenStore holds the records and
// the stepping. Depends on math only (UI helpers live in engine/ui).

#pragma once

#include "engine/tween/Tween.h"
#include "engine/tween/TweenStore.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {

// A value To can move between: float, Vec2, Vec3 or anything else with + - and * float.
template <class V>
concept TweenValue = std::copyable<V> && requires(const V a, const V b, float s) {
    { a + b } -> std::convertible_to<V>;
    { a - b } -> std::convertible_to<V>;
    { (a * s) } -> std::convertible_to<V>;
};

// Runs the tweens of one engine. Each frame the engine calls BeginFrame() first and Update(dt) later; a tween
// made between the two is first shown at its start value and only advanced from the next frame on, so a tween
// of d seconds made at game time t ends at exactly t + d. Without BeginFrame, Update(dt) advances every tween
// that existed before the call by dt. Tweens made during an Update are first advanced by the next one.
//
// Callbacks may make, edit and kill tweens freely, but must not call Update. Single-threaded.
class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Moves a value from what the getter returns now to end. The eased default is OutQuad; at the end the
    // setter receives exactly end. V is deduced from end, so the getter and setter may be lambdas.
    template <TweenValue V>
    Tween To(std::type_identity_t<std::function<V()>> getter,
             std::type_identity_t<std::function<void(V)>> setter, V end, float duration);
    // For anything else: apply receives the eased progress, exactly 0 at the start and 1 at the end.
    Tween Custom(float duration, std::function<void(float eased01)> apply);

    void BeginFrame();
    // Throws std::runtime_error for a negative or non-finite deltaTime, when called from a tween callback, or
    // with the first error a callback threw; a tween whose callback threw is dropped and the others still
    // run.
    void Update(float deltaTime);

    // Kills the running tweens whose target id is targetId (nullptr matches none) and returns how many.
    int KillTarget(const void* targetId, bool complete = false);
    // Kills every tween without completing it.
    void KillAll();
    std::size_t RunningCount() const;

private:
    Tween Add(float duration, std::function<void(float)> apply);

    std::shared_ptr<TweenStore> _store = std::make_shared<TweenStore>();
};

template <TweenValue V>
Tween TweenManager::To(std::type_identity_t<std::function<V()>> getter,
                       std::type_identity_t<std::function<void(V)>> setter, V end, float duration) {
    if (!getter) throw std::runtime_error("TweenManager::To: the getter is empty");
    if (!setter) throw std::runtime_error("TweenManager::To: the setter is empty");
    TweenStore::CheckSeconds("TweenManager::To: duration", duration);
    V start = getter();
    // Float tweens, by far the most common, lerp inside the store and so skip one callback per frame.
    if constexpr (std::same_as<V, float>) {
        return Tween(_store, _store->AddFloat(duration, start, end, std::move(setter)));
    } else {
        return Add(duration,
                   [start = std::move(start), end = std::move(end), setter = std::move(setter)](float eased) {
                       // start + (end - start) * 1 need not equal end in floats.
                       if (eased >= 1.f)
                           setter(end);
                       else if (eased <= 0.f)
                           setter(start);
                       else
                           setter(static_cast<V>(start + (end - start) * eased));
                   });
    }
}

}  // namespace engine
