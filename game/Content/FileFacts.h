#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "game/Content/MediaStamps.h"

namespace game {

// What one status call tells of a file under the content folder, asked once per path for as long as
// the cache lives: a check names one picture from hundreds of records, and asks each time.
class FileFacts {
public:
    struct Facts {
        std::filesystem::file_type type = std::filesystem::file_type::none;
        // Nothing unless the file could be looked at.
        std::optional<MediaStamps::Stamp> stamp;

        bool Exists() const {
            return type != std::filesystem::file_type::none && type != std::filesystem::file_type::not_found;
        }
        bool IsFile() const { return type == std::filesystem::file_type::regular; }
    };

    explicit FileFacts(std::filesystem::path folder) : _folder(std::move(folder)) {}

    // The facts of the file at the content path `normal`, the file asked about on first use only.
    const Facts& Of(const std::string& normal);
    // Forgets them all, so the next question looks at the files again.
    void Clear() { _facts.clear(); }
    // How many files were looked at since the cache was made.
    std::size_t Lookups() const { return _lookups; }

    // One look at `file`: its type and, in the same call, the size and write time MediaStamps keeps.
    static Facts Look(const std::filesystem::path& file);

private:
    std::filesystem::path _folder;
    std::unordered_map<std::string, Facts> _facts;
    std::size_t _lookups = 0;
};

}  // namespace game
