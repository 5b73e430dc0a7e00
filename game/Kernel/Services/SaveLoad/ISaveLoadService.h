#pragma once

#include <memory>

#include "game/DataStorage/PlayerProgress.h"

namespace game {

class ISaveLoadService {
public:
    virtual ~ISaveLoadService() = default;

    // Asks every registered writer to update the live progress, then stores it.
    virtual void SaveProgress() = 0;
    // A new progress read from the store, or nullptr when there is none to read.
    virtual std::shared_ptr<PlayerProgress> LoadProgress() = 0;
};

}  // namespace game
