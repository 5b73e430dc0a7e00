#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace reelplay {

// Where the content folder is: the one --content names, or the first of the usual places that holds one.
struct ContentLookup {
    std::filesystem::path folder;               // empty when none of the places holds a folder
    std::vector<std::filesystem::path> looked;  // every place looked, in order
    bool Found() const { return !folder.empty(); }
    // "PLACE: content folder not found", one for each place looked.
    std::vector<std::string> Problems() const;
};

// The places the content is looked for, in order: `content` beside the program (an unpacked folder; a
// build links the checkout's content there), then the install's data folder seen from the program's
// folder (an install moved elsewhere), then the data folder of the prefix it was built for. An empty
// program folder (unknown) leaves the first two out; a place already listed is not listed again.
std::vector<std::filesystem::path> ContentPlaces(const std::filesystem::path& programDir,
                                                 const std::filesystem::path& contentFromProgramDir,
                                                 const std::filesystem::path& installedContentDir);

// `given` when not empty (whether or not it exists: the content check says what is wrong with it),
// else the first of `places` that is a folder.
ContentLookup LookUpContent(const std::filesystem::path& given,
                            const std::vector<std::filesystem::path>& places);

// The same for this program, from its own folder and the install folders it was built for.
ContentLookup LookUpContent(const std::filesystem::path& given);

// The window icon: the first file of the build tree's icon, the install's seen from the program's folder
// and the install's own; empty when there is none (the window then goes without).
std::filesystem::path FindWindowIcon(const std::filesystem::path& programDir,
                                     const std::vector<std::filesystem::path>& fromProgramDir,
                                     const std::filesystem::path& installed);
std::filesystem::path FindWindowIcon();

// The folder of the running program, symbolic links resolved; empty when the system cannot say.
std::filesystem::path ProgramDir();

}  // namespace reelplay
