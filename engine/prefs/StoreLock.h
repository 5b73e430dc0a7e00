#pragma once

#include <filesystem>
#include <stdexcept>

namespace engine {

// Another running game holds the data folder.
class StoreInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Holds a data folder for one running game: two copies on one store would each save the whole progress
// from their own memory, and one of two wins would be lost without a word. An advisory lock on
// `reelplay.lock` in the folder (made when missing), released when this is destroyed or the process ends
// however it ends, so a killed game never leaves it held. The file names the holder's process id.
// Readers (a dump of the store) need no lock.
class StoreLock {
public:
    static constexpr const char* FileName = "reelplay.lock";

    // Throws StoreInUse naming the folder and the holder's process id when another process holds it,
    // std::runtime_error naming the file when it cannot be made or locked.
    explicit StoreLock(const std::filesystem::path& folder);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int _fd = -1;
};

}  // namespace engine
