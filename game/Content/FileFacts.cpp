#include "game/Content/FileFacts.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>

namespace game {

namespace {

std::filesystem::file_type TypeOf(mode_t mode) {
    using std::filesystem::file_type;
    if (S_ISREG(mode)) return file_type::regular;
    if (S_ISDIR(mode)) return file_type::directory;
    if (S_ISCHR(mode)) return file_type::character;
    if (S_ISBLK(mode)) return file_type::block;
    if (S_ISFIFO(mode)) return file_type::fifo;
    if (S_ISSOCK(mode)) return file_type::socket;
    return file_type::unknown;
}

}  // namespace

FileFacts::Facts FileFacts::Look(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        // As std::filesystem::status reports it: a missing file is not_found, any other failure none.
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        return {missing ? std::filesystem::file_type::not_found : std::filesystem::file_type::none, {}};
    }
    // The write time on the file clock, as std::filesystem::last_write_time gives it, so that stamps
    // kept by an earlier start still match.
    const auto sinceEpoch =
        std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    const auto written = std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::nanoseconds>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch)));
    const auto count = std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(written)
                           .time_since_epoch()
                           .count();
    return {TypeOf(info.st_mode),
            MediaStamps::Stamp{static_cast<std::uintmax_t>(info.st_size), static_cast<std::int64_t>(count)}};
}

const FileFacts::Facts& FileFacts::Of(const std::string& normal) {
    if (const auto found = _facts.find(normal); found != _facts.end()) return found->second;
    ++_lookups;
    return _facts.emplace(normal, Look(_folder / normal)).first->second;
}

}  // namespace game
