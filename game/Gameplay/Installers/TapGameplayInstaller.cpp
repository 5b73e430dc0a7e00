#include "game/Gameplay/Installers/TapGameplayInstaller.h"

#include "engine/di/Container.h"
#include "game/Gameplay/MiniGame/Tap/SimpleTapGameplay.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/Gameplay/Video/Streaming/InGameMediaControl.h"
#include "game/Gameplay/Video/Streaming/MediaControl.h"
#include "game/Kernel/Game.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"
#include "game/Kernel/Services/SaveLoad/ISaveLoadService.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/Mediators/GameplayUiMediator.h"
#include "game/UI/Panels/TapGameplayPanel.h"
#include "game/UI/SettingsScreen/SettingsPanel.h"

namespace game {

namespace {

template <typename T>
void BindSelfAndRoles(engine::Container& container, T& object) {
    container.BindInterfacesAndSelfTo<T>().FromInstance(object).AsSingle();
    container.QueueForInject(object);
}

template <typename T>
void BindRoles(engine::Container& container, T& object) {
    container.BindInterfacesTo<T>().FromInstance(object).AsSingle();
    container.QueueForInject(object);
}

}  // namespace

void TapGameplayInstaller::InstallBindings(engine::Container& container) {
    // Every reference is checked before anything is bound, so a broken scene fails whole.
    TapGameplayPanel& panel = AuthoredLink(tapGameplayPanel, *this, "tapGameplayPanel");
    GameplayUiMediator& mediator = AuthoredLink(gameplayUiMediator, *this, "gameplayUiMediator");
    AuthoredLink(_inGameMediaControl, *this, "_inGameMediaControl");
    AuthoredLink(_gameplayVideoControl, *this, "_gameplayVideoControl");
    SimpleTapGameplay& tapGameplay = AuthoredLink(_tapGameplay, *this, "_tapGameplay");
    AuthoredLink(_mediaScreen, *this, "_mediaScreen");
    AuthoredLink(_finalMediaControl, *this, "_finalMediaControl");

    BindSelfAndRoles(container, mediator);
    BindRoles(container, panel);
    BindVideoControl(container);
    BindRoles(container, tapGameplay);
    if (SettingsPanel* settings = settingsPanel.Get()) BindRoles(container, *settings);
    container.BindExecutionOrder<GameplayUiMediator>(10);
}

void TapGameplayInstaller::BindVideoControl(engine::Container& container) {
    BindSelfAndRoles(container, *_inGameMediaControl.Get());
    BindSelfAndRoles(container, *_gameplayVideoControl.Get());
    BindSelfAndRoles(container, *_mediaScreen.Get());
    BindSelfAndRoles(container, *_finalMediaControl.Get());
}

}  // namespace game
