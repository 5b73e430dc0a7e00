/*
 * Builds a progress from the authored list and answers questions about the current episode,
 * chapter and point, which are looked up again from lastGameInfo and the episode's own counts on
 * each call. Completing an area or an episode changes the shared episode record first, then writes
 * the unlock id to the store and passes it on to the gallery list. The caller has to save
 * afterwards.
 */
#include "game/DataStorage/PlayerProgress.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/DataStorage/LookupError.h"
#include "game/DataStorage/UnlockedItems.h"

namespace game {

PlayerProgress::PlayerProgress(const EpisodesListAsset& defaultEpisodesList) {
    episodes.reserve(defaultEpisodesList.episodeAssets.size());
    for (std::size_t i = 0; i < defaultEpisodesList.episodeAssets.size(); ++i) {
        const auto& ref = defaultEpisodesList.episodeAssets[i];
        // Tested before Get() so that an unresolved path is reported by name; an unset entry goes
        // on to the null check below.
        if (ref.IsSet() && !ref.IsResolved()) {
            throw std::invalid_argument("The default episode list's entry '" + ref.Path() + "' at index " +
                                        std::to_string(i) + " was never resolved through the asset database");
        }
        const auto& asset = ref.Get();
        if (asset == nullptr || asset->episodeData == nullptr) {
            throw std::invalid_argument("The default episode list has no episode data at index " +
                                        std::to_string(i));
        }
        // Copies the pointer, not the record, so an area won in this progress also shows in the
        // asset's episode.
        episodes.push_back(asset->episodeData);
    }
}

const EpisodeData& PlayerProgress::GetEpisodeById(std::int32_t id) const {
    // Gathers the ids passed over, used only in the error message when nothing matches.
    std::string known;
    for (const auto& episode : episodes) {
        if (episode->id == id) return *episode;
        known += (known.empty() ? "" : ", ") + std::to_string(episode->id);
    }
    throw LookupError("Progress has no episode with id " + std::to_string(id) +
                      " (episodes: " + (known.empty() ? "none" : known) + ")");
}

EpisodeData& PlayerProgress::GetEpisodeById(std::int32_t id) {
    // The records are held through non-const pointers, so dropping the const that the shared
    // lookup adds is allowed.
    return const_cast<EpisodeData&>(static_cast<const PlayerProgress&>(*this).GetEpisodeById(id));
}

const EpisodeData& PlayerProgress::GetCurrentEpisode() const {
    return GetEpisodeById(lastGameInfo.episodeId);
}

EpisodeData& PlayerProgress::GetCurrentEpisode() {
    return GetEpisodeById(lastGameInfo.episodeId);
}

ChapterPoint& PlayerProgress::CurrentPoint() {
    // The chapter follows from completedChaptersCount; lastGameInfo.chapterId plays no part.
    return GetCurrentEpisode().GetChapter().GetPoint(lastGameInfo.areaId);
}

GirlAreaVideoData& PlayerProgress::GetVideoDataForArea() {
    return GetCurrentEpisode().GetVideoData(CurrentPoint().girlAreaId);
}

std::shared_ptr<FaceVideoAsset> PlayerProgress::GetEpisodeFaceVideoAsset() const {
    return GetCurrentEpisode().faceVideos.Get();
}

ChapterCollections& PlayerProgress::GetCurrentCollection() {
    return GetCurrentEpisode().GetCollectionById(CurrentPoint().collectionsId);
}

void PlayerProgress::CompleteCurrentArea(engine::PreferenceStore& store) {
    ChapterData& chapter = GetCurrentEpisode().GetChapter();
    chapter.CompleteArea(lastGameInfo.areaId);
    // Uses the id of the chapter just played, so the code agrees with the point that was marked.
    const std::string id = std::to_string(lastGameInfo.episodeId) + std::to_string(chapter.id) +
                           std::to_string(lastGameInfo.areaId);
    store.SetString(LAST_GAME_INFO, id);
    RecordUnlock(store, id);
}

bool PlayerProgress::IsChapterCompleted() const {
    return GetCurrentEpisode().GetChapter().IsChapterCompleted();
}

void PlayerProgress::CompleteCurrentChapter() {
    GetCurrentEpisode().CompleteChapter();
}

bool PlayerProgress::IsEpisodeCompleted() const {
    return GetCurrentEpisode().IsEpisodeCompleted();
}

void PlayerProgress::CompleteCurrentEpisode(engine::PreferenceStore& store) {
    GetCurrentEpisode().CompleteEpisode();
    // Episode 2 gives "299". The episode id comes from lastGameInfo, which restarting the pass
    // leaves alone.
    const std::string id = std::to_string(lastGameInfo.episodeId) + "99";
    store.SetString(LAST_GAME_INFO, id);
    RecordUnlock(store, id);
}

void PlayerProgress::RecordUnlock(engine::PreferenceStore& store, const std::string& id) {
    // Codes too long for 32 bits (ids of many digits) unlock nothing; the gallery reads them as it can.
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    // The whole text must be a number: "12-1", from an area id of -1, parses as 12 but stops at
    // the minus sign, so nothing is recorded.
    if (error == std::errc() && end == id.data() + id.size()) UnlockedItems::Record(store, value);
}

int PlayerProgress::GetAreaCountForChapter() const {
    return GetCurrentEpisode().GetChapter().AreaCount();
}

int PlayerProgress::GetLastMarked() const {
    return GetCurrentEpisode().GetChapter().completedAreasCount - 1;
}

}  // namespace game
