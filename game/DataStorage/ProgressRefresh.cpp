/*
 * Merges newly read episodes into a running progress, matching episodes, chapters and points by
 * id. Authored fields overwrite the live ones where a match exists, while completion flags and
 * counts are left alone. Items without a match are added as copies with their completion state
 * cleared. Nothing is removed from the progress's episodes, chapters or points.
 */
#include "game/DataStorage/ProgressRefresh.h"

#include <memory>

#include "game/DataStorage/Episode/EpisodeDataAsset.h"
#include "game/DataStorage/Episode/EpisodesListAsset.h"
#include "game/DataStorage/PlayerProgress.h"

namespace game {

namespace {

// Returns a pointer into the vector, valid only until the vector grows. The callers append only
// when the result is null, so they hold no pointer across a push_back.
template <class T>
T* ById(std::vector<T>& items, std::int32_t id) {
    for (T& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

// A copy with nothing done yet, for a chapter or point the player has never seen.
ChapterPoint Fresh(ChapterPoint point) {
    point.completed = false;
    return point;
}

// Takes the chapter by value, so the authored record keeps its own state.
ChapterData Fresh(ChapterData chapter) {
    chapter.completed = false;
    chapter.completedAreasCount = 0;
    for (ChapterPoint& point : chapter.points) point = Fresh(point);
    return chapter;
}

void RefreshChapter(ChapterData& live, const ChapterData& authored) {
    live.backVideoPath = authored.backVideoPath;
    for (const ChapterPoint& point : authored.points) {
        if (ChapterPoint* found = ById(live.points, point.id)) {
            found->screenPos = point.screenPos;
            found->girlAreaId = point.girlAreaId;
            found->collectionsId = point.collectionsId;
        } else {
            // A new point raises AreaCount: a chapter with 3 of 3 points won becomes 3 of 4 and no
            // longer counts as finished.
            live.points.push_back(Fresh(point));
        }
    }
}

void RefreshEpisode(EpisodeData& live, const EpisodeData& authored) {
    live.episodeTitle = authored.episodeTitle;
    live.faceVideos = authored.faceVideos;
    live.girlAreas = authored.girlAreas;
    live.collections = authored.collections;
    for (const ChapterData& chapter : authored.chapters) {
        if (ChapterData* found = ById(live.chapters, chapter.id))
            RefreshChapter(*found, chapter);
        else
            live.chapters.push_back(Fresh(chapter));
    }
}

}  // namespace

void RefreshAuthored(PlayerProgress& progress, const EpisodesListAsset& authored) {
    for (const auto& ref : authored.episodeAssets) {
        const auto& asset = ref.Get();
        // An entry without data is skipped, and the other entries are still refreshed.
        if (asset == nullptr || asset->episodeData == nullptr) continue;
        const EpisodeData& episode = *asset->episodeData;
        std::shared_ptr<EpisodeData> live;
        for (const auto& candidate : progress.episodes)
            if (candidate->id == episode.id) live = candidate;
        if (live == nullptr) {
            // A new progress shares its episodes with the assets; a copy keeps the new asset clean.
            auto added = std::make_shared<EpisodeData>(episode);
            // The authored record may carry play state from a progress that shares it, so the copy
            // is cleared down to its points.
            added->completed = false;
            added->completedChaptersCount = 0;
            for (ChapterData& chapter : added->chapters) chapter = Fresh(chapter);
            progress.episodes.push_back(std::move(added));
        } else if (live.get() != &episode) {
            RefreshEpisode(*live, episode);
        }
    }
}

}  // namespace game
