#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/footage/ClipImportPlan.h"

namespace engine {

// What a clip holds, as the import describes it.
struct ClipFacts {
    int width = 0;  // upright
    int height = 0;
    int rotation = 0;  // clockwise turn its display matrix asked for
    std::string codec;
    std::string pixelFormat;
    int bitDepth = 8;
    double framesPerSecond = 0;  // the mean rate of its pictures
    bool variableRate = false;
    double seconds = 0;
    std::int64_t pictures = 0;
    std::string sound;  // "aac, 48000 Hz, 2 channels"; empty without a sound track
};

struct ImportRequest {
    std::filesystem::path in;
    std::filesystem::path out;
    ClipRole role = ClipRole::Final;
    // Only the footage from `from` up to `to` seconds (from the first picture), when given.
    std::optional<double> from;
    std::optional<double> to;
    // Called now and then with the seconds of footage done and the seconds in all.
    std::function<void(double done, double total)> progress;
};

struct ImportReport {
    ClipFacts in;
    ClipFacts out;
    // What was changed, in words, one line each ("turned upright (90 degrees clockwise)").
    std::vector<std::string> changes;
};

// Makes `out` from `in` for the role: upright, at most 720 x 1280 (cropped to fill the portrait screen but
// for a preview), 30 pictures a second at a steady rate, H.264 yuv420p with a key picture every second,
// and AAC sound where the role keeps it. The file is written beside `out` and renamed over it once whole,
// so a failure leaves nothing. Throws std::runtime_error naming the file and what is wrong.
ImportReport ImportClip(const ImportRequest& request);

}  // namespace engine
