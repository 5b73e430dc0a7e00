#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace game {

// The media files a check found playable, each with the size and write time it had then, so that a
// later check decodes only the files that changed since. Kept in the data folder between starts.
class MediaStamps {
public:
    struct Stamp {
        std::uintmax_t size = 0;
        std::int64_t written = 0;  // the file clock's count
        bool operator==(const Stamp&) const = default;
    };

    static constexpr std::string_view FileName = "content-check.json";

    // The stamp the file has now, or nothing when it cannot be read.
    static std::optional<Stamp> Of(const std::filesystem::path& file);

    // True when `normal` (a content path) was found playable with the stamp `now`.
    bool Unchanged(const std::string& normal, const Stamp& now) const;
    void Note(const std::string& normal, const Stamp& stamp) { _files[normal] = stamp; }
    std::size_t Size() const { return _files.size(); }

    // The stamps kept in `file` for the content folder `contentDir`; none when the file is missing,
    // unreadable, or about another folder (every file is then decoded, as at a first start).
    static MediaStamps Load(const std::filesystem::path& file, const std::filesystem::path& contentDir);
    // Writes them through a temporary file; false (with why in `error`) when that cannot be done.
    bool Save(const std::filesystem::path& file, const std::filesystem::path& contentDir,
              std::string& error) const;

private:
    std::map<std::string, Stamp> _files;
};

}  // namespace game
