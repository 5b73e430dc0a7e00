/*
 * Picks the container factory that matches the requested state and hands the new object to
 * StateMachine, which owns it and calls its Enter.
 */
#include "game/Kernel/GameStateMachine/GameStatesFactory.h"

#include <stdexcept>

namespace game {

std::unique_ptr<IGameStateEntity> GameStatesFactory::CreateState(GameState gameState) {
    switch (gameState) {
        case GameState::Bootstrap:
            return _bootstrapState.Create();
        case GameState::MainMenu:
            return _mainMenuStateFactory.Create();
        case GameState::OpenStory:
            return _openStoryStateFactory.Create();
        case GameState::PrepareTap:
            return _prepareTapGameStateFactory.Create();
        case GameState::GameplayState:
            return _gameplayStateFactory.Create();
        case GameState::Chapter:
            return _chapterStateFactory.Create();
        case GameState::LoadProgress:
            return _prepareLobbySceneStateFactory.Create();
        // None leaves the switch for the throw below. StateMachine has by then exited the old
        // state and recorded None as current, so its entity stays null until a later change
        // succeeds.
        case GameState::None:
            break;
    }
    throw std::runtime_error("'GameStatesFactory' don't have state: " + ToString(gameState));
}

}  // namespace game
