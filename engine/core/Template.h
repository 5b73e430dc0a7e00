#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace engine {

class GameObject;
class Scene;

// Something to make copies of: a builder that creates an object (as a root of a scene, or under a parent)
// and returns its T: the template's main component, or the GameObject itself.
template <typename T>
class Template {
public:
    // `parent` is null for a new root of `scene`.
    using Builder = std::function<T&(Scene& scene, GameObject* parent)>;

    Template() = default;
    Template(std::string name, Builder build) : _name(std::move(name)), _build(std::move(build)) {}

    const std::string& Name() const { return _name; }
    explicit operator bool() const { return static_cast<bool>(_build); }

    // The new object becomes the parent's last child.
    T& Instantiate(GameObject& parent) const;
    // The new object becomes the scene's last root.
    T& Instantiate(Scene& scene) const {
        Check();
        return _build(scene, nullptr);
    }

private:
    void Check() const {
        if (!_build) throw std::logic_error("template '" + _name + "' has no builder");
    }

    std::string _name;
    Builder _build;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <typename T>
T& Template<T>::Instantiate(GameObject& parent) const {
    Check();
    return _build(parent.GetScene(), &parent);
}

}  // namespace engine
