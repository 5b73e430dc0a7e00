#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "game/DataStorage/Episode/ChapterCollections.h"
#include "game/DataStorage/Episode/ChapterData.h"
#include "game/DataStorage/Episode/FaceVideoAsset.h"
#include "game/DataStorage/Episode/GirlAreaVideoData.h"

namespace game {

// One episode: authored content and the player's completion state together. Lookups take the
// first match and throw LookupError naming the episode and what was looked for when there is none.
struct EpisodeData {
    std::string episodeTitle;
    std::int32_t id = 0;
    bool completed = false;
    std::int32_t completedChaptersCount = 0;
    engine::AssetRef<FaceVideoAsset> faceVideos;
    std::vector<ChapterData> chapters;
    std::vector<ChapterCollections> collections;
    std::vector<GirlAreaVideoData> girlAreas;

    // The current chapter: the first whose id is completedChaptersCount + 1.
    ChapterData& GetChapter();
    const ChapterData& GetChapter() const;
    GirlAreaVideoData& GetVideoData(std::int32_t girlAreaId);
    const GirlAreaVideoData& GetVideoData(std::int32_t girlAreaId) const;
    ChapterCollections& GetCollectionById(std::int32_t collectionId);
    const ChapterCollections& GetCollectionById(std::int32_t collectionId) const;
    void CompleteChapter();
    bool IsEpisodeCompleted() const;
    // Sets completed and starts the pass over at chapter 1 with every point open; the chapters'
    // own completed flags stay as they are.
    void CompleteEpisode();

    template <class V>
    void Fields(V& v) {
        v("episodeTitle", episodeTitle);
        v("id", id);
        v("completed", completed);
        v("completedChaptersCount", completedChaptersCount);
        v("faceVideos", faceVideos);
        v("chapters", chapters);
        v("collections", collections);
        v("girlAreas", girlAreas);
    }
};

}  // namespace game
