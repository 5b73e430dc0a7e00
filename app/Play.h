#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace reelplay {

// What `reelplay play` measured for one file.
struct PlayedFile {
    std::string path;
    std::int64_t framesShown = 0;
    std::int64_t framesLate = 0;  // pictures not decoded yet when they were due
    double decodeSeconds = 0;     // worker time reading, decoding and converting
    double uploadSeconds = 0;     // main-thread time copying pictures into the texture
    std::string error;            // empty unless the file could not be played
};

struct PlayReport {
    std::vector<PlayedFile> files;
    std::int64_t frames = 0;
    double wallSeconds = 0;
    double FramesPerSecond() const { return wallSeconds > 0 ? static_cast<double>(frames) / wallSeconds : 0; }
};

// How `count` tiles are laid out: columns and rows.
struct PlayGrid {
    std::size_t columns = 1;
    std::size_t rows = 1;
    bool operator==(const PlayGrid&) const = default;
};

// The grid in which `count` pictures of width / height `aspect` are shown largest in an area of
// `width` x `height`, each tile giving `labelHeight` of its height to its label; of grids that show them
// equally large, the one with the fewest empty tiles.
PlayGrid ChoosePlayGrid(std::size_t count, float width, float height, float aspect, float labelHeight);

// The label of a played file: the path as given, or the file's name for an absolute path.
std::string PlayLabel(const std::string& path);

// Plays up to four files in a grid that fills the window (ChoosePlayGrid), each labelled, looping, in the
// engine's streaming player: in a window until it closes (or --frames N), or headless for --frames N frames
// at the fixed frame time. Paths are relative to the content folder's StreamingAssets or absolute. Throws
// std::invalid_argument for a wrong number of files or a headless run without --frames.
PlayReport PlayFiles(const Options& options);

// The `play` command: plays, then prints one line per file and the run's frame rate to `out`.
// Returns 0, 1 when a file could not be played, 2 for bad arguments.
int RunPlay(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace reelplay
