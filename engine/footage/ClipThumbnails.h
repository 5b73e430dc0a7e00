// engine/footage: tools for an author's own footage. ClipThumbnails reads a clip's pictures as small
// greyscale thumbnails and measures how far two differ; LoopSearch finds where footage loops with the
// smallest jump; ClipImport turns any phone clip into one the game plays cheaply; ClipCost says what a
// clip costs to play against the clips the game is made for. Depends on media (FFmpeg handles, MediaFile).

#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace engine {

// A picture shrunk to 32 x 32 grey levels (each the mean of the pixels it covers, so noise and
// compression grain average out), with the time it is shown from.
struct Thumbnail {
    static constexpr std::size_t Side = 32;
    std::array<std::uint8_t, Side * Side> grey{};
    double seconds = 0;
};

// How far two pictures differ: the mean absolute difference of their thumbnails, in grey levels (0 for
// the same picture, 255 for black against white).
double Difference(const Thumbnail& a, const Thumbnail& b);

// Every picture of the clip, in order; `progress`, when given, hears now and then the seconds read and
// the clip's length. Throws MediaOpenError naming the file when it cannot be played, std::runtime_error
// when it holds no picture.
std::vector<Thumbnail> ReadThumbnails(const std::filesystem::path& file,
                                      const std::function<void(double done, double total)>& progress = {});

// The first two and the last two pictures of the clip (fewer for a shorter clip); the end is reached by
// seeking, so only its last couple of seconds are decoded. Throws as ReadThumbnails.
struct ClipEnds {
    std::vector<Thumbnail> first;
    std::vector<Thumbnail> last;
};
ClipEnds ReadClipEnds(const std::filesystem::path& file);
// The same of `file` open already, wherever its reading stands: it is read again from its start (and
// opened again only where it cannot seek).
class MediaFile;
ClipEnds ReadClipEnds(MediaFile& media, const std::filesystem::path& file);

}  // namespace engine
