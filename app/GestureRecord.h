#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace reelplay {

// `reelplay gesture-record PATTERN-ID`: a window in which an author draws samples of a pattern. Each
// finished drawing is appended to that pattern in the pattern file (--patterns, else the content's
// own; made when absent, the pattern added when unknown), the rest of the file kept. The screen says
// what to do and how many samples the pattern has; Escape quits. Headless with --script FILE it
// plays the script (its `stroke` lines draw) and stops at its end. Returns 0; 1 when the pattern file
// cannot be used, a sample cannot be saved or the script fails (said on `err`); 2 for bad arguments.
int RunGestureRecord(const Options& options, std::ostream& err);

}  // namespace reelplay
