#pragma once

#include <memory>

#include "game/Kernel/DiStateMachine/IGameStateEntity.h"

namespace game {

template <typename T>
class IStatesFactory {
public:
    virtual ~IStatesFactory() = default;
    // A brand-new state object for the state.
    virtual std::unique_ptr<IGameStateEntity> CreateState(T stateName) = 0;
};

}  // namespace game
