/*
 * Publishes the existing mainSettings member through the container instead of letting it build
 * one.
 */
#include "game/Kernel/Installers/GameSettingsInstaller.h"

#include "engine/di/Container.h"

namespace game {

void GameSettingsInstaller::InstallBindings(engine::Container& container) {
    container.Bind<MainSettings>().FromInstance(gameSettings.mainSettings).AsSingle();
}

}  // namespace game
