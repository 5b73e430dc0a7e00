#pragma once

#include <filesystem>
#include <map>
#include <memory>

namespace engine {

// Hears, from the system's file notifications (inotify), that something under a folder was written,
// created, moved or removed, without walking the folder: the main thread asks once a frame and pays only
// for what happened. Folders made later are watched as they appear. Where notifications cannot be had
// (another system, the watch limit reached) Start returns false and the caller polls instead.
class FolderWatch {
public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches `folder` and every folder below it; false (and nothing watched) when notifications are not
    // available for all of them.
    bool Start(const std::filesystem::path& folder);
    bool IsWatching() const { return _fd >= 0; }
    // Whether anything changed since the last call; reads the pending notifications without waiting.
    bool Changed();

private:
    bool Add(const std::filesystem::path& folder);
    // Watches a folder made under a watched one, and the folders it holds.
    void AddMade(int parentWatch, const char* name);
    void Stop();

    int _fd = -1;
    std::map<int, std::filesystem::path> _folders;  // by watch descriptor
};

}  // namespace engine
