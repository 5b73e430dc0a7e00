#pragma once

#include <filesystem>
#include <string>

namespace engine {

// A private folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    // Throws std::runtime_error naming the temporary folder when no folder can be made there.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const noexcept { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace engine
