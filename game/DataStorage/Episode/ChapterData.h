#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/DataStorage/Episode/ChapterPoint.h"

namespace game {

// One chapter of an episode. Lookups take the first point with the id and throw LookupError
// naming the chapter and the id when there is none.
struct ChapterData {
    std::int32_t id = 0;
    std::string backVideoPath;
    bool completed = false;
    std::int32_t completedAreasCount = 0;
    std::vector<ChapterPoint> points;

    int AreaCount() const { return static_cast<int>(points.size()); }

    ChapterPoint& GetPoint(std::int32_t areaId);
    const ChapterPoint& GetPoint(std::int32_t areaId) const;
    std::int32_t GetVideoId(std::int32_t areaId) const;
    std::int32_t GetCollectionId(std::int32_t areaId) const;
    // Marks the point won and counts it; a point already won is counted again.
    void CompleteArea(std::int32_t areaId);
    bool IsChapterCompleted() const;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("backVideoPath", backVideoPath);
        v("completed", completed);
        v("completedAreasCount", completedAreasCount);
        v("points", points);
    }
};

}  // namespace game
