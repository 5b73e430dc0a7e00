/*
 * Registers how each service is obtained, without touching the services themselves here: the
 * loading screen comes from a template, the audio service is searched for under the context
 * object, Game becomes a component on a new object in the project scene, and the others are plain
 * interface-to-class bindings. The state machine's bindings go into the same container through
 * GameFSMInstaller, so one container serves both groups.
 */
#include "game/Kernel/Installers/BootstrapInstaller.h"

#include "engine/context/ContextBindings.h"
#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "game/Kernel/Game.h"
#include "game/Kernel/Installers/GameFSMInstaller.h"
#include "game/Kernel/SceneManagment/SceneLoaderWithPromises.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/Kernel/Services/PersistantProgress/PersistantProgressService.h"
#include "game/Kernel/Services/SaveLoad/ProgressProcessor.h"
#include "game/Kernel/Services/SaveLoad/SaveLoadToPreferencesService.h"
#include "game/UI/LoadingScreen/SimpleLoadingScreen.h"

namespace game {

void BootstrapInstaller::InstallBindings(engine::Container& container) {
    engine::Engine& eng = engine();
    engine::GameObject& contextRoot = gameObject();
    // The factory below captures this copy by value, so it does not reach back into this component
    // when it runs.
    const std::string path = _loadingScreenPath;

    container.BindInterfacesTo<SimpleLoadingScreen, ILoadingScreen>()
        .FromMethod([&eng, path](engine::Container&) {
            engine::GameObject& overlay = eng.GetResources().Load(path).Instantiate(eng.ProjectScene());
            auto* screen = overlay.GetComponent<SimpleLoadingScreen>();
            if (!screen)
                throw std::runtime_error("the template at '" + path + "' has no SimpleLoadingScreen");
            // The aliasing constructor with an empty owner gives a pointer that counts and deletes
            // nothing. The screen is a component of the overlay object, so an owning shared_ptr
            // would delete something that is not its own.
            return std::shared_ptr<SimpleLoadingScreen>(std::shared_ptr<void>(), screen);
        })
        .AsSingle();
    container.BindInterfacesTo<SceneLoaderWithPromises, ISceneLoader>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<AudioService>()
        .FromMethod(engine::FromComponentInHierarchy<AudioService>(contextRoot))
        .AsSingle()
        .NonLazy();
    container.BindInterfacesAndSelfTo<Game>()
        .FromMethod(engine::FromNewComponentOnNewGameObject<Game>(eng.ProjectScene()))
        .AsSingle();
    GameFSMInstaller().InstallBindings(container);
    container.Bind<ISaveLoadService>().To<SaveLoadToPreferencesService>().AsSingle();
    container.Bind<IPersistantProgressService>().To<PersistantProgressService>().AsSingle();
    container.Bind<IProgressProcessor>().To<ProgressProcessor>().AsSingle();
    container.BindExecutionOrder<Game>(100);
}

}  // namespace game
