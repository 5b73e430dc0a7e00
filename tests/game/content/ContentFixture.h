#pragma once

#include <filesystem>

#include <map>
#include <string>
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

namespace content_test {

using TempFolder = engine::test::TempFolder;

// Small media files that play: a two-picture H.264 video (its header first), a PNG picture and an
// OGG sound, and an MP4 of sound alone, made once per test program with the ffmpeg tool.
struct MediaSamples {
    static const MediaSamples& Get();

    std::string video;
    std::string picture;
    std::string sound;
    std::string soundOnlyVideo;  // an MP4 with a sound track and no picture
};

// A small sound content folder: one episode of three chapters (two points, then one, then one),
// two areas (the second shows the face), four reward sets whose photo and video items name their
// gallery files, its face clips, a sound table with a row for every key, two gesture patterns, and the
// gesture scenes' file with a clip set per area; every media file plays.
// Cases change `files` or `media`, then Write.
struct ContentFixture {
    ContentFixture();

    // The episode record of "episodes/ep1/episode.json".
    nlohmann::ordered_json& Episode() { return files.at("episodes/ep1/episode.json")["episodeData"]; }
    nlohmann::ordered_json& Sounds() { return files.at("audio/sounds.json")["sounds"]; }
    nlohmann::ordered_json& Gestures() { return files.at("gameplay/gesture.json"); }

    void Write(const TempFolder& folder) const;

    std::map<std::string, nlohmann::ordered_json> files;  // content path -> document
    std::map<std::string, std::string> media;             // content path -> bytes of a media file
};

}  // namespace content_test
