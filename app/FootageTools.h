#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace reelplay {

// `reelplay import-clip IN OUT.mp4 [--role R] [--from S] [--to S]`: makes a clip the game plays cheaply
// from any footage and prints what it changed to `out`; a progress bar goes to `err` when it is a
// terminal. 0 when made, 1 when it could not be, 2 for bad arguments.
int RunImportClip(const Options& options, std::ostream& out, std::ostream& err, bool terminal);

// `reelplay find-loop IN [--write OUT.mp4] [--min-seconds S] [--smile SMILE [--write-smile OUT.mp4]]`:
// prints where the footage loops with the smallest jump (and where the smile is best entered), and
// writes them as game clips when asked. Exit codes as RunImportClip.
int RunFindLoop(const Options& options, std::ostream& out, std::ostream& err, bool terminal);

}  // namespace reelplay
