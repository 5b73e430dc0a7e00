#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/json/JsonTraits.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/DataStorage/Episode/EpisodeData.h"
#include "game/DataStorage/Episode/EpisodesListAsset.h"
#include "game/DataStorage/LastGameInfo.h"

namespace game {

// Everything the game remembers about play: the last choice and the episodes with their
// completion state. The current episode is the first whose id is lastGameInfo.episodeId, the
// current chapter its GetChapter(), the current point that chapter's first point whose id is
// lastGameInfo.areaId. Lookups throw LookupError when there is no match.
//
// The two completion operations that record an unlock take the store they write to.
struct PlayerProgress {
    static constexpr std::string_view LAST_GAME_INFO = "LAST_GAME_INFO";

    std::int32_t progressVersion = 1;
    LastGameInfo lastGameInfo;
    std::vector<std::shared_ptr<EpisodeData>> episodes;

    // The starting point of a progress read from a document.
    PlayerProgress() = default;
    // A new progress whose episodes are the list's own episode records (shared with the episode
    // assets, not copied), in list order. Throws std::invalid_argument for an entry without episode
    // data or one that the asset database never resolved.
    explicit PlayerProgress(const EpisodesListAsset& defaultEpisodesList);

    EpisodeData& GetEpisodeById(std::int32_t id);
    const EpisodeData& GetEpisodeById(std::int32_t id) const;
    EpisodeData& GetCurrentEpisode();
    const EpisodeData& GetCurrentEpisode() const;
    GirlAreaVideoData& GetVideoDataForArea();
    // nullptr when the episode names no face clips.
    std::shared_ptr<FaceVideoAsset> GetEpisodeFaceVideoAsset() const;
    ChapterCollections& GetCurrentCollection();

    // Completes the current point and stores episode, chapter and area ids one after the other
    // under LAST_GAME_INFO (episode 1, chapter 2, area 3 gives "123"), and adds that id to the gallery's
    // unlocked list (UnlockedItems). Nothing is flushed here: the save that follows writes the progress
    // with them in one flush, so the win and its unlock are kept, or neither, whatever moment a kill comes.
    void CompleteCurrentArea(engine::PreferenceStore& store);
    bool IsChapterCompleted() const;
    void CompleteCurrentChapter();
    bool IsEpisodeCompleted() const;
    // Completes the current episode and stores its id followed by 99 under LAST_GAME_INFO and in the
    // unlocked list, without flushing, as CompleteCurrentArea does.
    void CompleteCurrentEpisode(engine::PreferenceStore& store);
    int GetAreaCountForChapter() const;
    // The current chapter's completedAreasCount minus 1: -1 before any point is won.
    int GetLastMarked() const;

    template <class V>
    void Fields(V& v) {
        // A document without them is not a progress, whatever else it holds.
        v("progressVersion", progressVersion, engine::json::Required);
        v("lastGameInfo", lastGameInfo, engine::json::Required);
        v("episodes", episodes, engine::json::Required);
    }

private:
    static void RecordUnlock(engine::PreferenceStore& store, const std::string& id);
    ChapterPoint& CurrentPoint();
};

}  // namespace game
