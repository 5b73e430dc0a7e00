/*
 * Hands out shared ownership of one progress; after SetProgress, earlier holders still keep the
 * old object.
 */
#include "game/Kernel/Services/PersistantProgress/PersistantProgressService.h"

#include <utility>

namespace game {

std::shared_ptr<PlayerProgress> PersistantProgressService::Progress() const {
    return _progress;
}

void PersistantProgressService::SetProgress(std::shared_ptr<PlayerProgress> progress) {
    _progress = std::move(progress);
}

}  // namespace game
