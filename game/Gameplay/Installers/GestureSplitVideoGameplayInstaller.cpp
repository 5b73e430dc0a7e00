/*
 * Binds the split-video scene's existing objects, after checking that the required links are set.
 * Two separate groups of video objects go in: the control that runs this scene, bound by class and
 * interfaces, and the three objects that serve the mediator, bound by class alone. Keeping the
 * groups in separate helpers keeps that difference visible, and both helpers rely on the checks
 * made first.
 */
#include "game/Gameplay/Installers/GestureSplitVideoGameplayInstaller.h"

#include "engine/di/Container.h"
#include "game/Gameplay/Installers/SceneBindings.h"
#include "game/Gameplay/MiniGame/GestureSplitVideo/GestureSplitVideoGameplay.h"
#include "game/Gameplay/Video/GameplayMultyVideoControl.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/Gameplay/Video/Streaming/InGameMediaControl.h"
#include "game/Kernel/Game.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"
#include "game/Kernel/Services/SaveLoad/ISaveLoadService.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/Mediators/GameplayUiMediator.h"
#include "game/UI/Panels/GestureGameplayPanel.h"
#include "game/UI/SettingsScreen/SettingsPanel.h"

namespace game {

void GestureSplitVideoGameplayInstaller::InstallBindings(engine::Container& container) {
    // Every reference is checked before anything is bound, so a broken scene fails whole.
    GestureGameplayPanel& panel = AuthoredLink(_gestureGameplayPanel, *this, "_gestureGameplayPanel");
    GameplayUiMediator& mediator = AuthoredLink(gameplayUiMediator, *this, "gameplayUiMediator");
    AuthoredLink(_gameplayVideoControl, *this, "_gameplayVideoControl");
    GestureSplitVideoGameplay& game = AuthoredLink(_gestureGameplay, *this, "_gestureGameplay");
    // Checked along with the rest although it is bound last: if _mediaScreen is empty, the throw
    // comes before the mediator or the panel has been bound.
    AuthoredLink(_mediatorVideoControl, *this, "_mediatorVideoControl");
    AuthoredLink(_inGameMediaControl, *this, "_inGameMediaControl");
    AuthoredLink(_mediaScreen, *this, "_mediaScreen");

    SceneBindings::SelfAndRoles(container, mediator);
    SceneBindings::Roles(container, panel);
    BindVideoControl(container);
    SceneBindings::Roles(container, game);
    if (SettingsPanel* settings = settingsPanel.Get()) SceneBindings::Roles(container, *settings);
    // These objects must stay class-only. Binding their interfaces too would let the container
    // treat them as active parts of the scene, beside the control bound above.
    BindMediatorVideo(container);
    container.BindExecutionOrder<GameplayUiMediator>(10);
}

// Dereferences the link untested, so it must run after the checks in InstallBindings.
void GestureSplitVideoGameplayInstaller::BindVideoControl(engine::Container& container) {
    SceneBindings::SelfAndRoles(container, *_gameplayVideoControl.Get());
}

void GestureSplitVideoGameplayInstaller::BindMediatorVideo(engine::Container& container) {
    SceneBindings::SelfOnly(container, *_inGameMediaControl.Get());
    SceneBindings::SelfOnly(container, *_mediaScreen.Get());
    SceneBindings::SelfOnly(container, *_mediatorVideoControl.Get());
}

}  // namespace game
