#pragma once

#include "game/DataStorage/PlayerProgress.h"

namespace game {

// A scene object that takes what it needs from the live progress when its scene has loaded. It may
// keep the reference until its scene ends.
class IReadPlayerProgress {
public:
    virtual ~IReadPlayerProgress() = default;

    virtual void ReadProgress(PlayerProgress& progress) = 0;
};

}  // namespace game
