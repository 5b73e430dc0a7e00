#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

namespace engine {

class Engine;
class Scene;

// A node of a scene's tree: a name, an active flag, a rectangle transform, components and children.
// Roots belong to their scene and children to their parent; destroy with Engine::Destroy.
class GameObject {
public:
    // Only scenes and objects make objects; use Scene::CreateObject or CreateChild.
    class Key {
        Key() = default;
        friend class Scene;
        friend class GameObject;
    };
    GameObject(Key, Scene& scene, GameObject* parent, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    RectTransform& Rect() { return _rect; }
    const RectTransform& Rect() const { return _rect; }

    Scene& GetScene() const { return *_scene; }
    Engine& GetEngine() const;

    GameObject* Parent() const { return _parent; }
    // Re-parents within the same scene; nullptr makes it a root of its scene. Keeps layout values.
    void SetParent(GameObject* parent);
    std::size_t ChildCount() const { return _children.size(); }
    GameObject& Child(std::size_t index) const { return *_children.at(index); }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    GameObject& CreateChild(std::string name);
    // Finds a descendant by a slash-separated path of names ("Panel/Button"); nullptr when absent.
    GameObject* Find(std::string_view path) const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
        for (auto& child : _children) child->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    bool IsDestroyed() const { return _destroyRequested; }
    std::weak_ptr<const void> Lifetime() const { return _alive; }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy();
    void RefreshComponents();
    // Runs OnDisable/OnDestroy on the subtree, deepest first, and marks it dead.
    void RunDestroy();
    std::unique_ptr<GameObject> DetachFromOwner();
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    void RemoveComponent(Component& component);

    Scene* _scene;
    GameObject* _parent;
    std::string _name;
    RectTransform _rect{*this};
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    bool _destroyed = false;
};

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace engine
