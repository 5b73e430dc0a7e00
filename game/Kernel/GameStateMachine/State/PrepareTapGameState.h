#pragma once

#include "engine/di/PlaceholderFactory.h"
#include "game/Kernel/GameStateMachine/State/SceneLoadingState.h"

namespace game {

// Opens the gameplay scene for the area just picked, then enters GameplayState.
class PrepareTapGameState final : public SceneLoadingState {
public:
    class Factory : public engine::PlaceholderFactory<PrepareTapGameState> {};

protected:
    const std::string& SceneName(const MainSettings& settings) const override;
    LoadedStep OnLoaded() const override { return &Loaded; }

private:
    static void Loaded(const SceneStateServices& services);
};

}  // namespace game
