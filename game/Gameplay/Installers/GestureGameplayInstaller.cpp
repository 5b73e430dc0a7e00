/*
 * Binds the gesture scene's existing objects into the container in two stages. The first checks
 * the required links and throws on a missing one; the second binds the objects and can then
 * dereference the links without testing them again. The video objects are bound together in a
 * helper, between the panel and the game. The optional settings panel is the one link tested while
 * binding.
 */
#include "game/Gameplay/Installers/GestureGameplayInstaller.h"

#include "engine/di/Container.h"
#include "game/Gameplay/Installers/SceneBindings.h"
#include "game/Gameplay/MiniGame/Gesture/GestureGameplay.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/Gameplay/Video/Streaming/InGameMediaControl.h"
#include "game/Gameplay/Video/VideoControl.h"
#include "game/Kernel/Game.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"
#include "game/Kernel/Services/SaveLoad/ISaveLoadService.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/Mediators/GameplayUiMediator.h"
#include "game/UI/Panels/GestureGameplayPanel.h"
#include "game/UI/Panels/VideoControlPanel.h"
#include "game/UI/SettingsScreen/SettingsPanel.h"

namespace game {

void GestureGameplayInstaller::InstallBindings(engine::Container& container) {
    // Every reference is checked before anything is bound, so a broken scene fails whole.
    GestureGameplayPanel& panel = AuthoredLink(_gestureGameplayPanel, *this, "_gestureGameplayPanel");
    GameplayUiMediator& mediator = AuthoredLink(gameplayUiMediator, *this, "gameplayUiMediator");
    // The result is dropped because only the check matters here; BindVideoControl fetches the
    // object from the link again.
    AuthoredLink(_videoControl, *this, "_videoControl");
    AuthoredLink(_gameplayVideoControl, *this, "_gameplayVideoControl");
    GestureGameplay& game = AuthoredLink(_gestureGameplay, *this, "_gestureGameplay");
    AuthoredLink(_inGameMediaControl, *this, "_inGameMediaControl");
    AuthoredLink(_mediaScreen, *this, "_mediaScreen");
    AuthoredLink(_videoControlPanel, *this, "_videoControlPanel");

    SceneBindings::SelfAndRoles(container, mediator);
    SceneBindings::Roles(container, panel);
    BindVideoControl(container);
    SceneBindings::Roles(container, game);
    // An empty link just skips the binding, so a scene without a settings overlay still installs.
    if (SettingsPanel* settings = settingsPanel.Get()) SceneBindings::Roles(container, *settings);
    // Start order is set apart from binding order, so the mediator can be bound first and still
    // start last.
    container.BindExecutionOrder<GameplayUiMediator>(10);
}

// Call only after the checks in InstallBindings: each Get() result is dereferenced at once, and an
// empty link would give a null pointer.
void GestureGameplayInstaller::BindVideoControl(engine::Container& container) {
    SceneBindings::SelfAndRoles(container, *_videoControl.Get());
    SceneBindings::SelfAndRoles(container, *_inGameMediaControl.Get());
    SceneBindings::SelfAndRoles(container, *_mediaScreen.Get());
    SceneBindings::SelfAndRoles(container, *_gameplayVideoControl.Get());
    SceneBindings::Roles(container, *_videoControlPanel.Get());
}

}  // namespace game
