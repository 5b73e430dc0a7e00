#pragma once

#include <memory>

#include "game/DataStorage/PlayerProgress.h"

namespace game {

// Holds the live progress for the whole run; empty until the progress-loading state sets it.
class IPersistantProgressService {
public:
    virtual ~IPersistantProgressService() = default;

    virtual std::shared_ptr<PlayerProgress> Progress() const = 0;
    virtual void SetProgress(std::shared_ptr<PlayerProgress> progress) = 0;
};

}  // namespace game
