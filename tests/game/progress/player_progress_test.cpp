/*
 * Checks how a player's progress is built from an episode list and how wins move it forward, with
 * episodes made in memory and a real preference file. A PlayerProgress shares the records of the
 * list it is built from, so each test makes its own list before it changes anything. The tests set
 * lastGameInfo and the completed counts, call an operation, then read the records and the store.
 * CompleteCurrentArea writes to the store but leaves the flush to its caller, which a second
 * connection to the file makes visible.
 */
#include <memory>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/DataStorage/LookupError.h"
#include "game/DataStorage/PlayerProgress.h"
#include "game/DataStorage/UnlockedItems.h"

namespace game {
namespace {

using progress_test::MakeEpisode;
using progress_test::TempFolder;
using testing::HasSubstr;

// The path is only a label here, because the asset is bound directly. ListOf({1}) gives one entry,
// "episodes/ep1/episode.json", bound to an episode of three chapters with twelve points each.
EpisodesListAsset ListOf(std::initializer_list<int> ids, int chapters = 3, int points = 12) {
    EpisodesListAsset list;
    for (int id : ids) {
        auto asset = std::make_shared<EpisodeDataAsset>();
        *asset->episodeData = MakeEpisode(id, chapters, points);
        list.episodeAssets.emplace_back("episodes/ep" + std::to_string(id) + "/episode.json", asset);
    }
    return list;
}

class PlayerProgressTest : public testing::Test {
protected:
    // A second connection to the store file: it sees only what was flushed.
    std::string StoredOnDisk(std::string_view key) {
        engine::PreferenceStore reopened(_storeFile, _log);
        return reopened.HasKey(key) ? reopened.GetString(key) : "<absent>";
    }

    // The order matters: members are built top to bottom, so the folder must exist before the path
    // taken from it, and the path and log before the store. Destruction runs in reverse, which
    // ends the store before its folder.
    TempFolder _data;
    std::filesystem::path _storeFile = _data.Path() / "prefs.db";
    engine::Log _log;
    engine::PreferenceStore _store{_storeFile, _log};
};

TEST_F(PlayerProgressTest, NewProgressSharesTheListsEpisodeRecords) {
    const EpisodesListAsset list = ListOf({3, 1, 2});

    const PlayerProgress progress(list);

    EXPECT_EQ(progress.progressVersion, 1);
    EXPECT_EQ(progress.lastGameInfo.episodeId, 1);
    EXPECT_EQ(progress.lastGameInfo.chapterId, 1);
    EXPECT_EQ(progress.lastGameInfo.areaId, -1);
    ASSERT_EQ(progress.episodes.size(), 3u);
    // Comparing the pointers shows that the progress holds the very same records in list order,
    // not equal copies.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(progress.episodes[i], list.episodeAssets[i].Get()->episodeData) << i;
    // The current episode is found by id, not by position: in the list 3, 1, 2 it is the second
    // entry.
    EXPECT_EQ(progress.GetCurrentEpisode().id, 1);

    EpisodesListAsset holed = ListOf({1});
    // This entry has neither a path nor an asset; the next list has an entry with a path but no
    // asset. Both are refused.
    holed.episodeAssets.emplace_back();
    EXPECT_THROW(PlayerProgress{holed}, std::invalid_argument);

    EpisodesListAsset unresolved = ListOf({1});
    const std::string missingPath = "episodes/ep9/episode.json";
    unresolved.episodeAssets.emplace_back(missingPath);
    try {
        static_cast<void>(PlayerProgress{unresolved});
        FAIL() << "an entry the asset database never bound";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), HasSubstr("'episodes/ep9/episode.json' at index 1"));
    }
}

TEST_F(PlayerProgressTest, CurrentAreaOperationsFollowLastGameInfo) {
    const EpisodesListAsset list = ListOf({1, 2});
    PlayerProgress progress(list);
    // Episode 2, area 3. One completed chapter makes chapters[1] the current one although
    // chapterId says 1, so area 3 is its points[2], whose girlAreaId 30 leads to girlAreas[2].
    progress.lastGameInfo = {2, 1, 3};
    EpisodeData& episode = *progress.episodes[1];
    episode.completedChaptersCount = 1;
    episode.girlAreas[2].id = 30;
    episode.chapters[1].points[2].girlAreaId = 30;

    EXPECT_EQ(&progress.GetVideoDataForArea(), &episode.girlAreas[2]);
    EXPECT_EQ(progress.GetCurrentCollection().id, 203);
    EXPECT_EQ(progress.GetAreaCountForChapter(), 12);
    EXPECT_EQ(progress.GetLastMarked(), -1);
    EXPECT_FALSE(progress.IsChapterCompleted());
}

// The win, its LAST_GAME_INFO and its gallery unlock go to disk in one flush, the save's: a kill at any
// moment keeps all three or none.
TEST_F(PlayerProgressTest, CompleteCurrentAreaRecordsTheUnlockIdForTheSavesFlush) {
    struct Case {
        int area;
        const char* stored;
    };
    // The stored text is episode, chapter and area run together: 1, 2 and 3 give "123", while 1, 2
    // and 12 give "1212".
    for (const Case c : {Case{3, "123"}, Case{12, "1212"}}) {
        const EpisodesListAsset list = ListOf({1});
        PlayerProgress progress(list);
        progress.lastGameInfo = {1, 7, c.area};  // chapterId plays no part: the count picks chapter 2
        progress.episodes[0]->completedChaptersCount = 1;

        progress.CompleteCurrentArea(_store);

        const ChapterData& chapter = progress.episodes[0]->chapters[1];
        EXPECT_TRUE(chapter.points[c.area - 1].completed);
        EXPECT_EQ(chapter.completedAreasCount, 1);
        EXPECT_EQ(progress.GetLastMarked(), 0);
        EXPECT_EQ(_store.GetString(PlayerProgress::LAST_GAME_INFO), c.stored);
        EXPECT_EQ(StoredOnDisk(PlayerProgress::LAST_GAME_INFO), "<absent>") << "flushed before the save";
        EXPECT_EQ(_store.GetString(UnlockedItems::Key), std::string(c.stored) + "\n");
        _store.Flush();
        EXPECT_EQ(StoredOnDisk(PlayerProgress::LAST_GAME_INFO), c.stored);
        // Without this reset the second case would find the first one's "123" on disk and fail the
        // check for an absent key.
        _store.DeleteAll();
        _store.Flush();
    }
}

TEST_F(PlayerProgressTest, ChapterAndEpisodeCompletion) {
    const EpisodesListAsset list = ListOf({1, 2, 3, 4}, 2, 2);
    PlayerProgress progress(list);
    progress.lastGameInfo = {4, 1, 1};
    EpisodeData& episode = *progress.episodes[3];

    episode.GetChapter().completedAreasCount = 3;
    EXPECT_TRUE(progress.IsChapterCompleted()) << "more won than there are points still counts";
    progress.CompleteCurrentChapter();
    EXPECT_EQ(episode.GetChapter().id, 2);
    EXPECT_EQ(progress.lastGameInfo.chapterId, 1);
    EXPECT_FALSE(progress.IsEpisodeCompleted());
    // The count goes up without a look at the wins: chapter 2 has none, yet two of two chapters
    // now make the episode completed.
    progress.CompleteCurrentChapter();
    EXPECT_TRUE(progress.IsEpisodeCompleted());

    _store.SetString(UnlockedItems::Key, "411\n422\n");  // the episode's wins, as their saves left them
    // Sets the episode's completed flag and starts its chapters over, so GetChapter gives chapter
    // 1 again.
    progress.CompleteCurrentEpisode(_store);

    EXPECT_TRUE(episode.completed);
    EXPECT_EQ(episode.GetChapter().id, 1);
    EXPECT_EQ(_store.GetString(PlayerProgress::LAST_GAME_INFO), "499");
    EXPECT_EQ(_store.GetString(UnlockedItems::Key), "411\n422\n499\n") << "the last win's unlock is kept";
    progress.CompleteCurrentEpisode(_store);
    EXPECT_EQ(_store.GetString(UnlockedItems::Key), "411\n422\n499\n") << "recorded once";
}

TEST_F(PlayerProgressTest, OperationsWithoutACurrentMatchFailNamingIt) {
    const EpisodesListAsset list = ListOf({1, 2});
    PlayerProgress progress(list);

    // A new progress has picked no area yet.
    EXPECT_THROW(progress.CompleteCurrentArea(_store), LookupError);
    EXPECT_EQ(StoredOnDisk(PlayerProgress::LAST_GAME_INFO), "<absent>");
    try {
        progress.GetVideoDataForArea();
        // FAIL() leaves the test at once, so a call that does not throw cannot pass unnoticed.
        FAIL();
    } catch (const LookupError& e) {
        EXPECT_STREQ(e.what(), "Chapter 1 has no point with id -1");
    }
    // No episode has id 5, so every operation below fails at the episode lookup.
    progress.lastGameInfo.episodeId = 5;
    try {
        progress.IsChapterCompleted();
        FAIL();
    } catch (const LookupError& e) {
        EXPECT_STREQ(e.what(), "Progress has no episode with id 5 (episodes: 1, 2)");
    }
    EXPECT_THROW(progress.CompleteCurrentEpisode(_store), LookupError);
    EXPECT_THROW(progress.GetEpisodeFaceVideoAsset(), LookupError);
}

}  // namespace
}  // namespace game
