#pragma once

#include <filesystem>
#include <ostream>

namespace reelplay {

// The preference file of a data folder (the engine keeps its store there under this name).
std::filesystem::path PreferenceFile(const std::filesystem::path& dataDir);

// `reelplay prefs dump`: writes the store's entries to `out` as key<TAB>type<TAB>value lines sorted by
// key, with backslash, tab, newline and carriage return written as \\, \t, \n and \r. The data folder is
// left exactly as it was. With `pretty`, a value that is a JSON object or array (the progress document)
// is written indented over as many lines as it takes instead. Problems go to `err` naming the file;
// returns the exit code (0, or 1 when the store cannot be opened).
int DumpPreferences(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err,
                    bool pretty = false);

}  // namespace reelplay
