#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

class Container;
class IInitializable;
class ITickable;
class IDisposable;

// One binding of a Container: where its single instance comes from, which contracts resolve to it
// and which roles it takes part in. Filled in by the container and its binders.
struct DiBinding {
    // Makes the instance; the pointer points to the Impl object.
    using Source = std::function<std::shared_ptr<void>(Container&)>;
    // From the Impl pointer to a pointer to one contract (the base may sit at an offset).
    using Cast = std::shared_ptr<void> (*)(const std::shared_ptr<void>& impl);

    struct Contract {
        std::type_index type;
        const std::string* name;
        Cast cast;
        // Bind<T>() and "self" contracts are exclusive; interfaces listed in BindInterfaces* may be
        // shared by several bindings (Resolve then refuses them as ambiguous; ResolveAll gets all).
        bool exclusive;
    };

    std::size_t index = 0;
    std::type_index implType = typeid(void);
    const std::string* implName = nullptr;
    // Throws a null Impl*; used to test "Impl derives from T" against execution-order entries.
    void (*throwImpl)() = nullptr;
    std::vector<Contract> contracts;

    // Set only for bindings made "as interfaces", and only for the roles Impl implements.
    IInitializable* (*asInitializable)(void*) = nullptr;
    ITickable* (*asTickable)(void*) = nullptr;
    IDisposable* (*asDisposable)(void*) = nullptr;

    bool nonLazy = false;
    Source source;
    bool explicitSource = false;
    std::string missingSource;  // why there is no source, when there is none

    std::shared_ptr<void> instance;
    bool creating = false;
    // The execution order, worked out on first need (bindings and orders are fixed by then).
    std::optional<int> order;

    bool HasRole() const { return asInitializable || asTickable || asDisposable; }
    const std::string& ContractName() const {
        return contracts.empty() ? *implName : *contracts.front().name;
    }
    Cast CastFor(std::type_index type) const {
        for (const auto& c : contracts)
            if (c.type == type) return c.cast;
        return nullptr;
    }
};

}  // namespace engine
