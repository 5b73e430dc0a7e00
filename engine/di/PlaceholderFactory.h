#pragma once

#include <functional>
#include <memory>

#include "engine/di/DiError.h"
#include "engine/di/TypeName.h"

namespace engine {

class Container;

// Base of a factory bound with Container::BindFactory<T, TFactory>(). Every Create makes a new T,
// constructor-injected when T declares `using Inject = InjectConstructor<...>`, then its Construct
// is called. The caller owns the result; the container neither initialises, ticks nor disposes it.
template <typename T>
class PlaceholderFactory {
public:
    virtual ~PlaceholderFactory() = default;

    std::unique_ptr<T> Create() {
        if (!_create)
            throw DiError("Factory of '" + TypeName<T>() +
                          "' is not bound: bind it with Container::BindFactory");
        return _create();
    }

private:
    friend class Container;
    std::function<std::unique_ptr<T>()> _create;
};

}  // namespace engine
