#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace content_test {

// A fresh folder under the system's temp folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    void Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path _path;
};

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
