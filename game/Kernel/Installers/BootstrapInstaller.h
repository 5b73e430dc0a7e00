#pragma once

#include <string>

#include "engine/context/IInstaller.h"
#include "engine/core/Component.h"

namespace game {

// Binds the run-long services of the project-wide context, then the state machine's bindings.
class BootstrapInstaller final : public engine::Component, public engine::IInstaller {
public:
    std::string _loadingScreenPath = "UI/LoadingScreen";

    void InstallBindings(engine::Container& container) override;
};

}  // namespace game
