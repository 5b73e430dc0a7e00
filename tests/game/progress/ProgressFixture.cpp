/*
 * Builds predictable episode data and writes it out as JSON content for tests to load. MakeEpisode
 * derives names, paths and ids from its three numbers, so a test can work out any expected value
 * by itself. WriteContent then stores each episode with its face videos and a list naming the
 * episode files; the paths in the data and the files written must agree, or loading would not find
 * them.
 */
#include "ProgressFixture.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <unistd.h>

#include "game/DataStorage/DataExtensions.h"

namespace progress_test {
namespace {

// FOLDER/EP/STEM ID EXTENSION, as the authored episodes name their media.
std::string MediaPath(std::string_view folder, const std::string& ep, std::string_view stem,
                      const std::string& id, std::string_view extension) {
    std::string path(folder);
    path.append("/").append(ep).append("/").append(stem).append(id).append(extension);
    return path;
}

}  // namespace

game::EpisodeData MakeEpisode(int id, int chapters, int points) {
    const std::string ep = "ep" + std::to_string(id);
    game::EpisodeData episode;
    episode.episodeTitle = "Episode " + std::to_string(id);
    episode.id = id;
    // Holds just a path; the file behind it exists once WriteContent has run for this episode.
    episode.faceVideos = engine::AssetRef<game::FaceVideoAsset>("episodes/" + ep + "/face.json");
    for (int p = 1; p <= points; ++p) {
        const std::string area = std::to_string(p);
        // Areas belong to the episode, not to a chapter: point p of every chapter uses the same
        // area p. The last flag is true for even p.
        episode.girlAreas.push_back({"Area " + area,
                                     p,
                                     MediaPath("video", ep, "idle", area, ".mp4"),
                                     MediaPath("video", ep, "smile", area, ".mp4"),
                                     MediaPath("video", ep, "final", area, ".mp4"),
                                     {MediaPath("pictures", ep, "area", area, ".png")},
                                     p % 2 == 0});
    }
    for (int c = 1; c <= chapters; ++c) {
        game::ChapterData chapter;
        chapter.id = c;
        chapter.backVideoPath = MediaPath("video", ep, "back", std::to_string(c), ".mp4");
        for (int p = 1; p <= points; ++p) {
            // Point 3 of chapter 2 gets 203. Ids stay unique up to 100 points a chapter; point 101
            // of chapter 1 would be 201, the same as point 1 of chapter 2.
            const int collection = 100 * c + p;
            // The position varies with both numbers: point 3 of chapter 2 sits at about 0.3,
            // 0.313. Beyond ten points x would pass 1.
            chapter.points.push_back(
                {p,
                 {0.1f * static_cast<float>(p), 1.0f / 3.0f - 0.01f * static_cast<float>(c)},
                 p,
                 collection,
                 false});
            const std::string item = std::to_string(collection);
            // Each point adds one collection holding a photo and a video. Both have a png picture,
            // but the gallery file is a png for the photo and an mp4 for the video.
            episode.collections.push_back({collection,
                                           {{1,
                                             game::CollectionItemType::Photo,
                                             {MediaPath("pictures", ep, "photo", item, ".png")},
                                             MediaPath("gallery", ep, "photo", item, ".png")},
                                            {2,
                                             game::CollectionItemType::Video,
                                             {MediaPath("pictures", ep, "video", item, ".png")},
                                             MediaPath("gallery", ep, "video", item, ".mp4")}}});
        }
        episode.chapters.push_back(std::move(chapter));
    }
    return episode;
}

void WriteContent(const TempFolder& content, const std::vector<game::EpisodeData>& episodes) {
    game::EpisodesListAsset list;
    for (const auto& episode : episodes) {
        const std::string ep = "ep" + std::to_string(episode.id);
        // Written to the path the episode itself carries, so the reference resolves even if a test
        // has changed it.
        content.Write(episode.faceVideos.Path(),
                      game::DataExtensions::ToJson(game::FaceVideoAsset{"video/" + ep + "/face_idle.mp4",
                                                                        "video/" + ep + "/face_light.mp4",
                                                                        "video/" + ep + "/face_hard.mp4"}));
        game::EpisodeDataAsset asset;
        *asset.episodeData = episode;
        // The same string serves as file name and list entry, which keeps the two in step.
        // Episodes sharing an id would also share this path.
        const std::string file = "episodes/" + ep + "/episode.json";
        content.Write(file, game::DataExtensions::ToJson(asset));
        list.episodeAssets.emplace_back(file);
    }
    // The list comes last, once every name in it has been gathered; with no episodes it is written
    // empty.
    content.Write("episodes/list.json", game::DataExtensions::ToJson(list));
}

}  // namespace progress_test
