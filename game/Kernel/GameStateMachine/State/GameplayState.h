#pragma once

#include "engine/di/PlaceholderFactory.h"
#include "game/Kernel/GameStateMachine/State/InertState.h"

namespace game {

// The gameplay scene runs on its own until one of its objects changes the state.
class GameplayState final : public InertState {
public:
    class Factory : public engine::PlaceholderFactory<GameplayState> {};
};

}  // namespace game
