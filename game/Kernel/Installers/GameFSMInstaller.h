#pragma once

#include "engine/context/IInstaller.h"

namespace game {

// The state machine, its factory, the seven states and their factories.
class GameFSMInstaller final : public engine::IInstaller {
public:
    void InstallBindings(engine::Container& container) override;
};

}  // namespace game
