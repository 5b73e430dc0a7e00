/*
 * Holds the demo content in the source tree against three things: the list that tools/make-content
 * prints, the game's own loader, and ContentChecker. CollectMedia() walks a parsed JSON document
 * and gathers the media paths it names; two tests compare these with the made files and with the
 * checker's names. GalleryUnlocks() and RewardPictures() turn an episode's two documents into maps
 * of the same shape, so that the win popup and the gallery can be compared as plain sets. The
 * tests share no changing state and can run in any order.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/AssetDatabase.h"
#include "engine/log/Log.h"
#include "game/Content/ContentChecker.h"
#include "game/DataStorage/PlayerProgress.h"
#include "game/Kernel/Installers/GameSettingsInstaller.h"
#include "game/Kernel/Services/SoundTable.h"

namespace game {
namespace {

// Source has to stay above Content: objects at namespace scope are initialised from top to bottom,
// and Content is built from Source.
const std::filesystem::path Source = REELPLAY_SOURCE_DIR;
const std::filesystem::path Content = Source / "content";

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test goes first because the subtraction is unsigned: for a text shorter than the
    // ending it would wrap to a huge offset and compare() would throw. For "a.mp4" and ".mp4" the
    // offset is 5 - 4 = 1, so the last four characters are compared. The match is case-sensitive.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every string in the document that names a media file, as a path under the content folder:
// videos are named relative to StreamingAssets/.
void CollectMedia(const nlohmann::ordered_json& value, const std::string& file,
                  std::vector<std::pair<std::string, std::string>>& out) {
    // Recurses through arrays and objects. Iterating an object gives its values, so a key that
    // looks like a file name is not collected, and numbers, booleans and nulls are passed over.
    // "ep1/chapter-1.mp4" comes out as "StreamingAssets/ep1/chapter-1.mp4", while a .png or .ogg
    // path stays as written. A file named twice is added twice.
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (EndsWith(text, ".mp4")) out.emplace_back(file, "StreamingAssets/" + text);
        if (EndsWith(text, ".png") || EndsWith(text, ".ogg")) out.emplace_back(file, text);
    } else if (value.is_structured()) {
        for (const auto& item : value) CollectMedia(item, file, out);
    }
}

TEST(RepositoryContentTest, MakeContentMakesEveryMediaFileTheJsonNames) {
    // popen() hands the command to a shell; the quotes keep a source path with spaces in one
    // piece.
    const std::string command = "'" + (Source / "tools" / "make-content").string() + "' --list";
    // With pclose as the deleter, the pipe is also closed when an ASSERT below leaves the test
    // early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr) << command;
    std::string output;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
        output.append(buffer.data(), n);
    // release() gives up ownership, so the pipe is closed once and the exit status can be read
    // here. A script that fails stops the test before its partial list is judged.
    ASSERT_EQ(pclose(pipe.release()), 0) << command;

    std::set<std::string> made;
    std::size_t lines = 0;
    // Splits the output into lines; a last line without a newline still counts. For "a\nb", start
    // 0 and end 1 give "a", then start 2 finds no newline, end becomes 3 and gives "b".
    for (std::size_t start = 0, end; start < output.size(); start = end + 1) {
        end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        if (end == start) continue;
        made.insert(output.substr(start, end - start));
        ++lines;
    }
    // The set drops repeats while lines counts them: three lines with one repeated give 2 against
    // 3. Blank lines are skipped before both.
    EXPECT_EQ(made.size(), lines) << "make-content lists a file twice";

    std::vector<std::pair<std::string, std::string>> named;
    std::size_t documents = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Content)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CollectMedia(nlohmann::ordered_json::parse(text),
                     std::filesystem::relative(entry.path(), Content).generic_string(), named);
        ++documents;
    }
    // Three shared documents and two for each of three episodes make 9. Without these two asserts,
    // a walk that found nothing would pass the loop below with nothing to compare.
    ASSERT_GE(documents, 9u) << "settings, list, sound table and three episodes with their face clips";
    ASSERT_FALSE(named.empty());
    for (const auto& [file, path] : named)
        EXPECT_TRUE(made.contains(path)) << file << " names " << path << ", which make-content does not make";
}

// The game's own loading agrees with the check: the demo content loads as the launcher loads it,
// with no member left unread, and every lookup a play-through makes finds its match.
TEST(RepositoryContentTest, TheGameLoadsTheDemoContent) {
    engine::Log log;
    auto sink = std::make_shared<engine::MemoryLogSink>();
    // The sink has to be in place before the first load, or warnings logged while loading would be
    // missed by the check for an empty log.
    log.AddSink(sink);
    engine::AssetDatabase assets(Content, log);

    const auto settings = assets.Load<GameSettingsInstaller>(std::string(ContentChecker::SettingsFile));
    // A reference into the loaded settings, so settings must outlive main.
    const MainSettings& main = settings->gameSettings.mainSettings;
    EXPECT_EQ(main.firstSceneName, "Initial");
    EXPECT_EQ(main.gameSceneName, "Gameplay Tap");
    EXPECT_EQ(main.lobbySceneName, "Lobby");
    const PlayerProgress progress(*main.defaultEpisodes.Get());
    EXPECT_THAT(sink->Entries(), testing::IsEmpty()) << "unknown members are logged as warnings";

    ASSERT_EQ(progress.episodes.size(), 3u);
    for (std::size_t e = 0; e < progress.episodes.size(); ++e) {
        const EpisodeData& episode = *progress.episodes[e];
        SCOPED_TRACE(episode.episodeTitle);
        EXPECT_EQ(episode.id, static_cast<int>(e + 1));
        ASSERT_NE(episode.faceVideos.Get(), nullptr);
        EXPECT_FALSE(episode.faceVideos.Get()->pathHardSmile.empty());
        ASSERT_EQ(episode.chapters.size(), 3u);
        for (const ChapterData& chapter : episode.chapters) {
            EXPECT_GE(chapter.AreaCount(), 3);
            EXPECT_LE(chapter.AreaCount(), 4);
            for (const ChapterPoint& point : chapter.points) {
                // The point's id is first mapped to a video id by its chapter, then looked up in
                // the episode; a throw here means that an area names a video the episode does not
                // have.
                EXPECT_NO_THROW(episode.GetVideoData(chapter.GetVideoId(point.id)));
                const auto& items = episode.GetCollectionById(chapter.GetCollectionId(point.id)).items;
                EXPECT_GE(items.size(), 1u);
                EXPECT_LE(items.size(), 3u);
            }
        }
    }
    EXPECT_EQ(SoundTable::Load(Content / std::string(ContentChecker::SoundTableFile)).sounds.size(), 15u);
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return nlohmann::json::parse(in);
}

// Pictures of photos and of videos, apart.
struct Pictures {
    std::set<std::string> photos;
    std::set<std::string> videos;
};

// Unlock id -> the pictures of the gallery items it opens.
std::map<int, Pictures> GalleryUnlocks(const nlohmann::json& gallery) {
    std::map<int, Pictures> unlocks;
    // A missing id gets an empty entry on first use, so several items with one ID gather in the
    // same sets, and a picture listed twice under it counts once.
    for (const auto& image : gallery["Images"]) unlocks[image["ID"]].photos.insert(image["Image"]);
    for (const auto& video : gallery["Videos"]) unlocks[video["ID"]].videos.insert(video["Image"]);
    return unlocks;
}

// Reward set id -> the pictures its photo and video items show in the win popup.
std::map<int, Pictures> RewardPictures(const nlohmann::json& episode) {
    std::map<int, Pictures> sets;
    for (const auto& set : episode["collections"]) {
        // Taken before the items are read, so a set without items still has an entry: the test
        // then reports its missing photos instead of throwing from at().
        Pictures& pictures = sets[set["id"]];
        for (const auto& item : set["items"]) {
            // Type 1 is a photo and type 2 a video; items of other types are left out, so they
            // need no counterpart in the gallery.
            if (item["itemType"] == 1) pictures.photos.insert(item["icon"]);
            if (item["itemType"] == 2) pictures.videos.insert(item["icon"]);
        }
    }
    return sets;
}

// The win popup promises what the gallery then opens: each area's rewards list exactly the photos and
// videos whose unlock id is that area's code, with at least one photo, and the episode's completion
// unlocks something too. Every gallery id is 0, an area's code or the episode's completion.
TEST(RepositoryContentTest, EachAreasRewardsAreWhatItsWinUnlocksInTheGallery) {
    // The folders are listed by hand: a further episode is checked here once its folder is added.
    for (const char* folder : {"ep1", "ep2", "ep3"}) {
        SCOPED_TRACE(folder);
        // Copies the member out of the temporary document, which is gone after this statement.
        const nlohmann::json episode =
            ReadJson(Content / "episodes" / folder / "episode.json")["episodeData"];
        std::map<int, Pictures> unlocks =
            GalleryUnlocks(ReadJson(Content / "episodes" / folder / "gallery.json"));
        const std::map<int, Pictures> rewards = RewardPictures(episode);
        const std::string id = std::to_string(episode["id"].get<int>());

        // Ids are joined as decimal text, not added: episode 1 has completion code 199, and its
        // chapter 1, area 2 has 112.
        std::set<int> codes{0, std::stoi(id + "99")};
        for (const auto& chapter : episode["chapters"]) {
            for (const auto& point : chapter["points"]) {
                const int code = std::stoi(id + std::to_string(chapter["id"].get<int>()) +
                                           std::to_string(point["id"].get<int>()));
                codes.insert(code);
                // at() throws when an area names a reward set that the episode does not define,
                // which fails the test.
                const Pictures& shown = rewards.at(point["collectionsId"]);
                EXPECT_FALSE(shown.photos.empty()) << "area " << code;
                // For an area without gallery items, operator[] adds an empty entry, so its shown
                // photos are compared with an empty set. Such entries can't upset the last loop,
                // since their codes are already in codes.
                EXPECT_EQ(shown.photos, unlocks[code].photos)
                    << "the photos area " << code << " shows and opens";
                EXPECT_EQ(shown.videos, unlocks[code].videos)
                    << "the videos area " << code << " shows and opens";
            }
        }
        EXPECT_FALSE(unlocks[std::stoi(id + "99")].photos.empty())
            << "the episode's completion opens a photo";
        // Catches gallery items that no win could open, such as a mistyped ID.
        for (const auto& [code, items] : unlocks) EXPECT_TRUE(codes.contains(code)) << "gallery id " << code;
    }
}

TEST(RepositoryContentTest, TheDemoContentHasNoProblems) {
    for (const char* folder : {"StreamingAssets", "pictures", "audio/music", "audio/sfx"}) {
        // Looks for the folders alone: once all four exist the full check runs, and a single file
        // missing from them is a problem, not a reason to skip.
        if (!std::filesystem::is_directory(Content / folder)) {
            GTEST_SKIP() << "content/" << folder
                         << " is missing: run tools/make-content to make the demo media";
        }
    }
    std::vector<std::string> problems;
    for (const auto& problem : CheckContent(Content)) problems.push_back(Describe(problem));
    EXPECT_THAT(problems, testing::IsEmpty());
}

// The package installs the media the check names (with the interface art the scenes draw): they are
// exactly the media files the JSON names, so none is left out and none that nothing plays goes in.
TEST(RepositoryContentTest, TheCheckNamesEveryMediaFileTheJsonNames) {
    // A set, because several documents may name the same file.
    std::set<std::string> named;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Content)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::pair<std::string, std::string>> found;
        CollectMedia(nlohmann::ordered_json::parse(text), entry.path().string(), found);
        for (const auto& pair : found) named.insert(pair.second);
    }
    ContentChecker checker(Content, ContentChecker::MediaCheck::Presence);
    // The problems found are dropped on purpose: this test compares names, and the one above
    // judges the problems.
    checker.Run();
    EXPECT_EQ(checker.NamedMedia(), named);
}

}  // namespace
}  // namespace game
