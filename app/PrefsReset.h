#pragma once

#include <filesystem>
#include <istream>
#include <ostream>

namespace reelplay {

// `reelplay prefs reset`: starts the player over. Unless `ask` is false it asks on `out` and reads the
// answer from `in` (y or yes goes on; anything else, an empty line or the end of the input keeps the
// store). The store's files are moved into a folder beside them (the store's own move aside, safe
// against a kill), which it names, so the next start is a new game and the old one can be put back.
// A data folder a running game holds is left alone. Returns the exit code: 0 when reset (or when there
// is nothing to reset), 1 when not.
int ResetPreferences(const std::filesystem::path& dataDir, bool ask, std::istream& in, std::ostream& out,
                     std::ostream& err);

}  // namespace reelplay
