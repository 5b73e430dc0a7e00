#pragma once

#include "engine/context/IInstaller.h"
#include "game/Kernel/MainSettings.h"

namespace game {

// The authored settings asset: publishes its MainSettings (GameStateSettings itself is not bound).
struct GameSettingsInstaller final : public engine::IInstaller {
    GameStateSettings gameSettings;

    void InstallBindings(engine::Container& container) override;

    template <class V>
    void Fields(V& v) {
        v("gameSettings", gameSettings, engine::json::Required);
    }
};

}  // namespace game
