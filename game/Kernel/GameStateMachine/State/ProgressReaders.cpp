#include "game/Kernel/GameStateMachine/State/ProgressReaders.h"

#include <stdexcept>

#include "game/Kernel/Services/PersistantProgress/IPersistantProgressService.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"

namespace game {

void InformPlayerProgressReaders(IProgressProcessor& progressProcessor, IPersistantProgressService& progressService) {
    auto progress = progressService.Progress();
    if (!progress) throw std::logic_error("the scene's readers were to be informed before any progress was loaded");
    // Readers must not register while the list is walked, so a copy is not needed.
    for (IReadPlayerProgress* reader : progressProcessor.ProgressReaders()) reader->ReadProgress(*progress);
}

}  // namespace game
