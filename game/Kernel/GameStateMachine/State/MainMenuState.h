#pragma once

#include "engine/di/PlaceholderFactory.h"
#include "game/Kernel/GameStateMachine/State/SceneLoadingState.h"

namespace game {

// Opens the lobby on its main-menu view, once per run after LoadProgress.
class MainMenuState final : public SceneLoadingState {
public:
    class Factory : public engine::PlaceholderFactory<MainMenuState> {};

protected:
    const std::string& SceneName(const MainSettings& settings) const override;
    LoadedStep OnLoaded() const override { return &Loaded; }

private:
    static void Loaded(const SceneStateServices& services);
};

}  // namespace game
