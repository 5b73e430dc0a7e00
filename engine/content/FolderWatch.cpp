/*
 * Keeps one inotify watch per folder, since inotify does not report on subfolders, and maps each
 * watch descriptor to its folder's path. Start builds that set in one walk; Changed drains the
 * event queue and extends or trims the set as folders come and go. Events carry only a descriptor
 * and a bare name, so the map is what turns them back into paths.
 */
#include "engine/content/FolderWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

constexpr std::uint32_t kEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                  IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

FolderWatch::~FolderWatch() {
    Stop();
}

void FolderWatch::Stop() {
    // Closing the descriptor also drops its watches; the map must go too, as a new inotify
    // instance can hand out the same numbers again.
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _folders.clear();
}

bool FolderWatch::Add(const std::filesystem::path& folder) {
    // Adding a folder that is already watched returns its existing descriptor, so a repeat only
    // rewrites the map entry.
    const int wd = ::inotify_add_watch(_fd, folder.c_str(), kEvents | IN_ONLYDIR);
    if (wd < 0) return false;
    _folders[wd] = folder;
    return true;
}

bool FolderWatch::Start(const std::filesystem::path& folder) {
    Stop();
    _fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_fd < 0) return false;
    bool all = Add(folder);
    std::error_code error;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, options, error);
         all && !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error)) all = Add(it->path());
    if (!all || error) {
        Stop();
        return false;
    }
    return true;
}

void FolderWatch::AddMade(int parentWatch, const char* name) {
    const auto parent = _folders.find(parentWatch);
    if (parent == _folders.end()) return;
    const std::filesystem::path made = parent->second / name;
    Add(made);
    // With what it already holds: files and folders may have come before its watch did.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(made, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_directory(error)) Add(it->path());
}

bool FolderWatch::Changed() {
    if (_fd < 0) return false;
    bool changed = false;
    alignas(inotify_event) std::array<char, 16384> buffer{};
    // The descriptor is non-blocking: an empty queue gives -1, which ends the loop.
    for (ssize_t read = ::read(_fd, buffer.data(), buffer.size()); read > 0;
         read = ::read(_fd, buffer.data(), buffer.size())) {
        changed = true;
        for (std::size_t at = 0; at < static_cast<std::size_t>(read);) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + sizeof event;
            // Records vary in length: a 16-byte header with len 16 moves `at` by 32.
            at += sizeof event + event.len;
            const bool folderMade =
                (event.mask & IN_ISDIR) != 0 && (event.mask & (IN_CREATE | IN_MOVED_TO)) != 0;
            if (folderMade && event.len > 0) AddMade(event.wd, name);
            // The kernel sends IN_IGNORED unasked once a watch is gone, for example after its
            // folder was deleted.
            if ((event.mask & IN_IGNORED) != 0) _folders.erase(event.wd);
        }
    }
    return changed;
}

}  // namespace engine
