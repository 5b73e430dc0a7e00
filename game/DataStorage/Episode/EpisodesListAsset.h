#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/json/JsonTraits.h"
#include "game/DataStorage/Episode/EpisodeDataAsset.h"

namespace game {

// The authored list of episodes a new progress starts from, in play order: one episode asset file
// per entry, {"episodeAssets": ["episodes/ep1/episode.json", ...]}, bound by the asset database.
struct EpisodesListAsset {
    std::vector<engine::AssetRef<EpisodeDataAsset>> episodeAssets;

    template <class V>
    void Fields(V& v) {
        v("episodeAssets", episodeAssets, engine::json::Required);
    }
};

}  // namespace game
