#pragma once

#include <memory>
#include <vector>

#include "game/DataStorage/Episode/EpisodeDataAsset.h"

namespace game {

// The authored list of episodes a new progress starts from, in play order. The episode assets are
// written inline: {"episodeAssets":[{"episodeData":{...}}, ...]}.
struct EpisodesListAsset {
    std::vector<std::shared_ptr<EpisodeDataAsset>> episodeAssets;

    template <class V>
    void Fields(V& v) {
        v("episodeAssets", episodeAssets);
    }
};

}  // namespace game
