/*
 * Turns states into text for messages, such as the one GameStatesFactory throws for a state it
 * cannot create.
 */
#include "game/Kernel/GameStateMachine/GameState.h"

namespace game {

std::string ToString(GameState state) {
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::Bootstrap:
            return "Bootstrap";
        case GameState::MainMenu:
            return "MainMenu";
        case GameState::OpenStory:
            return "OpenStory";
        case GameState::PrepareTap:
            return "PrepareTap";
        case GameState::GameplayState:
            return "GameplayState";
        case GameState::Chapter:
            return "Chapter";
        case GameState::LoadProgress:
            return "LoadProgress";
    }
    // Without a default label a compiler can warn about a new member that lacks a case; a value
    // cast from 9 ends up here as "9".
    return std::to_string(static_cast<std::int32_t>(state));
}

}  // namespace game
