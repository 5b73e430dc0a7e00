#pragma once

#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"

namespace game {

// A state object of the game's state machine.
class IGameStateEntity : public engine::IInitializable, public engine::IDisposable {
public:
    virtual void Enter() = 0;
    virtual void Exit() = 0;
};

}  // namespace game
