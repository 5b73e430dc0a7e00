/*
 * Checks the tap scene's required references, then registers their objects with the container, and
 * finally sets when the mediator runs relative to the others. The checks come first because
 * BindVideoControl dereferences its links without testing them. How an object can be requested
 * depends on the SceneBindings helper used for it.
 */
#include "game/Gameplay/Installers/TapGameplayInstaller.h"

#include "engine/di/Container.h"
#include "game/Gameplay/Installers/SceneBindings.h"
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

void TapGameplayInstaller::InstallBindings(engine::Container& container) {
    // Every reference is checked before anything is bound, so a broken scene fails whole.
    TapGameplayPanel& panel = AuthoredLink(tapGameplayPanel, *this, "tapGameplayPanel");
    GameplayUiMediator& mediator = AuthoredLink(gameplayUiMediator, *this, "gameplayUiMediator");
    // The result is dropped here and for the other video objects: the call is made for its check,
    // and BindVideoControl fetches the same links again.
    AuthoredLink(_inGameMediaControl, *this, "_inGameMediaControl");
    AuthoredLink(_gameplayVideoControl, *this, "_gameplayVideoControl");
    SimpleTapGameplay& tapGameplay = AuthoredLink(_tapGameplay, *this, "_tapGameplay");
    AuthoredLink(_mediaScreen, *this, "_mediaScreen");
    AuthoredLink(_finalMediaControl, *this, "_finalMediaControl");

    SceneBindings::SelfAndRoles(container, mediator);
    // The panel, like the tap game and the settings panel, is reachable through its interfaces and
    // not by its class; the mediator and video objects can be requested either way.
    SceneBindings::Roles(container, panel);
    BindVideoControl(container);
    SceneBindings::Roles(container, tapGameplay);
    // An unset link is legal here, so it is read directly instead of through the throwing check.
    if (SettingsPanel* settings = settingsPanel.Get()) SceneBindings::Roles(container, *settings);
    container.BindExecutionOrder<GameplayUiMediator>(10);
}

// Precondition: InstallBindings has already checked these four links.
void TapGameplayInstaller::BindVideoControl(engine::Container& container) {
    SceneBindings::SelfAndRoles(container, *_inGameMediaControl.Get());
    SceneBindings::SelfAndRoles(container, *_gameplayVideoControl.Get());
    SceneBindings::SelfAndRoles(container, *_mediaScreen.Get());
    SceneBindings::SelfAndRoles(container, *_finalMediaControl.Get());
}

}  // namespace game
