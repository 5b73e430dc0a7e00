// engine/core: objects and the frame loop. An Engine (one per run, no globals) owns time, the scene
// manager and its project scene, the preference store, tweens, timed routines, the log and the service
// registry, and runs each frame in a fixed order; platform layers join in through its step events.
// GameObjects (tree, active flag, RectTransform) carry Components with the usual lifecycle.
// Configured by EngineConfig (data folder of the store, fixed step, log sinks, the OS bridge). Depends on
// log, events, math, prefs, tween and bridge.
// Parts: Engine; Scene and SceneManager (builders by name, loads spread over frames); GameObject,
// Component and RectTransform; RoutineScheduler; ServiceRegistry, by which collaborators reach the
// engine-wide systems (audio, media, text, the project context, what the game registers).

#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/bridge/IOsBridge.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Routines.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/Time.h"
#include "engine/events/Event.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

struct EngineConfig {
    // Folder of the preference store; empty keeps the store in memory only.
    std::filesystem::path dataDir;
    float fixedDeltaTime = 0.02f;
    // Log to stderr as well as to the sinks added later.
    bool logToStderr = true;
    // Sinks that hear everything from the start (a log file, a test's memory sink).
    std::vector<std::shared_ptr<ILogSink>> logSinks;
    // The bridge to the operating system; empty takes a DesktopOsBridge.
    std::shared_ptr<IOsBridge> osBridge;
};

// One per run: owns time, scenes, the preference store, tweens, routines and the log, and runs the
// frame loop. Platform layers (input, media, rendering) hook into the frame through its step events.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Log& GetLog() { return _log; }
    const Time& GetTime() const { return _time; }
    void SetTimeScale(float scale) { _time.timeScale = scale; }
    SceneManager& Scenes() { return _scenes; }
    PreferenceStore& Prefs() { return *_prefs; }
    TweenManager& Tweens() { return _tweens; }
    Resources& GetResources() { return _resources; }
    const EngineConfig& Config() const { return _config; }
    // The bridge to the operating system's application interface.
    IOsBridge& OsBridge() { return *_config.osBridge; }

    // Objects here survive every scene load (the project-wide context lives here).
    Scene& ProjectScene() { return *_projectScene; }

    // How collaborators reach each other: the audio, media and text systems, the project context and
    // what the game registers, one instance per type.
    ServiceRegistry& Services() { return _services; }
    const ServiceRegistry& Services() const { return _services; }
    // Makes the service T as a component on a new project-scene object named `objectName` and registers
    // it for as long as it lives. Throws std::logic_error naming T when the engine has one already.
    template <typename T, typename... Args>
    T& AddProjectService(std::string objectName, Args&&... args) {
        _services.CheckFree<T>();
        T& service = _projectScene->CreateObject(std::move(objectName))
                         .template AddComponent<T>(std::forward<Args>(args)...);
        return _services.Add<T>(service, service.Lifetime());
    }

    // One frame, in this order: scene loads, input, fixed steps, Start/Update, container ticks, timed
    // routines, tweens, LateUpdate, media, render, end-of-frame destruction.
    void Frame(float unscaledDeltaTime);

    Event<>& InputStep() { return _inputStep; }
    Event<>& ContainerTick() { return _containerTick; }
    Event<>& MediaStep() { return _mediaStep; }
    Event<>& RenderStep() { return _renderStep; }
    // Raised after the frame's destruction step, when the frame is complete.
    Event<>& FrameEnded() { return _frameEnded; }

    // Destruction takes effect at the end of the frame; the object reports IsDestroyed at once.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // Runs `run` once `seconds` of game time have passed (never in this frame); dropped with its owner.
    RoutineHandle StartRoutine(const Component& owner, float seconds, std::function<void()> run);
    RoutineHandle StartRoutine(const GameObject& owner, float seconds, std::function<void()> run);
    // Runs `run` at the end of the next fixed step.
    RoutineHandle StartRoutineAfterFixedStep(const Component& owner, std::function<void()> run);
    RoutineHandle StartRoutineAfterFixedStep(const GameObject& owner, std::function<void()> run);
    RoutineScheduler& Routines() { return _routines; }

    // The first live component of type T in the project scene and the loaded scenes, in creation order.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : _components)
            if (auto* t = dynamic_cast<T*>(c); t && Visible(*c, includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* c : _components)
            if (auto* t = dynamic_cast<T*>(c); t && Visible(*c, includeInactive)) found.push_back(t);
        return found;
    }

    // Tells every active component that the application gained or lost focus.
    void SetApplicationFocus(bool hasFocus);
    bool HasFocus() const { return _hasFocus; }

    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    std::size_t ComponentCount() const { return _components.size() - _freeSlots; }

    // Runs a component callback; what it throws is logged as an exception entry naming the component.
    template <typename F>
    void Guarded(const Component& component, std::string_view what, F&& f) {
        try {
            f();
        } catch (...) {
            LogCallbackError(component, what, std::current_exception());
        }
    }

private:
    friend class GameObject;
    friend class Component;

    void RegisterComponent(Component& component);
    void UnregisterComponent(Component& component);
    // Takes part in frame callbacks: active, enabled and not on its way out.
    static bool Live(const Component& c) { return !c._destroyRequested && c.IsActiveAndEnabled(); }
    static bool Visible(const Component& c, bool includeInactive) {
        return !c.IsDestroyed() && (includeInactive || c.gameObject().ActiveInHierarchy());
    }
    void LogCallbackError(const Component& component, std::string_view what, std::exception_ptr error);
    void GuardedStep(std::string_view what, Event<>& step);
    void RunFixedSteps();
    void ProcessDestroy();
    void CompactComponents();
    static void MarkDestroyRequested(GameObject& object);

    EngineConfig _config;
    Log _log;
    Time _time;
    std::unique_ptr<PreferenceStore> _prefs;
    TweenManager _tweens;
    Resources _resources;
    RoutineScheduler _routines;
    std::vector<Component*> _components;  // creation order; null slots where components died
    std::size_t _freeSlots = 0;
    double _fixedAccumulator = 0;
    std::int64_t _fixedStepCount = 0;
    struct PendingDestroy {
        std::weak_ptr<const void> lifetime;
        GameObject* object;
        Component* component;
    };
    std::vector<PendingDestroy> _pendingDestroy;
    Event<> _inputStep, _containerTick, _mediaStep, _renderStep, _frameEnded;
    bool _hasFocus = true;
    bool _quitRequested = false;
    ServiceRegistry _services;
    std::unique_ptr<Scene> _projectScene;
    SceneManager _scenes{*this};
};

}  // namespace engine
