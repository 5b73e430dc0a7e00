#pragma once

#include <filesystem>
#include <iosfwd>

#include "app/CommandLine.h"

namespace reelplay {

// The pattern file the gesture commands use: --patterns, else the content folder's own.
std::filesystem::path GesturePatternsFile(const Options& options);

// `reelplay gesture-check FILE`: recognises every drawing of FILE,
//   {"drawings": [{"label": "circle", "strokes": [[[x, y], ...], ...]}, ...]}
// (any units, y down; plain or gzip) against the pattern file at --threshold, else the drawing surface's
// default threshold, and prints to `out` a line per drawing (label, answer or "?", best score;
// tab-separated), then the accuracy per label, the confusion table, the share of drawings labelled with
// no pattern id that were accepted, and the least threshold that would keep that share under 5%.
// Returns 0; 1 for a file that cannot be read or is not fit (named with the JSON pointer on `err`);
// 2 for bad arguments.
int RunGestureCheck(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace reelplay
