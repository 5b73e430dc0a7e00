#pragma once

#include <string>

#include "engine/content/AssetRef.h"
#include "game/DataStorage/Episode/EpisodesListAsset.h"

namespace game {

// Scene names and the episodes a new progress starts from, authored in the settings asset.
struct MainSettings {
    std::string firstSceneName = "Initial";
    std::string gameSceneName;
    std::string lobbySceneName;
    engine::AssetRef<EpisodesListAsset> defaultEpisodes;

    template <class V>
    void Fields(V& v) {
        v("firstSceneName", firstSceneName);
        v("gameSceneName", gameSceneName, engine::json::Required);
        v("lobbySceneName", lobbySceneName, engine::json::Required);
        v("defaultEpisodes", defaultEpisodes, engine::json::Required);
    }
};

struct GameStateSettings {
    MainSettings mainSettings;

    template <class V>
    void Fields(V& v) {
        v("mainSettings", mainSettings, engine::json::Required);
    }
};

}  // namespace game
