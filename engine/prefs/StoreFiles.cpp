/*
 * Moves a store's main file and its companions aside as one set, checks the rights on them and
 * copies them for private reading. A move collects the files in a folder whose name ends in the
 * partial suffix and drops the suffix only once they are in, so the name alone tells an unfinished
 * move from a finished one. FinishInterruptedMoves relies on that to complete what MoveAside left
 * halfway. It has to run before a new store is made at the same path, or the new store's files
 * would be swept into the old folder.
 */
#include "engine/prefs/StoreFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// Both the writing and the recognising side use this; folders left under a different suffix would
// no longer be found and finished.
constexpr std::string_view PartialSuffix = ".partial";

// The word after the file's name in the name of a folder it was moved aside into.
std::string AsideWord(StoreFiles::Aside why) {
    return why == StoreFiles::Aside::Reset ? ".reset-" : ".corrupt-";
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> buffer{};
    // Always 16 characters, so the buffer has room. The stamp resolves to one second, so two moves
    // within a second share a base name and FreeName has to tell them apart.
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), "%Y%m%dT%H%M%SZ", &utc);
    return std::string(buffer.data(), length);
}

// Present in any form, a dangling link included.
bool Present(const std::filesystem::path& file) {
    std::error_code error;
    // A failed lookup also counts as absent, since exists() is false for an unknown status.
    return std::filesystem::exists(std::filesystem::symlink_status(file, error));
}

std::uintmax_t SizeOf(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // A missing file counts as empty, which HasOrphanedLog builds on.
    return error ? 0 : size;
}

// `name` is that of a folder the files of `main` were being moved into, for either reason.
bool IsPartial(const std::filesystem::path& main, const std::string& name) {
    for (const StoreFiles::Aside why : {StoreFiles::Aside::Unreadable, StoreFiles::Aside::Reset}) {
        const std::string prefix = main.filename().string() + AsideWord(why);
        // At least one character must stand between prefix and suffix: for a main file "p.db",
        // "p.db.reset-x.partial" matches and "p.db.reset-.partial" does not.
        if (name.size() > prefix.size() + PartialSuffix.size() && name.starts_with(prefix) &&
            name.ends_with(PartialSuffix))
            return true;
    }
    return false;
}

void Step(const std::function<void()>& afterStep) {
    // Calling an empty std::function would throw, so the callback is optional.
    if (afterStep) afterStep();
}

}  // namespace

StoreFiles::StoreFiles(std::filesystem::path main) : _main(std::move(main)) {}

std::filesystem::path StoreFiles::Folder() const {
    const auto folder = _main.parent_path();
    // A bare file name has an empty parent path, which cannot be listed or checked as a folder.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::optional<StoreFiles::AccessProblem> StoreFiles::FirstUnreadable() const {
    for (const auto& file : {_main, Wal(), Shm()}) {
        // Non-blocking, so a FIFO in the file's place cannot stall the check.
        const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor >= 0) {
            ::close(descriptor);
        } else if (errno != ENOENT) {
            // Only absence is acceptable, as companions come and go; any other errno is reported
            // with the first file that gave it.
            return AccessProblem{file, errno};
        }
    }
    return std::nullopt;
}

std::optional<StoreFiles::AccessProblem> StoreFiles::FirstUnwritable() const {
    // The effective user's rights, which is what SQLite will meet (root passes all but EROFS).
    if (::faccessat(AT_FDCWD, Folder().c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return AccessProblem{Folder(), errno};
    for (const auto& file : {_main, Wal(), Shm()}) {
        // An absent file is no obstacle here, because the folder's rights checked above decide
        // whether it can be created.
        if (Present(file) && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
            return AccessProblem{file, errno};
    }
    return std::nullopt;
}

std::filesystem::path StoreFiles::FreeName(const std::string& base) const {
    const auto folder = Folder();
    for (int counter = 1;; ++counter) {
        // Tries base, base-1, base-2 and so on. A name whose partial folder exists is taken too,
        // since that folder will be renamed to it.
        const std::string name = counter == 1 ? base : base + "-" + std::to_string(counter - 1);
        if (!Present(folder / name) && !Present(folder / (name + std::string(PartialSuffix))))
            return folder / name;
    }
}

std::filesystem::path StoreFiles::MoveAside(Aside why, const std::function<void()>& afterStep) const {
    const std::string base = _main.filename().string() + AsideWord(why) + UtcStamp();
    std::filesystem::path target;
    std::filesystem::path partial;
    for (int attempt = 0;; ++attempt) {
        target = FreeName(base);
        partial = target.string() + std::string(PartialSuffix);
        std::error_code error;
        // Returns false without an error when the folder already exists; that case retries up to
        // attempt 10, while a real error throws at once.
        if (std::filesystem::create_directory(partial, error)) break;
        // Lost a race for the name to another process: take the next one.
        if (error || attempt == 10) {
            throw std::runtime_error("cannot make the folder '" + partial.string() +
                                     "': " + (error ? error.message() : std::string("it exists")));
        }
    }
    Step(afterStep);

    // Source and destination of each finished rename, so a later failure can undo them in reverse
    // order.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved;
    for (const auto& file : MoveOrder()) {
        if (!Present(file)) continue;
        const auto to = partial / file.filename();
        std::error_code error;
        std::filesystem::rename(file, to, error);
        if (error) {
            // Put the set back together where it was, so nothing is split.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                std::error_code ignored;
                std::filesystem::rename(it->second, it->first, ignored);
            }
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);  // only when empty again
            throw std::runtime_error("cannot move '" + file.string() + "' into '" + partial.string() +
                                     "': " + error.message());
        }
        moved.emplace_back(file, to);
        Step(afterStep);
    }

    std::error_code error;
    // This rename marks the move as complete; until it succeeds, FinishInterruptedMoves still
    // treats the folder as unfinished.
    std::filesystem::rename(partial, target, error);
    if (error) {
        // Left as it is, the next open would finish the move with whatever store was made meanwhile.
        throw std::runtime_error("moved the files of '" + _main.string() + "' into '" + partial.string() +
                                 "' but cannot rename that folder to '" + target.filename().string() +
                                 "': " + error.message());
    }
    Step(afterStep);
    return target;
}

std::vector<std::filesystem::path> StoreFiles::FinishInterruptedMoves() const {
    std::vector<std::filesystem::path> partials;
    std::error_code error;
    for (std::filesystem::directory_iterator it(Folder(), error), end; !error && it != end;
         it.increment(error)) {
        if (IsPartial(_main, it->path().filename().string()) && it->is_directory(error))
            partials.push_back(it->path());
    }
    // Directory order is unspecified. Sorting makes it predictable which folder receives the
    // remaining files when several are unfinished: the first non-empty one takes them, and later
    // ones find nothing left to move.
    std::sort(partials.begin(), partials.end());

    std::vector<std::filesystem::path> finished;
    for (const auto& partial : partials) {
        // Interrupted before the first file went in: the store is still whole in its place, so the
        // folder is dropped and not reported as a finished move.
        if (std::filesystem::is_empty(partial, error) && !error) {
            std::filesystem::remove(partial, error);
            continue;
        }
        for (const auto& file : MoveOrder()) {
            const auto to = partial / file.filename();
            // Files moved before the interruption are skipped, and one already in the folder is
            // never replaced, which a plain rename would do.
            if (!Present(file) || Present(to)) continue;
            std::filesystem::rename(file, to, error);
            if (error) {
                throw std::runtime_error("cannot finish moving '" + file.string() + "' into '" +
                                         partial.string() + "': " + error.message());
            }
        }
        const std::string name = partial.filename().string();
        const std::string base = name.substr(0, name.size() - PartialSuffix.size());
        // FreeName cannot be asked first: it would reject base because this very partial folder
        // still exists, and needlessly give base-1.
        const auto target = Present(Folder() / base) ? FreeName(base) : Folder() / base;
        std::filesystem::rename(partial, target, error);
        if (error) {
            throw std::runtime_error("cannot rename '" + partial.string() + "' to '" +
                                     target.filename().string() + "': " + error.message());
        }
        finished.push_back(target);
    }
    return finished;
}

bool StoreFiles::HasOrphanedLog() const {
    // True for a missing or zero-length main file beside a log with content; false when both are
    // empty.
    return SizeOf(_main) == 0 && SizeOf(Wal()) > 0;
}

std::filesystem::path StoreFiles::CopyInto(const std::filesystem::path& folder) const {
    auto copy = folder / _main.filename();
    std::filesystem::copy_file(_main, copy);
    const auto wal = Wal();
    // The log must carry the copy's name plus "-wal" for SQLite to find it. The shared-memory
    // index is not copied, as SQLite rebuilds it from the log.
    if (std::filesystem::is_regular_file(wal)) std::filesystem::copy_file(wal, copy.string() + "-wal");
    // The copies keep the modes of a read-only original; SQLite must be able to write its index.
    for (const auto& file : {copy, std::filesystem::path(copy.string() + "-wal")}) {
        if (Present(file))
            std::filesystem::permissions(
                file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    return copy;
}

}  // namespace engine
