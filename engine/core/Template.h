#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace engine {

class GameObject;

// Something to make copies of: a builder that creates an object under a parent and returns its T
// (the template's main component, or the GameObject itself).
template <typename T>
class Template {
public:
    using Builder = std::function<T&(GameObject& parent)>;

    Template() = default;
    Template(std::string name, Builder build) : _name(std::move(name)), _build(std::move(build)) {}

    const std::string& Name() const { return _name; }
    explicit operator bool() const { return static_cast<bool>(_build); }

    // The new object is the parent's last child.
    T& Instantiate(GameObject& parent) const {
        if (!_build) throw std::logic_error("template '" + _name + "' has no builder");
        return _build(parent);
    }

private:
    std::string _name;
    Builder _build;
};

}  // namespace engine
