#pragma once

#include "engine/di/PlaceholderFactory.h"
#include "game/Kernel/GameStateMachine/State/SceneLoadingState.h"

namespace game {

// Opens the lobby on its chapter view each time play of an area ends.
class ChapterState final : public SceneLoadingState {
public:
    class Factory : public engine::PlaceholderFactory<ChapterState> {};

protected:
    const std::string& SceneName(const MainSettings& settings) const override;
    LoadedStep OnLoaded() const override { return &Loaded; }

private:
    static void Loaded(const SceneStateServices& services);
};

}  // namespace game
