#pragma once

#include "engine/di/PlaceholderFactory.h"
#include "game/Kernel/GameStateMachine/State/InertState.h"

namespace game {

// Nothing enters this state.
class OpenEpisodeState final : public InertState {
public:
    class Factory : public engine::PlaceholderFactory<OpenEpisodeState> {};
};

}  // namespace game
