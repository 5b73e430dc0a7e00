#pragma once

#include "game/DataStorage/PlayerProgress.h"
#include "game/Kernel/Services/SaveLoad/IReadPlayerProgress.h"

namespace game {

// A reader that also puts its state into the live progress before every save.
class IWritePlayerProgress : public virtual IReadPlayerProgress {
public:
    virtual void WriteProgress(PlayerProgress& progress) = 0;
};

}  // namespace game
