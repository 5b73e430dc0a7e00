/*
 * Binds the lobby's existing panels, mediator, media objects and level progress into the
 * container. The required links are first turned into references, which throws on a missing one,
 * and only then does binding begin. Most objects go through one local helper that binds an object
 * and queues it for injection; the level progress is bound by interfaces only, and the episode
 * panel may be absent.
 */
#include "game/Gameplay/Installers/LobbyInstaller.h"

#include "engine/di/Container.h"
#include "game/Gameplay/Video/Streaming/MediaControl.h"
#include "game/Kernel/Game.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"
#include "game/Kernel/Services/SaveLoad/ISaveLoadService.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/Chapter/LevelProgress.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/Mediators/MainMenuMediator.h"
#include "game/UI/Panels/ChapterPanel.h"
#include "game/UI/Panels/EpisodePanel.h"
#include "game/UI/Panels/LobbySettingsPanel.h"
#include "game/UI/Panels/MainMenuPanel.h"

namespace game {

namespace {

// T is the declared type of the reference passed in, and that type becomes the key the object is
// bound under, beside its interfaces.
template <typename T>
void BindSelfAndRoles(engine::Container& container, T& object) {
    container.BindInterfacesAndSelfTo<T>().FromInstance(object).AsSingle();
    // The object already exists in the scene and is not built by the container, so its
    // dependencies have to be supplied by a queued injection.
    container.QueueForInject(object);
}

}  // namespace

void LobbyInstaller::InstallBindings(engine::Container& container) {
    // Every reference is checked before anything is bound, so a broken scene fails whole.
    MainMenuPanel& menuPanel = AuthoredLink(_menuPanel, *this, "_menuPanel");
    LobbySettingsPanel& settingsPanel = AuthoredLink(_settingsPanel, *this, "_settingsPanel");
    ChapterPanel& chapterPanel = AuthoredLink(_chapterPanel, *this, "_chapterPanel");
    MainMenuMediator& menuMediator = AuthoredLink(_menuMediator, *this, "_menuMediator");
    MediaControl& mediaControl = AuthoredLink(_lobbyMediaControl, *this, "_lobbyMediaControl");
    VideoPlayerScreen& mediaScreen = AuthoredLink(_mediaScreen, *this, "_mediaScreen");
    LevelProgress& levelProgress = AuthoredLink(_levelProgress, *this, "_levelProgress");

    BindSelfAndRoles(container, menuPanel);
    BindSelfAndRoles(container, settingsPanel);
    BindSelfAndRoles(container, chapterPanel);
    BindSelfAndRoles(container, menuMediator);
    BindSelfAndRoles(container, mediaControl);
    BindSelfAndRoles(container, mediaScreen);
    container.BindExecutionOrder<MainMenuMediator>(10);
    // Bound without its own class, so this binding serves requests for its interfaces and not for
    // LevelProgress itself. It bypasses the helper and therefore needs its own queue call.
    container.BindInterfacesTo<LevelProgress>().FromInstance(levelProgress).AsSingle();
    container.QueueForInject(levelProgress);
    if (EpisodePanel* episodePanel = _episodePanel.Get()) BindSelfAndRoles(container, *episodePanel);
}

}  // namespace game
