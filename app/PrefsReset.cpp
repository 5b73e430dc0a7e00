/*
 * Moves a data folder's preference store aside so that the next start finds none. ResetPreferences
 * looks for the store's files, takes the folder's lock, asks if told to, and only then moves them;
 * nothing is deleted.
 */
#include "app/PrefsReset.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <system_error>

#include "app/PrefsDump.h"
#include "engine/prefs/StoreFiles.h"
#include "engine/prefs/StoreLock.h"

namespace reelplay {

namespace {

// One file of the three is enough, so a write-ahead log left without its main file still counts.
// The links themselves are examined, so a link whose target is gone counts as present.
bool AnyPresent(const engine::StoreFiles& files) {
    std::error_code error;
    for (const auto& file : {files.Main(), files.Wal(), files.Shm()})
        if (std::filesystem::exists(std::filesystem::symlink_status(file, error))) return true;
    return false;
}

// Drops all white space and ignores case, so " Yes" followed by a carriage return agrees. The
// lambdas take unsigned char because isspace and tolower are undefined for negative values.
bool Agreed(std::istream& in) {
    std::string answer;
    if (!std::getline(in, answer)) return false;
    std::erase_if(answer, [](unsigned char c) { return std::isspace(c) != 0; });
    std::transform(answer.begin(), answer.end(), answer.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return answer == "y" || answer == "yes";
}

}  // namespace

int ResetPreferences(const std::filesystem::path& dataDir, bool ask, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    const engine::StoreFiles files(PreferenceFile(dataDir));
    // Tested before the lock and the question: with nothing to move, the command succeeds at once.
    if (!AnyPresent(files)) {
        out << "There is no saved game at '" << files.Main().string() << "': the next start is a new game.\n";
        return 0;
    }
    // Covers the lock as well as the move, so a failure of either is reported on `err` and returns
    // 1.
    try {
        // Held until the files are moved: a game that starts meanwhile waits its turn (and then begins anew).
        const engine::StoreLock lock(dataDir);
        if (ask) {
            out << "This starts the player over: the saved game at '" << files.Main().string()
                << "'\n(progress, gallery and settings) is moved aside, and the next start is a new game.\n"
                << "Reset? [y/N] " << std::flush;
            if (!Agreed(in)) {
                // An input that ended left the prompt's line open.
                out << (in.eof() ? "\n" : "") << "Nothing was changed.\n";
                return 1;
            }
        }
        const std::filesystem::path folder = files.MoveAside(engine::StoreFiles::Aside::Reset);
        out << "Reset: the next start is a new game. The old saved game is kept in '" << folder.string()
            << "'; to go back to it, move its files back into '" << files.Folder().string()
            << "' while the game is not running.\n";
        return 0;
    } catch (const std::exception& e) {
        err << "reelplay: prefs reset: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace reelplay
