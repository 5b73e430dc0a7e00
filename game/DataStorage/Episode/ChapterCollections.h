#pragma once

#include <cstdint>
#include <vector>

#include "game/DataStorage/Episode/CollectionItem.h"

namespace game {

// One set of reward items, awarded by the points whose collectionsId names it.
struct ChapterCollections {
    std::int32_t id = 0;
    std::vector<CollectionItem> items;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("items", items);
    }
};

}  // namespace game
