/*
 * Gathers the container's factories for the state classes behind one interface, so StateMachine
 * can ask for a state by enum value without knowing the classes. The container resolves the
 * constructor arguments listed in Inject. The factories are held by reference and not owned, so
 * they must outlive this object.
 */
#pragma once

#include "engine/di/InjectConstructor.h"
#include "game/Kernel/DiStateMachine/IStatesFactory.h"
#include "game/Kernel/GameStateMachine/GameState.h"
#include "game/Kernel/GameStateMachine/State/BootstrapState.h"
#include "game/Kernel/GameStateMachine/State/ChapterState.h"
#include "game/Kernel/GameStateMachine/State/GameplayState.h"
#include "game/Kernel/GameStateMachine/State/LoadProgressState.h"
#include "game/Kernel/GameStateMachine/State/MainMenuState.h"
#include "game/Kernel/GameStateMachine/State/OpenEpisodeState.h"
#include "game/Kernel/GameStateMachine/State/PrepareTapGameState.h"

namespace game {

// Makes a new state object for every change, through the container's factory of its class.
class GameStatesFactory final : public IStatesFactory<GameState> {
public:
    using Inject = engine::InjectConstructor<BootstrapState::Factory&, MainMenuState::Factory&,
                                             OpenEpisodeState::Factory&, GameplayState::Factory&,
                                             PrepareTapGameState::Factory&, ChapterState::Factory&,
                                             LoadProgressState::Factory&>;

    // The parameters follow the order of Inject, not that of the enum: GameplayState (5) comes
    // before PrepareTap (4). A new state needs an entry in Inject, a parameter, a member and a
    // case in CreateState. Each Factory is its own type, so two swapped arguments do not compile.
    GameStatesFactory(BootstrapState::Factory& bootstrapState, MainMenuState::Factory& mainMenuStateFactory,
                      OpenEpisodeState::Factory& openStoryStateFactory,
                      GameplayState::Factory& gameplayStateFactory,
                      PrepareTapGameState::Factory& prepareTapGameStateFactory,
                      ChapterState::Factory& chapterStateFactory,
                      LoadProgressState::Factory& prepareLobbySceneStateFactory)
        : _bootstrapState(bootstrapState),
          _mainMenuStateFactory(mainMenuStateFactory),
          _openStoryStateFactory(openStoryStateFactory),
          _gameplayStateFactory(gameplayStateFactory),
          _prepareTapGameStateFactory(prepareTapGameStateFactory),
          _chapterStateFactory(chapterStateFactory),
          _prepareLobbySceneStateFactory(prepareLobbySceneStateFactory) {}

    // Throws std::runtime_error "'GameStatesFactory' don't have state: {name or number}" for None and
    // values without a state class.
    std::unique_ptr<IGameStateEntity> CreateState(GameState gameState) override;

private:
    BootstrapState::Factory& _bootstrapState;
    MainMenuState::Factory& _mainMenuStateFactory;
    // Serves GameState::OpenStory; the enum and the class use different names for this state.
    OpenEpisodeState::Factory& _openStoryStateFactory;
    GameplayState::Factory& _gameplayStateFactory;
    PrepareTapGameState::Factory& _prepareTapGameStateFactory;
    ChapterState::Factory& _chapterStateFactory;
    // Serves GameState::LoadProgress, whatever the member name suggests.
    LoadProgressState::Factory& _prepareLobbySceneStateFactory;
};

}  // namespace game
