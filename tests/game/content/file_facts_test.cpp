#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "game/Content/ContentChecker.h"
#include "game/Content/FileFacts.h"

namespace {

using content_test::ContentFixture;
using content_test::TempFolder;
using game::ContentChecker;
using game::FileFacts;
using game::MediaStamps;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(FileFactsTest, OneLookGivesTheTypeAndTheStampStdFilesystemGives) {
    TempFolder folder;
    folder.Write("pictures/a.png", "not really a picture");
    struct Case {
        const char* path;
        std::filesystem::file_type type;
        bool exists;
        bool isFile;
    };
    using std::filesystem::file_type;
    const Case cases[] = {
        {"pictures/a.png", file_type::regular, true, true},
        {"pictures", file_type::directory, true, false},
        {"pictures/missing.png", file_type::not_found, false, false},
        {"pictures/a.png/under-a-file.png", file_type::not_found, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::filesystem::path full = folder.Path() / c.path;
        const FileFacts::Facts facts = FileFacts::Look(full);
        EXPECT_EQ(facts.type, c.type);
        std::error_code error;
        EXPECT_EQ(facts.type, std::filesystem::status(full, error).type());
        EXPECT_EQ(facts.Exists(), c.exists);
        EXPECT_EQ(facts.IsFile(), c.isFile);
    }
    // The stamp matches the one std::filesystem gives, so records kept by earlier starts still match.
    const std::filesystem::path file = folder.Path() / "pictures/a.png";
    const FileFacts::Facts facts = FileFacts::Look(file);
    ASSERT_TRUE(facts.stamp.has_value());
    EXPECT_EQ(facts.stamp->size, std::filesystem::file_size(file));
    EXPECT_EQ(facts.stamp->written,
              static_cast<std::int64_t>(std::filesystem::last_write_time(file).time_since_epoch().count()));
    EXPECT_FALSE(MediaStamps::Of(folder.Path() / "pictures").has_value()) << "a folder has no stamp";
}

TEST(FileFactsTest, EachPathIsLookedAtOnceUntilCleared) {
    TempFolder folder;
    folder.Write("a.png", "x");
    FileFacts files(folder.Path());
    EXPECT_TRUE(files.Of("a.png").IsFile());
    std::filesystem::remove(folder.Path() / "a.png");
    EXPECT_TRUE(files.Of("a.png").IsFile()) << "the first answer stands while the cache lives";
    EXPECT_FALSE(files.Of("b.png").Exists());
    EXPECT_EQ(files.Lookups(), 2u);
    files.Clear();
    EXPECT_FALSE(files.Of("a.png").Exists());
    EXPECT_EQ(files.Lookups(), 3u);
}

// A check reads every file once: each JSON file and each named media file is looked at on disk once a
// run, in every mode, although a start walks the content twice and records name the same files.
TEST(FileFactsTest, ACheckLooksAtEachFileOnceARun) {
    TempFolder folder;
    ContentFixture fixture;
    // One clip named by every chapter, as many episodes name the same pictures.
    for (auto& chapter : fixture.Episode()["chapters"]) chapter["backVideoPath"] = "ep1/chapter-1.mp4";
    fixture.Write(folder);
    for (const auto mode : {ContentChecker::MediaCheck::Presence, ContentChecker::MediaCheck::Playable,
                            ContentChecker::MediaCheck::Changed}) {
        ContentChecker checker(folder.Path(), mode);
        ASSERT_THAT(checker.Run(), IsEmpty());
        EXPECT_EQ(checker.FileLookups(), fixture.files.size() + checker.NamedMedia().size());
    }
}

// What is looked at once still counts at every place that names it, and a new run looks again.
TEST(FileFactsTest, AMissingFileIsNamedAtEveryReferenceAndFoundAgainOnTheNextRun) {
    TempFolder folder;
    ContentFixture fixture;
    for (auto& chapter : fixture.Episode()["chapters"]) chapter["backVideoPath"] = "ep1/gone.mp4";
    fixture.Write(folder);
    ContentChecker checker(folder.Path(), ContentChecker::MediaCheck::Changed);
    std::vector<std::string> where;
    for (const auto& problem : checker.Run()) where.push_back(problem.pointer + ": " + problem.message);
    EXPECT_THAT(
        where,
        ElementsAre("/episodeData/chapters/0/backVideoPath: video not found: StreamingAssets/ep1/gone.mp4",
                    "/episodeData/chapters/1/backVideoPath: video not found: StreamingAssets/ep1/gone.mp4",
                    "/episodeData/chapters/2/backVideoPath: video not found: StreamingAssets/ep1/gone.mp4"));
    folder.Write("StreamingAssets/ep1/gone.mp4", content_test::MediaSamples::Get().video);
    EXPECT_THAT(checker.Run(), IsEmpty());
}

// The walk that reports takes what the files decoded to from the decoding before it; nothing is
// decoded twice.
TEST(FileFactsTest, ACheckDecodesEachVideoOnce) {
    TempFolder folder;
    ContentFixture().Write(folder);
    ContentChecker checker(folder.Path(), ContentChecker::MediaCheck::Playable);
    std::mutex lock;
    std::map<std::string, int> opened;
    checker.AlsoReadVideos([&](const std::string& path, engine::MediaFile&) {
        const std::lock_guard<std::mutex> held(lock);
        ++opened[path];
    });
    ASSERT_THAT(checker.Run(), IsEmpty());
    std::size_t videos = 0;
    for (const std::string& media : checker.NamedMedia()) videos += media.ends_with(".mp4") ? 1 : 0;
    EXPECT_EQ(opened.size(), videos);
    for (const auto& [path, times] : opened) EXPECT_EQ(times, 1) << path;
}

}  // namespace
