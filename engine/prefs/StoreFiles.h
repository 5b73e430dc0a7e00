#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

// The files of one SQLite store: the main file and the -wal and -shm files SQLite keeps beside it.
//
// A set that cannot be read is moved aside as a unit, into a folder of its own beside it named
// <file>.corrupt-<UTC stamp>[-N] (<file>.reset-... when the player starts over). The folder is made under a
// ".partial" name, the files go in (the write-ahead log first, the main file last), and a rename gives it its
// name. A move that a kill cut short is completed by FinishInterruptedMoves() before SQLite opens the file
// again, so no file of the set is left where SQLite would open it without its companions, or drop a
// write-ahead log.
class StoreFiles {
public:
    struct AccessProblem {
        std::filesystem::path file;
        int error;  // errno
    };

    explicit StoreFiles(std::filesystem::path main);

    const std::filesystem::path& Main() const noexcept { return _main; }
    std::filesystem::path Wal() const { return _main.string() + "-wal"; }
    std::filesystem::path Shm() const { return _main.string() + "-shm"; }
    // The folder the files live in ("." for a bare file name).
    std::filesystem::path Folder() const;

    // The first file of the set that exists but cannot be opened for reading.
    std::optional<AccessProblem> FirstUnreadable() const;
    // The folder when no file can be made in it, else the first existing file that cannot be written.
    std::optional<AccessProblem> FirstUnwritable() const;

    // Why a set is moved aside; it names the folder.
    enum class Aside { Unreadable, Reset };

    // Moves every file of the set that exists into a fresh folder and returns that folder. Throws
    // std::runtime_error naming the file when it cannot, after putting back what it had moved.
    // `afterStep` runs after each change on disk (tests stop the process there).
    std::filesystem::path MoveAside(const std::function<void()>& afterStep = {}) const {
        return MoveAside(Aside::Unreadable, afterStep);
    }
    std::filesystem::path MoveAside(Aside why, const std::function<void()>& afterStep = {}) const;
    // Completes every move aside that was cut short and returns the folders it completed. A move cut
    // short before any file went is undone instead, so the file is judged again.
    std::vector<std::filesystem::path> FinishInterruptedMoves() const;
    // A write-ahead log holding frames beside a main file that is missing or empty: SQLite would
    // delete it when it opens the main file.
    bool HasOrphanedLog() const;

    // Copies the main file and its write-ahead log into `folder`, writable by their owner, and returns
    // the copy of the main file. Throws std::filesystem::filesystem_error.
    std::filesystem::path CopyInto(const std::filesystem::path& folder) const;

private:
    // In the order they are moved: the main file last, so it stays where it was until the others went.
    std::array<std::filesystem::path, 3> MoveOrder() const { return {Wal(), Shm(), _main}; }
    std::filesystem::path FreeName(const std::string& base) const;

    std::filesystem::path _main;
};

}  // namespace engine
