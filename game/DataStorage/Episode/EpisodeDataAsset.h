#pragma once

#include <memory>

#include "engine/json/JsonTraits.h"
#include "game/DataStorage/Episode/EpisodeData.h"

namespace game {

// An authored episode. A new progress shares episodeData with this asset rather than copying it.
struct EpisodeDataAsset {
    std::shared_ptr<EpisodeData> episodeData = std::make_shared<EpisodeData>();

    template <class V>
    void Fields(V& v) {
        v("episodeData", episodeData, engine::json::Required);
    }
};

}  // namespace game
