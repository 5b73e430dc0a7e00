#pragma once

#include <filesystem>
#include <string>

namespace engine {

// What a clip costs to play, against a clip made as the game's are (720 x 1280, 30 pictures a second,
// 8-bit yuv420p). Decoding grows with the pixels a second; the pictures the player keeps queued are
// yuv420p as decoded (1.5 bytes a pixel) or, for any other format (10-bit, 4:2:2, 4:4:4), converted to
// RGBA first (4 bytes a pixel, and the conversion's time on top).
struct ClipCost {
    int width = 0;  // upright
    int height = 0;
    double framesPerSecond = 0;
    std::string codec;
    std::string pixelFormat;
    int bitDepth = 8;
    bool converted = false;  // its pictures are converted to RGBA on the way to the screen
    double decodeRatio = 0;  // its pixels a second over the game clip's
    double memoryRatio = 0;  // the bytes of one of its queued pictures over the game clip's

    // Far above what the game's clips cost: twice the memory, or nearly twice the decoding.
    bool FarAbove() const { return decodeRatio >= 1.8 || memoryRatio >= 2; }
    // "1080 x 1920, 60 pictures a second, hevc yuv420p10le (10-bit)".
    std::string Describe() const;
};

class MediaFile;

// Throws MediaOpenError naming the file when it cannot be played.
ClipCost MeasureClipCost(const std::filesystem::path& file);
// The same of a file open already; nothing is read.
ClipCost MeasureClipCost(const MediaFile& media);

}  // namespace engine
