#pragma once

#include <string_view>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/json/JsonTraits.h"
#include "game/Collection/CollectionSO.h"

namespace game {

// content/lobby/collection.json: the galleries by episode, entry i for episode id i + 1.
struct CollectionList {
    static constexpr std::string_view File = "lobby/collection.json";

    std::vector<engine::AssetRef<CollectionSO>> allEpisodes;

    template <class V>
    void Fields(V& v) {
        v("allEpisodes", allEpisodes, engine::json::Required);
    }
};

}  // namespace game
