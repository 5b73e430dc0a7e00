/*
 * Stores its collaborators as pointers in Construct, which must run before Initialize dereferences
 * two of them; the first state's Enter runs inside Initialize's ChangeState call.
 */
#include "game/Kernel/Game.h"

#include "game/Kernel/Services/AudioService.h"

namespace game {

void Game::Construct(game::StateMachine<GameState>& stateMachine, ISceneLoader& sceneLoader,
                     ILoadingScreen& loadingScreen, AudioService& audioService) {
    StateMachine = &stateMachine;
    _sceneLoader = &sceneLoader;
    _loadingScreen = &loadingScreen;
    _audioService = &audioService;
}

void Game::Initialize() {
    _audioService->PlayMusic(AudioKey::BackMusic);
    StateMachine->ChangeState(GameState::Bootstrap);
}

}  // namespace game
