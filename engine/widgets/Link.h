#pragma once

#include <memory>

namespace engine {

// A non-owning pointer to a GameObject or Component that reads as null once its target is destroyed,
// so widgets can keep references to parts that templates and scene code may tear down.
template <typename T>
class Link {
public:
    Link() = default;
    Link(T* target)
        : _target(target) {  // NOLINT: implicit, so `button.targetGraphic = &image` reads naturally
        if (target) _alive = target->Lifetime();
    }
    Link(T& target) : Link(&target) {}  // NOLINT

    T* Get() const { return _alive.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Link(); }

    friend bool operator==(const Link& a, const Link& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Link& a, const T* b) { return a.Get() == b; }

private:
    T* _target = nullptr;
    std::weak_ptr<const void> _alive;
};

}  // namespace engine
