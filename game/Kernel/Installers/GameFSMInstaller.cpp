/*
 * Binds one shared state machine, one shared states factory and, for each state, a single instance
 * plus a factory. Two small templates keep those pairs of bindings uniform, so the body of
 * InstallBindings reads as two parallel lists of states.
 */
#include "game/Kernel/Installers/GameFSMInstaller.h"

#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "game/Kernel/GameStateMachine/GameFSM.h"
#include "game/Kernel/GameStateMachine/GameStatesFactory.h"
#include "game/Kernel/MainSettings.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"
#include "game/Kernel/SceneManagment/ISceneLoader.h"
#include "game/Kernel/Services/PersistantProgress/IPersistantProgressService.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"
#include "game/Kernel/Services/SaveLoad/ISaveLoadService.h"

namespace game {

namespace {

template <typename State>
void BindState(engine::Container& container) {
    container.BindInterfacesAndSelfTo<State, IGameStateEntity>().AsSingle();
}

// State must declare a nested Factory type; typename is needed because that name depends on the
// template parameter.
template <typename State>
void BindStateFactory(engine::Container& container) {
    container.BindFactory<State, typename State::Factory>();
}

}  // namespace

void GameFSMInstaller::InstallBindings(engine::Container& container) {
    // Bound under the base type, so code that asks for StateMachine<GameState> need not name
    // GameFSM.
    container.Bind<StateMachine<GameState>>().To<GameFSM>().AsSingle();
    container.Bind<IStatesFactory<GameState>>().To<GameStatesFactory>().AsSingle();
    // A state added to this list needs its line in the factory list below too, as each of the
    // present ones has.
    BindState<BootstrapState>(container);
    BindState<LoadProgressState>(container);
    BindState<MainMenuState>(container);
    BindState<OpenEpisodeState>(container);
    BindState<PrepareTapGameState>(container);
    BindState<GameplayState>(container);
    BindState<ChapterState>(container);
    BindStateFactory<BootstrapState>(container);
    BindStateFactory<LoadProgressState>(container);
    BindStateFactory<MainMenuState>(container);
    BindStateFactory<OpenEpisodeState>(container);
    BindStateFactory<PrepareTapGameState>(container);
    BindStateFactory<GameplayState>(container);
    BindStateFactory<ChapterState>(container);
}

}  // namespace game
