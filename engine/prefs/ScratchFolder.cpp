/*
 * Makes a uniquely named folder under the system's temporary folder on construction and deletes it
 * with its contents on destruction, where a failed deletion goes unreported.
 */
#include "engine/prefs/ScratchFolder.h"

#include <unistd.h>

#include <atomic>
#include <random>
#include <stdexcept>
#include <system_error>

namespace engine {

ScratchFolder::ScratchFolder(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    std::error_code error;
    const auto base = std::filesystem::temp_directory_path(error);
    if (error) throw std::runtime_error("cannot find the temporary folder: " + error.message());
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id and the process-wide counter tell running processes and their folders
        // apart; the random number covers names left behind by earlier processes.
        const auto candidate = base / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(counter++) + "-" + std::to_string(random()));
        // An existing folder of that name gives false without an error, so the loop tries another
        // name; a real error ends it at once.
        if (std::filesystem::create_directory(candidate, error)) {
            _path = candidate;
            return;
        }
        if (error) break;
    }
    throw std::runtime_error("cannot make a scratch folder in '" + base.string() + "'" +
                             (error ? ": " + error.message() : std::string()));
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace engine
