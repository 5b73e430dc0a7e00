#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace reelplay {

// `reelplay gesture-learn FILE`: adds to each pattern of the pattern file (--patterns, else the
// content's own) the --per-label drawings of FILE (gesture-check's drawings file, plain or gzip)
// labelled with its id that best stand for how those people draw it (PickRepresentatives), beside the
// samples it has; drawings that are samples already are not added twice. Labels that are no pattern id
// are passed over and named. Prints what it added, a line a pattern. Returns 0; 1 for a file that
// cannot be read, is not fit, or cannot be written (said on `err`, the pattern file left as it was for
// the pattern that failed); 2 for bad arguments.
int RunGestureLearn(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace reelplay
