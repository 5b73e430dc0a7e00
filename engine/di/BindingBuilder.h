#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/di/DiBinding.h"
#include "engine/di/DiError.h"
#include "engine/di/TypeName.h"

namespace engine {

class Container;

// Chooses the source and the creation moment of one binding whose object is an Impl.
// Without a From* call the container makes a new Impl itself.
template <typename Impl>
class BindingBuilder {
public:
    explicit BindingBuilder(DiBinding& binding) : _binding(&binding) {}

    // An object owned elsewhere; it must outlive the container's use of it. It is injected only if
    // it is also passed to QueueForInject.
    BindingBuilder& FromInstance(Impl& instance) {
        // Aliasing an empty owner: a non-null pointer that owns nothing.
        std::shared_ptr<Impl> pointer(std::shared_ptr<void>(), &instance);
        SetSource([pointer](Container&) -> std::shared_ptr<void> { return pointer; }, "FromInstance");
        return *this;
    }
    BindingBuilder& FromInstance(std::shared_ptr<Impl> instance) {
        if (!instance) throw DiError("FromInstance for '" + TypeName<Impl>() + "' got a null pointer");
        SetSource([instance = std::move(instance)](Container&) -> std::shared_ptr<void> { return instance; },
                  "FromInstance");
        return *this;
    }

    // Called once, when the binding is first needed. The result is not injected: the method may call
    // Container::Inject itself. A pointer with a no-op deleter keeps the object owned elsewhere.
    BindingBuilder& FromMethod(std::function<std::shared_ptr<Impl>(Container&)> method) {
        if (!method) throw DiError("FromMethod for '" + TypeName<Impl>() + "' got an empty function");
        SetSource(
            [method = std::move(method)](Container& container) -> std::shared_ptr<void> {
                std::shared_ptr<Impl> object = method(container);
                if (!object) throw DiError("FromMethod for '" + TypeName<Impl>() + "' returned null");
                return object;
            },
            "FromMethod");
        return *this;
    }

    // Every binding holds a single instance shared by all its contracts; this names the scope at the
    // call site.
    BindingBuilder& AsSingle() { return *this; }

    // Created at Container::Start rather than on first resolve.
    BindingBuilder& NonLazy() {
        _binding->nonLazy = true;
        return *this;
    }

protected:
    DiBinding* _binding;

private:
    void SetSource(DiBinding::Source source, const char* kind) {
        if (_binding->explicitSource)
            throw DiError(std::string(kind) + " for '" + *_binding->implName + "': the binding of '" +
                          _binding->ContractName() + "' already has a source");
        _binding->source = std::move(source);
        _binding->explicitSource = true;
        _binding->missingSource.clear();
    }
};

}  // namespace engine
