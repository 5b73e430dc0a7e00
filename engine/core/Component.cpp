/*
 * Turns changes of state into lifecycle callbacks. Refresh compares what the component should be
 * with the callbacks already made and issues the missing ones, so it can be called after any
 * change. RunDestroy closes the sequence once and ends the lifetime token.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

Scene& Component::scene() const {
    return _gameObject->GetScene();
}
Engine& Component::engine() const {
    return _gameObject->GetEngine();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Refresh();
}

void Component::Refresh() {
    if (_destroyed) return;
    Engine& eng = engine();
    bool active = _gameObject->ActiveInHierarchy();
    if (active && !_awoken) {
        _awoken = true;
        eng.Guarded(*this, "Awake", [this] { Awake(); });
        // Awake may have switched its own object off; OnEnable then waits for the next activation.
        if (_destroyed || !_gameObject->ActiveInHierarchy()) return;
    }
    bool shouldBeEnabled = _enabled && _gameObject->ActiveInHierarchy();
    if (shouldBeEnabled && !_onEnableCalled) {
        // Set before the call, so that SetEnabled(false) inside OnEnable reaches the branch below
        // and runs OnDisable at once.
        _onEnableCalled = true;
        eng.Guarded(*this, "OnEnable", [this] { OnEnable(); });
    } else if (!shouldBeEnabled && _onEnableCalled) {
        _onEnableCalled = false;
        eng.Guarded(*this, "OnDisable", [this] { OnDisable(); });
    }
}

void Component::RunDestroy() {
    if (_destroyed) return;
    Engine& eng = engine();
    if (_onEnableCalled) {
        _onEnableCalled = false;
        eng.Guarded(*this, "OnDisable", [this] { OnDisable(); });
    }
    _destroyed = true;
    _destroyRequested = true;
    // Only components that woke up get OnDestroy, like objects that were never active.
    if (_awoken) eng.Guarded(*this, "OnDestroy", [this] { OnDestroy(); });
    eng.UnregisterComponent(*this);
    _alive.reset();
}

}  // namespace engine
