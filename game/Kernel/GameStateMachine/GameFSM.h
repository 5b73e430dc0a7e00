/*
 * Binds the generic state machine to GameState; the base keeps the factory by reference, so the
 * factory must outlive this object.
 */
#pragma once

#include "engine/di/InjectConstructor.h"
#include "game/Kernel/DiStateMachine/StateMachine.h"
#include "game/Kernel/GameStateMachine/GameState.h"

namespace game {

class GameFSM : public StateMachine<GameState> {
public:
    using Inject = engine::InjectConstructor<IStatesFactory<GameState>&>;
    explicit GameFSM(IStatesFactory<GameState>& factory) : StateMachine<GameState>(factory) {}
};

}  // namespace game
