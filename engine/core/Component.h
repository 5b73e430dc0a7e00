#pragma once

#include <cstddef>
#include <memory>

namespace engine {

class Engine;
class GameObject;
class Scene;

// Behaviour attached to a GameObject. Lifecycle: Awake when the object is first active (at once when
// added to an active object), OnEnable/OnDisable as it becomes active and enabled or stops being so,
// Start before its first Update, then Update, LateUpdate and FixedUpdate each frame, and OnDestroy
// when destroyed (at the end of the frame, or when its scene is unloaded).
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *_gameObject; }
    Scene& scene() const;
    Engine& engine() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // True from the moment Destroy is asked for (the component still exists until the frame ends).
    bool IsDestroyed() const { return _destroyRequested; }

    // Expires when the component is destroyed; tweens and routines hold it to stop with their owner.
    std::weak_ptr<const void> Lifetime() const { return _alive; }

    template <typename T>
    T* GetComponent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

private:
    friend class GameObject;
    friend class Engine;

    // Brings the component's callbacks in line with its object's active state.
    void Refresh();
    void RunDestroy();

    GameObject* _gameObject = nullptr;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    bool _enabled = true;
    bool _awoken = false;
    bool _onEnableCalled = false;  // between OnEnable and OnDisable
    bool _started = false;
    bool _destroyRequested = false;
    bool _destroyed = false;
    std::size_t _registryIndex = 0;
};

}  // namespace engine
