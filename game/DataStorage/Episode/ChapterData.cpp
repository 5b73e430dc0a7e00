/*
 * Finds a chapter's points by id with a linear scan and keeps a count of won points, which alone
 * decides whether the chapter is finished.
 */
#include "game/DataStorage/Episode/ChapterData.h"

#include <string>

#include "game/DataStorage/LookupError.h"

namespace game {

const ChapterPoint& ChapterData::GetPoint(std::int32_t areaId) const {
    for (const auto& point : points) {
        if (point.id == areaId) return point;
    }
    throw LookupError("Chapter " + std::to_string(id) + " has no point with id " + std::to_string(areaId));
}

ChapterPoint& ChapterData::GetPoint(std::int32_t areaId) {
    return const_cast<ChapterPoint&>(static_cast<const ChapterData&>(*this).GetPoint(areaId));
}

std::int32_t ChapterData::GetVideoId(std::int32_t areaId) const {
    return GetPoint(areaId).girlAreaId;
}

std::int32_t ChapterData::GetCollectionId(std::int32_t areaId) const {
    return GetPoint(areaId).collectionsId;
}

// The lookup comes first, so an unknown id throws before the count changes.
void ChapterData::CompleteArea(std::int32_t areaId) {
    GetPoint(areaId).completed = true;
    ++completedAreasCount;
}

bool ChapterData::IsChapterCompleted() const {
    // A chapter without points is finished from the start, since 0 >= 0.
    return completedAreasCount >= AreaCount();
}

}  // namespace game
