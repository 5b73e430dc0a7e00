/*
 * Keeps the live progress in one shared pointer.
 */
#pragma once

#include <memory>

#include "game/Kernel/Services/PersistantProgress/IPersistantProgressService.h"

namespace game {

class PersistantProgressService final : public IPersistantProgressService {
public:
    std::shared_ptr<PlayerProgress> Progress() const override;
    void SetProgress(std::shared_ptr<PlayerProgress> progress) override;

private:
    // Null until SetProgress is called, so users such as SaveProgress must test for it.
    std::shared_ptr<PlayerProgress> _progress;
};

}  // namespace game
