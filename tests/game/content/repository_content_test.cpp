#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

const std::filesystem::path Source = REELPLAY_SOURCE_DIR;
const std::filesystem::path Content = Source / "content";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every string in the document that names a media file, as a path under the content folder:
// videos are named relative to StreamingAssets/.
void CollectMedia(const nlohmann::ordered_json& value, const std::string& file,
                  std::vector<std::pair<std::string, std::string>>& out) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (EndsWith(text, ".mp4")) out.emplace_back(file, "StreamingAssets/" + text);
        if (EndsWith(text, ".png") || EndsWith(text, ".ogg")) out.emplace_back(file, text);
    } else if (value.is_structured()) {
        for (const auto& item : value) CollectMedia(item, file, out);
    }
}

TEST(RepositoryContentTest, MakeContentMakesEveryMediaFileTheJsonNames) {
    const std::string command = "'" + (Source / "tools" / "make-content").string() + "' --list";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr) << command;
    std::string output;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
        output.append(buffer.data(), n);
    ASSERT_EQ(pclose(pipe.release()), 0) << command;

    std::set<std::string> made;
    std::size_t lines = 0;
    for (std::size_t start = 0, end; start < output.size(); start = end + 1) {
        end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        if (end == start) continue;
        made.insert(output.substr(start, end - start));
        ++lines;
    }
    EXPECT_EQ(made.size(), lines) << "make-content lists a file twice";

    std::vector<std::pair<std::string, std::string>> named;
    std::size_t documents = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Content)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CollectMedia(nlohmann::ordered_json::parse(text),
                     std::filesystem::relative(entry.path(), Content).generic_string(), named);
        ++documents;
    }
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
    log.AddSink(sink);
    engine::AssetDatabase assets(Content, log);

    const auto settings = assets.Load<GameSettingsInstaller>(std::string(ContentChecker::SettingsFile));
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
                EXPECT_NO_THROW(episode.GetVideoData(chapter.GetVideoId(point.id)));
                const auto& items = episode.GetCollectionById(chapter.GetCollectionId(point.id)).items;
                EXPECT_GE(items.size(), 1u);
                EXPECT_LE(items.size(), 3u);
            }
        }
    }
    EXPECT_EQ(SoundTable::Load(Content / std::string(ContentChecker::SoundTableFile)).sounds.size(), 12u);
}

TEST(RepositoryContentTest, TheDemoContentHasNoProblems) {
    for (const char* folder : {"StreamingAssets", "pictures", "audio/music", "audio/sfx"}) {
        if (!std::filesystem::is_directory(Content / folder)) {
            GTEST_SKIP() << "content/" << folder
                         << " is missing: run tools/make-content to make the demo media";
        }
    }
    std::vector<std::string> problems;
    for (const auto& problem : CheckContent(Content)) problems.push_back(Describe(problem));
    EXPECT_THAT(problems, testing::IsEmpty());
}

}  // namespace
}  // namespace game
