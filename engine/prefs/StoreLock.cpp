#include "engine/prefs/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {

namespace {

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// The process id the holder wrote, or "" when it cannot be read.
std::string Holder(int fd) {
    char text[32] = {};
    const ssize_t read = pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, read > 0 ? static_cast<std::size_t>(read) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
}

}  // namespace

StoreLock::StoreLock(const std::filesystem::path& folder) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::filesystem::path file = folder / FileName;
    _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0)
        throw std::runtime_error("cannot open the data folder's lock " + Quoted(file) + ": " +
                                 std::strerror(errno));
    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = error == EWOULDBLOCK ? Holder(_fd) : "";
        ::close(_fd);
        _fd = -1;
        if (error == EWOULDBLOCK)
            throw StoreInUse("another copy of the game" +
                             (holder.empty() ? "" : " (process " + holder + ")") +
                             " is using the data folder " + Quoted(folder) +
                             "; close it first, or give this one another --data-dir");
        throw std::runtime_error("cannot lock the data folder's lock " + Quoted(file) + ": " +
                                 std::strerror(error));
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(_fd, 0) == 0) {
        // Only a courtesy to the next one who finds it held; the lock itself is what counts.
        [[maybe_unused]] const ssize_t written = ::pwrite(_fd, pid.data(), pid.size(), 0);
    }
}

StoreLock::~StoreLock() {
    if (_fd >= 0) ::close(_fd);  // closing the last descriptor releases the lock
}

}  // namespace engine
