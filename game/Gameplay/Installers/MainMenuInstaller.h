#pragma once

#include "engine/context/IInstaller.h"
#include "engine/core/Component.h"

namespace game {

// The lobby's second installer. It binds nothing; it queues for injection the lobby objects that take
// collaborators but are not bound themselves (the chapter views, the carousel's cards and any plain
// settings panel), found anywhere in its own scene, hidden views included. Add it after LobbyInstaller.
class MainMenuInstaller final : public engine::Component, public engine::IInstaller {
public:
    void InstallBindings(engine::Container& container) override;
};

}  // namespace game
