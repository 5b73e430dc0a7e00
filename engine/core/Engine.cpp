/*
 * Drives a run: the constructor wires log, store and bridge, and Frame then moves time forward and
 * calls everything that depends on it. The loops walk the shared component list by index, because
 * a callback may append to it or empty a slot. Destroy only marks and queues; ProcessDestroy frees
 * the objects late in the frame and then closes the gaps. What component callbacks and step events
 * throw is logged, so the rest of the frame still runs.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>

#include "engine/bridge/DesktopOsBridge.h"

namespace engine {

Engine::Engine(EngineConfig config) : _config(std::move(config)) {
    if (_config.logToStderr) _log.AddSink(std::make_shared<StreamLogSink>(stderr));
    for (const auto& sink : _config.logSinks) _log.AddSink(sink);
    _time.fixedDeltaTime = _config.fixedDeltaTime;
    if (!_config.osBridge) _config.osBridge = std::make_shared<DesktopOsBridge>();
    std::filesystem::path storeFile;
    if (!_config.dataDir.empty()) storeFile = _config.dataDir / "prefs.sqlite3";
    _prefs = std::make_unique<PreferenceStore>(storeFile, _log);
    _routines.SetErrorHandler(
        [this](std::exception_ptr error) { _log.Exception("Routine failed: " + DescribeException(error)); });
    _projectScene = std::make_unique<Scene>(*this, "ProjectContext", -1);
}

Engine::~Engine() {
    // Scenes go first, while the tweens, routines and store that an OnDestroy may use still exist.
    // The flush comes last so that it covers preferences changed during teardown.
    _scenes.UnloadAll();
    _projectScene->Clear();
    _routines.CancelAll();
    _tweens.KillAll();
    _prefs->Flush();
}

void Engine::RegisterComponent(Component& component) {
    component._registryIndex = _components.size();
    _components.push_back(&component);
}

void Engine::UnregisterComponent(Component& component) {
    std::size_t i = component._registryIndex;
    if (i < _components.size() && _components[i] == &component) {
        // Only emptied, not erased: a frame loop may be in the middle of the list, and erasing
        // would shift the next component into the slot just visited.
        _components[i] = nullptr;
        ++_freeSlots;
    }
}

void Engine::CompactComponents() {
    if (_freeSlots == 0) return;
    // Moves survivors down in place, which keeps creation order. [A, null, B] becomes [A, B], and
    // B's stored index changes from 2 to 1; UnregisterComponent relies on that index to find the
    // slot.
    std::size_t out = 0;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (!_components[i]) continue;
        _components[i]->_registryIndex = out;
        _components[out++] = _components[i];
    }
    _components.resize(out);
    _freeSlots = 0;
}

void Engine::LogCallbackError(const Component& component, std::string_view what, std::exception_ptr error) {
    _log.Exception(std::string(what) + " of " + DemangledName(typeid(component)) + " on '" +
                   component.gameObject().Name() + "' failed: " + DescribeException(error));
}

void Engine::GuardedStep(std::string_view what, Event<>& step) {
    try {
        step.Invoke();
    } catch (...) {
        _log.Exception(std::string(what) + " failed: " + DescribeException(std::current_exception()));
    }
}

void Engine::Frame(float unscaledDeltaTime) {
    if (unscaledDeltaTime < 0) unscaledDeltaTime = 0;
    _time.unscaledDeltaTime = unscaledDeltaTime;
    // Long frames are cut before scaling. If the maximum were 0.1 and the scale 0.5, a stall of 2
    // seconds would advance game time by 0.05 but unscaledTime by the full 2.
    _time.deltaTime = std::min(unscaledDeltaTime, _time.maximumDeltaTime) * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.unscaledTime += unscaledDeltaTime;
    ++_time.frameCount;
    _tweens.BeginFrame();

    try {
        _scenes.Step();
    } catch (...) {
        _log.Exception("Scene loading failed: " + DescribeException(std::current_exception()));
    }
    GuardedStep("Input", _inputStep);
    RunFixedSteps();

    const std::size_t count = _components.size();  // components made from here on start next frame
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c && !c->_started && Live(*c)) {
            // Set before the call, so a Start that throws is logged once and not retried every
            // frame. A component that is not live here keeps the flag false and gets its Start in
            // a later frame.
            c->_started = true;
            Guarded(*c, "Start", [c] { c->Start(); });
        }
    }
    // A separate pass, so that the Start calls above are finished before the first Update.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c && c->_started && Live(*c)) Guarded(*c, "Update", [c] { c->Update(); });
    }
    GuardedStep("Container tick", _containerTick);
    _routines.Update(_time.time, _time.frameCount);
    try {
        _tweens.Update(_time.deltaTime);
    } catch (...) {
        _log.Exception("Tween update failed: " + DescribeException(std::current_exception()));
    }
    for (std::size_t i = 0; i < count && i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c && c->_started && Live(*c)) Guarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
    }
    GuardedStep("Media", _mediaStep);
    GuardedStep("Render", _renderStep);
    ProcessDestroy();
    GuardedStep("Frame end", _frameEnded);
}

void Engine::RunFixedSteps() {
    // Summed float deltas drift slightly; a step due within this margin runs now.
    constexpr double kEpsilon = 1e-7;
    _fixedAccumulator += _time.deltaTime;
    const double step = _time.fixedDeltaTime;
    // Time that does not fill a step is carried over: with a step of 0.02, a delta of 0.05 runs
    // two steps and leaves about 0.01 for the next frame. A step of zero or less runs nothing,
    // where it would otherwise loop forever.
    while (step > 0 && _fixedAccumulator + kEpsilon >= step) {
        _fixedAccumulator -= step;
        _time.inFixedStep = true;
        _time.fixedTime += step;
        ++_fixedStepCount;
        const std::size_t count = _components.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = _components[i];
            // Frame runs the fixed steps ahead of Start, so a component gets its first FixedUpdate
            // no earlier than the frame after its Start.
            if (c && c->_started && Live(*c)) Guarded(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
        }
        _time.inFixedStep = false;
        _routines.AfterFixedStep(_fixedStepCount);
    }
    // A step that ran early within the margin leaves a tiny negative rest, which is dropped here.
    if (_fixedAccumulator < 0) _fixedAccumulator = 0;
}

// Marks the whole subtree at once, so that its components drop out of frame callbacks and object
// searches before anything is freed.
void Engine::MarkDestroyRequested(GameObject& object) {
    object._destroyRequested = true;
    for (auto& c : object.Components()) c->_destroyRequested = true;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) MarkDestroyRequested(object.Child(i));
}

void Engine::Destroy(GameObject& object) {
    if (object._destroyRequested) return;
    MarkDestroyRequested(object);
    // Only the top object is queued, since its children are destroyed with it. The weak lifetime
    // lets ProcessDestroy detect that the raw pointer beside it has gone stale.
    _pendingDestroy.push_back({object.Lifetime(), &object, nullptr});
}

void Engine::Destroy(Component& component) {
    if (component._destroyRequested) return;
    component._destroyRequested = true;
    _pendingDestroy.push_back({component.Lifetime(), nullptr, &component});
}

void Engine::ProcessDestroy() {
    // OnDestroy may ask for more destruction; keep going until nothing is pending.
    while (!_pendingDestroy.empty()) {
        // The batch is moved out because an OnDestroy that queues more would otherwise grow the
        // vector during the loop over it.
        auto pending = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (auto& p : pending) {
            if (p.lifetime.expired()) continue;  // already gone with its scene or parent
            if (p.object) {
                p.object->RunDestroy();
                // Takes ownership out of the tree; the object, its components and its children are
                // freed when this goes out of scope.
                auto owned = p.object->DetachFromOwner();
            } else {
                GameObject& owner = p.component->gameObject();
                p.component->RunDestroy();
                owner.RemoveComponent(*p.component);
            }
        }
    }
    CompactComponents();
}

RoutineHandle Engine::StartRoutine(const Component& owner, float seconds, std::function<void()> run) {
    return _routines.WaitSeconds(owner.Lifetime(), _time.time, _time.frameCount, seconds, std::move(run));
}
RoutineHandle Engine::StartRoutine(const GameObject& owner, float seconds, std::function<void()> run) {
    return _routines.WaitSeconds(owner.Lifetime(), _time.time, _time.frameCount, seconds, std::move(run));
}
RoutineHandle Engine::StartRoutineAfterFixedStep(const Component& owner, std::function<void()> run) {
    return _routines.WaitFixedStep(owner.Lifetime(), _fixedStepCount, std::move(run));
}
RoutineHandle Engine::StartRoutineAfterFixedStep(const GameObject& owner, std::function<void()> run) {
    return _routines.WaitFixedStep(owner.Lifetime(), _fixedStepCount, std::move(run));
}

void Engine::SetApplicationFocus(bool hasFocus) {
    // Stored before the loop, so handlers that ask HasFocus get the new value.
    _hasFocus = hasFocus;
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c && c->IsActiveAndEnabled())
            Guarded(*c, "OnApplicationFocus", [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
    }
}

}  // namespace engine
