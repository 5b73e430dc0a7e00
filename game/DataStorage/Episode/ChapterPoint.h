/*
 * Keeps a point's authored place and links beside the player's won flag, so one visitor carries
 * both to and from JSON.
 */
#pragma once

#include <cstdint>

#include "game/DataStorage/Episode/ScreenPosition.h"

namespace game {

// One selectable area point of a chapter.
struct ChapterPoint {
    std::int32_t id = 0;
    ScreenPosition screenPos;
    std::int32_t girlAreaId = 0;
    // Stays -1 when the text leaves it out.
    std::int32_t collectionsId = -1;
    bool completed = false;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("screenPos", screenPos);
        v("girlAreaId", girlAreaId);
        v("collectionsId", collectionsId);
        v("completed", completed);
    }
};

}  // namespace game
