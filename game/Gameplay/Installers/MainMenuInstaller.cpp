/*
 * Searches the installer's own scene root by root, one pass per component type, and hands each
 * match to the container's injection queue without making it requestable.
 */
#include "game/Gameplay/Installers/MainMenuInstaller.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/Mediators/MainMenuMediator.h"
#include "game/UI/Panels/Views/ChapterView.h"
#include "game/UI/Scroll/EpisodeCardView.h"
#include "game/UI/SettingsScreen/SettingsPanel.h"

namespace game {

namespace {

// The search finishes before queuing starts, so queuing cannot disturb the walk. A scene without a
// T leaves the list empty and queues nothing.
template <typename T>
void QueueAll(engine::Scene& scene, engine::Container& container) {
    std::vector<T*> found;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) scene.Root(i).GetComponentsInChildren(found, true);
    for (T* component : found) container.QueueForInject(*component);
}

}  // namespace

void MainMenuInstaller::InstallBindings(engine::Container& container) {
    engine::Scene& scene = gameObject().GetScene();
    QueueAll<ChapterView>(scene, container);
    QueueAll<EpisodeCardView>(scene, container);
    QueueAll<SettingsPanel>(scene, container);
}

}  // namespace game
