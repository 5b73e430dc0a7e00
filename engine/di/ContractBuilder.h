#pragma once

#include <type_traits>

#include "engine/di/BindingBuilder.h"
#include "engine/di/Container.h"

namespace engine {

// Returned by Container::Bind<Contract>(): either name the implementation with To<Impl>() or give a
// source for the contract type itself.
template <typename Contract>
class ContractBuilder : public BindingBuilder<Contract> {
public:
    using BindingBuilder<Contract>::BindingBuilder;

    template <typename Impl>
    BindingBuilder<Impl> To() {
        static_assert(std::is_base_of_v<Contract, Impl> || std::is_same_v<Contract, Impl>,
                      "To<Impl>(): Impl must be the contract or derive from it");
        Container::Retarget<Contract, Impl>(*this->_binding);
        return BindingBuilder<Impl>(*this->_binding);
    }
};

}  // namespace engine
