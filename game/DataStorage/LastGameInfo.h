#pragma once

#include <cstdint>

namespace game {

// What is being played or was played last.
struct LastGameInfo {
    std::int32_t episodeId = 1;
    std::int32_t chapterId = 1;
    std::int32_t areaId = -1;

    template <class V>
    void Fields(V& v) {
        v("episodeId", episodeId);
        v("chapterId", chapterId);
        v("areaId", areaId);
    }
};

}  // namespace game
