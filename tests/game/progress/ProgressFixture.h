#pragma once

#include <filesystem>

#include <memory>
#include <string>
#include "tests/support/TempFolder.h"

#include "game/DataStorage/Episode/EpisodeData.h"
#include "game/DataStorage/Episode/EpisodesListAsset.h"

namespace progress_test {

using TempFolder = engine::test::TempFolder;

// Episode `id` with chapters 1..chapters of points 1..points. Point p of chapter c uses girl area p
// and awards collection 100 * c + p; faceVideos names "episodes/ep<id>/face.json" (unresolved).
game::EpisodeData MakeEpisode(int id, int chapters, int points);

// Writes the face and episode assets of each episode ("episodes/ep<id>/face.json" and
// "episodes/ep<id>/episode.json") and a list asset "episodes/list.json" naming the episode files.
void WriteContent(const TempFolder& content, const std::vector<game::EpisodeData>& episodes);

}  // namespace progress_test
