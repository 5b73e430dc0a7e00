/*
 * Checks how episode records find their current chapter, count what has been won and start over
 * after a pass. Each test builds a fresh record with MakeEpisode, whose simple numbering lets the
 * expected ids be worked out by hand. The current chapter is not stored: it follows from
 * completedChaptersCount, so completing a chapter changes what later GetChapter calls return.
 * Failed lookups are compared by their full message through LookupMessage.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "game/DataStorage/Episode/ChapterData.h"
#include "game/DataStorage/Episode/EpisodeData.h"
#include "game/DataStorage/LookupError.h"

namespace game {
namespace {

using progress_test::MakeEpisode;
using testing::HasSubstr;

// The message of a lookup expected to fail.
template <class F>
std::string LookupMessage(F&& lookup) {
    try {
        lookup();
    } catch (const LookupError& e) {
        return e.what();
    }
    ADD_FAILURE() << "the lookup found something";
    return {};
}

TEST(EpisodeDataTest, CurrentChapterIsTheOneWhoseIdFollowsTheCount) {
    EpisodeData episode = MakeEpisode(1, 3, 2);
    // Matching by id, not by position.
    std::swap(episode.chapters[0], episode.chapters[2]);

    // After the swap chapter 1 sits at index 2, so count 0 must still give id 1; taking
    // chapters[count] would give id 3.
    for (int count : {0, 1, 2}) {
        episode.completedChaptersCount = count;
        EXPECT_EQ(episode.GetChapter().id, count + 1) << count;
    }
    // With all three done the wanted id is 4, which no chapter has, so a finished episode has no
    // current chapter until its count is reset.
    episode.completedChaptersCount = 3;
    EXPECT_EQ(LookupMessage([&] { episode.GetChapter(); }),
              "Episode 1 has no chapter with id 4 (completedChaptersCount 3)");
}

TEST(EpisodeDataTest, CompletionCountsAtLeastNotExactly) {
    struct Case {
        int points;
        int count;
        bool complete;
    };
    // The same four cases run against the points of a chapter and the chapters of an episode.
    // Count 5 of 4 still counts as complete, and 0 of 0 is complete from the start.
    for (const Case c : {Case{4, 3, false}, Case{4, 4, true}, Case{4, 5, true}, Case{0, 0, true}}) {
        ChapterData chapter = MakeEpisode(1, 1, c.points).chapters[0];
        chapter.completedAreasCount = c.count;
        EXPECT_EQ(chapter.IsChapterCompleted(), c.complete) << c.points << " points, count " << c.count;

        EpisodeData episode = MakeEpisode(1, c.points, 1);
        episode.completedChaptersCount = c.count;
        EXPECT_EQ(episode.IsEpisodeCompleted(), c.complete) << c.points << " chapters, count " << c.count;
    }
}

TEST(EpisodeDataTest, CompletingAreasAndChaptersAdvancesThePass) {
    EpisodeData episode = MakeEpisode(2, 2, 3);

    episode.GetChapter().CompleteArea(2);
    episode.GetChapter().CompleteArea(2);  // not guarded: counted twice
    EXPECT_TRUE(episode.chapters[0].points[1].completed);
    EXPECT_FALSE(episode.chapters[0].points[0].completed);
    EXPECT_EQ(episode.chapters[0].completedAreasCount, 2);

    // CompleteChapter does not check the areas: chapter 1 is closed with its count at 2 of 3
    // points.
    episode.CompleteChapter();
    EXPECT_TRUE(episode.chapters[0].completed);
    EXPECT_EQ(episode.completedChaptersCount, 1);
    EXPECT_EQ(episode.GetChapter().id, 2);
    EXPECT_FALSE(episode.IsEpisodeCompleted());
    episode.CompleteChapter();
    EXPECT_TRUE(episode.IsEpisodeCompleted());
}

TEST(EpisodeDataTest, CompleteEpisodeReopensEveryPointAndKeepsTheFlags) {
    EpisodeData episode = MakeEpisode(1, 3, 2);
    // GetChapter is called afresh each round because CompleteChapter moves it on: rounds 0, 1 and
    // 2 work on chapters 1, 2 and 3.
    for (int c = 0; c < 3; ++c) {
        episode.GetChapter().CompleteArea(1);
        episode.GetChapter().CompleteArea(2);
        episode.CompleteChapter();
    }
    episode.chapters[2].completed = false;  // a flag that must stay as it is, whatever it holds

    episode.CompleteEpisode();

    EXPECT_TRUE(episode.completed);
    EXPECT_EQ(episode.completedChaptersCount, 0);
    EXPECT_EQ(episode.GetChapter().id, 1);
    for (const auto& chapter : episode.chapters) {
        EXPECT_EQ(chapter.completedAreasCount, 0);
        for (const auto& point : chapter.points)
            EXPECT_FALSE(point.completed) << chapter.id << "/" << point.id;
    }
    EXPECT_TRUE(episode.chapters[0].completed);
    EXPECT_TRUE(episode.chapters[1].completed);
    EXPECT_FALSE(episode.chapters[2].completed);
    episode.CompleteEpisode();
    EXPECT_TRUE(episode.completed);
}

TEST(EpisodeDataTest, LookupsTakeTheFirstMatch) {
    EpisodeData episode = MakeEpisode(1, 1, 3);
    ChapterData& chapter = episode.chapters[0];
    // The duplicates differ in what they lead to: points[1] has area 2 and collection 102,
    // points[2] has area 3 and collection 103, so the results show which one was found.
    chapter.points[2].id = chapter.points[1].id;  // two points with id 2
    episode.girlAreas[2].id = 2;
    episode.collections[2].id = episode.collections[1].id;

    EXPECT_EQ(chapter.GetVideoId(2), 2);
    EXPECT_EQ(chapter.GetCollectionId(2), 102);
    chapter.CompleteArea(2);
    EXPECT_TRUE(chapter.points[1].completed);
    EXPECT_FALSE(chapter.points[2].completed);
    EXPECT_EQ(&episode.GetVideoData(2), &episode.girlAreas[1]);
    EXPECT_EQ(&episode.GetCollectionById(102), &episode.collections[1]);
}

TEST(EpisodeDataTest, LookupsWithoutAMatchNameWhatWasLookedFor) {
    EpisodeData episode = MakeEpisode(1, 2, 3);
    ChapterData& chapter = episode.chapters[1];

    EXPECT_EQ(LookupMessage([&] { chapter.GetVideoId(-1); }), "Chapter 2 has no point with id -1");
    EXPECT_EQ(LookupMessage([&] { chapter.GetCollectionId(4); }), "Chapter 2 has no point with id 4");
    EXPECT_EQ(LookupMessage([&] { chapter.CompleteArea(9); }), "Chapter 2 has no point with id 9");
    // The lookup throws before the count is raised, so a failed CompleteArea leaves the chapter's
    // count unchanged.
    EXPECT_EQ(chapter.completedAreasCount, 0);
    EXPECT_EQ(LookupMessage([&] { episode.GetVideoData(7); }), "Episode 1 has no girl area with id 7");
    EXPECT_EQ(LookupMessage([&] { episode.GetCollectionById(-1); }),
              "Episode 1 has no collection with id -1");
}

}  // namespace
}  // namespace game
