/*
 * Tracks play through an episode with one counter: completedChaptersCount selects the current
 * chapter, and completing that chapter raises it, which moves play on. Lookups scan in stored
 * order, and the mutable overloads reuse the const ones. With chapters numbered from 1, there is
 * no current chapter after the last one until CompleteEpisode sets the counter back to 0.
 */
#include "game/DataStorage/Episode/EpisodeData.h"

#include <string>

#include "game/DataStorage/LookupError.h"

namespace game {

const ChapterData& EpisodeData::GetChapter() const {
    // Chapter ids count from 1: with 2 chapters completed the wanted id is 3, wherever it stands
    // in the vector.
    const std::int32_t wanted = completedChaptersCount + 1;
    for (const auto& chapter : chapters) {
        if (chapter.id == wanted) return chapter;
    }
    throw LookupError("Episode " + std::to_string(id) + " has no chapter with id " + std::to_string(wanted) +
                      " (completedChaptersCount " + std::to_string(completedChaptersCount) + ")");
}

ChapterData& EpisodeData::GetChapter() {
    // Casting const away is valid because this overload runs only on a non-const episode.
    return const_cast<ChapterData&>(static_cast<const EpisodeData&>(*this).GetChapter());
}

const GirlAreaVideoData& EpisodeData::GetVideoData(std::int32_t girlAreaId) const {
    for (const auto& area : girlAreas) {
        if (area.id == girlAreaId) return area;
    }
    throw LookupError("Episode " + std::to_string(id) + " has no girl area with id " +
                      std::to_string(girlAreaId));
}

GirlAreaVideoData& EpisodeData::GetVideoData(std::int32_t girlAreaId) {
    return const_cast<GirlAreaVideoData&>(static_cast<const EpisodeData&>(*this).GetVideoData(girlAreaId));
}

const ChapterCollections& EpisodeData::GetCollectionById(std::int32_t collectionId) const {
    for (const auto& collection : collections) {
        if (collection.id == collectionId) return collection;
    }
    throw LookupError("Episode " + std::to_string(id) + " has no collection with id " +
                      std::to_string(collectionId));
}

ChapterCollections& EpisodeData::GetCollectionById(std::int32_t collectionId) {
    return const_cast<ChapterCollections&>(
        static_cast<const EpisodeData&>(*this).GetCollectionById(collectionId));
}

void EpisodeData::CompleteChapter() {
    // Take the chapter before raising the counter; afterwards GetChapter would look for the next
    // one.
    ChapterData& chapter = GetChapter();
    chapter.completed = true;
    ++completedChaptersCount;
}

bool EpisodeData::IsEpisodeCompleted() const {
    return completedChaptersCount >= static_cast<std::int32_t>(chapters.size());
}

void EpisodeData::CompleteEpisode() {
    completed = true;
    completedChaptersCount = 0;
    for (auto& chapter : chapters) {
        chapter.completedAreasCount = 0;
        for (auto& point : chapter.points) point.completed = false;
    }
}

}  // namespace game
