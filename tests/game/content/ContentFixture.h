#pragma once

#include <filesystem>

#include <map>
#include <set>
#include <string>
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

namespace content_test {

using TempFolder = engine::test::TempFolder;

// A small sound content folder: one episode of three chapters (two points, then one, then one),
// two areas (the second shows the face), four reward sets, its face clips and a sound table with
// a row for every key; the media are empty files. Cases change `files` or `media`, then Write.
struct ContentFixture {
    ContentFixture();

    // The episode record of "episodes/ep1/episode.json".
    nlohmann::ordered_json& Episode() { return files.at("episodes/ep1/episode.json")["episodeData"]; }
    nlohmann::ordered_json& Sounds() { return files.at("audio/sounds.json")["sounds"]; }

    void Write(const TempFolder& folder) const;

    std::map<std::string, nlohmann::ordered_json> files;  // content path -> document
    std::set<std::string> media;                          // content paths of the media files
};

}  // namespace content_test
